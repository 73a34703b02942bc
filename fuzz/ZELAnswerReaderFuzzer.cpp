// Reading answers of the quote service: a reply body split into record sets
// and read into the result of its request. The first byte chooses the kind
// of answer among every kind the reader knows (a ranking list, a K-line, the
// log-on, registration and menu answers, which also change the service's
// state and the menu cache, news, F10, research, diagnosis, ...).
#include "foundation/AppHome.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELRequestsQuote.h"
#include "quote/ZELStock.h"
#include "FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {


void resetState() {
    ZELMenuTree::shared().reset();
    ZELResetMenuGlobals();
    ZELLogonState::shared().reset();
}

// A request whose only part the reader looks at is its identifier key.
class KeyedRequest : public ZELBaseRequest {
public:
    explicit KeyedRequest(std::string prefix) : prefix_(std::move(prefix)) { idkey = prefix_ + "[1]"; }
    const char* keyName() const override { return prefix_.c_str(); }

private:
    std::string prefix_;
};

// The key names the reader tells apart, in its own order.
const char* const kKinds[] = {
    "ZELRequestRegister",      "ZELRequestRegBackground", "ZELRequestLogonServer",   "ZELRequestLogonMenu",
    "ZELRequestSearch",        "ZELRequestPrice",         "ZELRequestCyjj",          "ZELRequestSimplekmins",
    "ZELRequestkline",         "ZELRequestNewsFavorited", "ZELRequestNewsAddFavorited",
    "ZELRequestNewsDelFavorited", "ZELRequestNewsScore",  "ZELRequestUpLoad",        "ZELRequestDownLoad",
    "ZELRequestList",          "ZELRequestNews",          "ZELRequestF10",           "ZELRequestStockNews",
    "ZELRequestStockReports",  "ZELRequestStockCurData",  "ZELRequestStockFschart",  "ZELRequestStockCJMX",
    "ZELRequestStockZhenduan", "ZELRequestStockZhenduanDetailed", "ZELRequestUnknown",
};

std::shared_ptr<ZELBaseRequest> makeRequest(std::uint8_t choice) {
    const std::string kind = kKinds[choice % std::size(kKinds)];
    if (kind == "ZELRequestPrice") {
        ZELMenuInfo menu;
        menu.cm_menu_id = 3;
        menu.cm_menu_pid = -1;
        menu.cm_menu_link = "px?type=1&field=11|12|13|14&unlist=zjcj|exchid|classid";
        menu.cm_menu_name = "m3";
        ZELMenuTree::shared().loadMenuRecords({menu});
        ZELParamInfo sort;
        sort.sys_conf_key = "sort";
        sort.sys_conf_value = "11^13^";
        ZELMenuTree::shared().loadParamRecords({sort});
        auto request = ZELRequest_Price::requestWithObserver(nullptr, 3);
        request->makeURL();
        return request;
    }
    if (kind == "ZELRequestkline") return ZELRequest_kline::requestWithObserver(nullptr);
    if (kind == "ZELRequestLogonMenu") {
        ZELLogonState::shared().config_id = "12";
        ZELLogonState::shared().config_version = "3";
        return ZELRequest_LogonMenu::requestWithObserver(nullptr);
    }
    if (kind == "ZELRequestSearch") return ZELRequest_Search::requestWithObserver(nullptr, "600");
    return std::make_shared<KeyedRequest>(kind);
}

// Every key an entry of the news, F10, research and diagnosis lists may
// hold: an entry reads its cells from the answer when asked.
const char* const kEntryKeys[] = {
    "title", "id",   "Date",  "sum",  "fkey",       "dkey",    "skey",    "Zt",    "date",  "time",
    "scode", "nr",   "Guid",  "pjjg", "pj",         "Content", "vgood",   "good",  "yiban", "nogood",
    "flag",  "z",    "jb",    "js",   "jg",         "markettype", "imgtype", "imgdata", "itype",
};

void readEntries(const ZELBaseResponse* result) {
    const ZELInfoList* list = nullptr;
    if (auto* f10 = dynamic_cast<const ZELResponse_F10*>(result)) list = &f10->infoContent;
    if (auto* infos = dynamic_cast<const ZELInfoListResponse*>(result)) list = &infos->infolistArray;
    if (!list) return;
    for (const auto& entry : *list) {
        (void)entry.size();
        for (const char* key : kEntryKeys) {
            (void)entry.has(key);
            (void)entry.text(key);
            (void)entry.bytes(key);
        }
    }
}

// Every field of the rows of a quote answer, by position and by name, and
// a row changed: a row reads its fields from what it kept when asked.
void readRows(const ZELBaseResponse* result) {
    std::vector<std::shared_ptr<ZELStock>> rows;
    if (auto* price = dynamic_cast<const ZELResponse_Price*>(result); price && price->stockArray)
        rows = *price->stockArray;
    if (auto* mini = dynamic_cast<const ZELResponse_Simplekmins*>(result); mini && mini->stock)
        rows.push_back(mini->stock);
    for (const auto& row : rows) {
        if (!row || !row->fields) continue;
        const ZELFields& fields = *row->fields;
        std::size_t bytes = 0;
        for (const ZELField& f : fields)
            bytes += f.textId.size() + f.value.view().size();
        (void)bytes;
        for (const char* name : {"code", "CODE", "zjcj", "Zjcj", "name", "", "exchid"}) {
            (void)fields.named(name);
            (void)fields.lastNamed(name);
            (void)fields.namedIgnoringCase(name);
        }
        fields.forEachNamed({"code", "name", "exchid", "market", "classid"}, [](const ZELField&) {});
        (void)row->toStockSelf();
        ZELFields changed = fields;
        if (!changed.empty()) changed.edit(changed.size() - 1).value = "x";
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFuzzHome("answers");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<std::uint8_t> body(data + 1, data + size);
    auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    if (!sets) return 0;
    resetState();
    auto request = makeRequest(data[0]);
    const auto result = ZELReadAnswer(*request, *sets, body);
    readEntries(result.get());
    readRows(result.get());
    resetState();
    return 0;
}
