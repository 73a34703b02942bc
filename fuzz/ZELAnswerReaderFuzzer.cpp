// Reading answers of the quote service: a reply body split into record sets
// and read into the result of its request. The first byte chooses the
// request: a ranking list, a K-line, the log-on menu answer (which also
// rebuilds the menu tree and keeps the body as its cache) or a code search.
#include "foundation/AppHome.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELRequestsQuote.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path home;

void removeHome() {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

void resetState() {
    ZELMenuTree::shared().reset();
    ZELResetMenuGlobals();
    ZELLogonState::shared().reset();
}

std::shared_ptr<ZELBaseRequest> makeRequest(std::uint8_t choice) {
    switch (choice % 4) {
    case 0: {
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
    case 1:
        return ZELRequest_kline::requestWithObserver(nullptr);
    case 2: {
        ZELLogonState::shared().config_id = "12";
        ZELLogonState::shared().config_version = "3";
        return ZELRequest_LogonMenu::requestWithObserver(nullptr);
    }
    default:
        return ZELRequest_Search::requestWithObserver(nullptr, "600");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    home = std::filesystem::temp_directory_path() / ("qv-fuzz-answers-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    foundation::AppHome::setRoot(home.string());
    std::atexit(removeHome);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<std::uint8_t> body(data + 1, data + size);
    auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    if (!sets) return 0;
    resetState();
    auto request = makeRequest(data[0]);
    (void)ZELReadAnswer(*request, *sets, body);
    resetState();
    return 0;
}
