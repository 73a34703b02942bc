// Trade replies as a broken or hostile counter may send them: the record-set
// list read from the input handed to the shared readers (the login reply,
// the query grid's recipe reader) or, request by request, to one registered
// trade page, as the network would deliver it. The first byte picks the
// reader or the page, the second the page's type number; the rest is the
// reply body (page: the first byte with the top five bits of the second; type:
// the low three bits). Every reader must end and leave the page usable.
#include "foundation/RunLoop.h"
#include "kit/ZELRequestObserver.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeGridRecipe.h"
#include "trade/framework/TradeGridRows.h"
#include "trade/framework/TradeLoginReply.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/FundTradePages.h"
#include "trade/fund/econtract/EContractPages.h"
#include "trade/margin/MarginTradePages.h"
#include "trade/products/ProductTradePages.h"
#include "trade/stock/StockTradePages.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps what pages send and answers it with the input's reply.
class ReplyingTransport : public TradeTransport {
public:
    struct Pending {
        ZELRequestObserver* observer;
        std::string key;
    };
    std::vector<Pending> pending;

    bool sendRequest(ZELRequestObserver& observer, const std::string& key, std::uint32_t) override {
        std::erase_if(pending, [&](const Pending& p) { return p.observer == &observer && p.key == key; });
        auto text = observer.requestStringForIndentifier(key);
        if (!text || text->empty()) return false;
        (void)observer.requestEcryptForIndentifier(key);
        pending.push_back({&observer, key});
        observer.starNetworkActivityIndicatorForIndentifier(key);
        return true;
    }
    void cancelRequests(ZELRequestObserver& observer) override {
        std::erase_if(pending, [&](const Pending& p) { return p.observer == &observer; });
    }
};

ZELTCRS::List readSets(const std::vector<std::uint8_t>& body) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    return sets ? *sets : ZELTCRS::List{};
}

std::vector<SubViewMethod>& pages() {
    static std::vector<SubViewMethod> recipes = [] {
        RegisterStockTradePages();
        RegisterMarginTradePages();
        RegisterFundTradePages();
        RegisterEContractPages();
        RegisterProductTradePages();
        return TradePageRegistry::registeredPages();
    }();
    return recipes;
}

void feedPage(const SubViewMethod& registered, std::int32_t type, const std::vector<std::uint8_t>& body) {
    static ReplyingTransport transport;
    TradeNetwork::setTransport(&transport);
    SubViewMethod recipe(registered.className(), registered.selector(), {type, type});
    auto page = TradePageRegistry::make(recipe, {0, 0, 320, 367});
    if (!page) return;
    page->initUI();
    page->prepareSomething();
    page->SendPackage();
    // A few rounds: pages ask again or ask the next thing after a reply.
    for (int round = 0; round < 3 && !transport.pending.empty(); ++round) {
        const auto asked = std::move(transport.pending);
        transport.pending.clear();
        for (const auto& p : asked) {
            p.observer->stopNetworkActivityIndicatorForIndentifier(p.key);
            const ZELRequestObserver::RecordSets sets = readSets(body);
            if (!p.observer->respondWithRecordSet(sets, p.key))
                p.observer->respondWithRecordSetForIndentifierWithData(sets, p.key, body);
        }
        foundation::RunLoop::main().advance(0.5);
    }
    page->updateData();
    page->clearData();
    page.reset();
    transport.pending.clear();
    foundation::RunLoop::main().advance(2);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    foundation::RunLoop::main().setVirtualClock(true);
    (void)pages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::vector<std::uint8_t> body(data + 2, data + size);
    const std::size_t choice = data[0];
    if (choice == 0 || choice == 1) {
        TradeLoginReply::read(readSets(body), choice == 1, "127.0.0.1");
        return 0;
    }
    if (choice == 2) {
        for (const auto& set : readSets(body)) {
            if (!set) continue;
            TradeGridRecipe recipe;
            recipe.leading = {TradeGridColumn::field("证券名称", "stkname"),
                              TradeGridColumn::twoLines("日期", "orderdate", "opertime")};
            recipe.hidden = {"poststr", "stkname"};
            recipe.colorField = "bsflag";
            recipe.colorOf = TradeGridRecipe::buySellColor;
            const TradeGridRows rows(set, recipe);
            std::string text, shown;
            for (int row = 0; row < rows.rowCount(); ++row) {
                if (std::size_t(rows.textCount(row)) != rows.titles().size()) std::abort();
                for (int index = 0; index < rows.textCount(row); ++index) {
                    text.clear();
                    rows.appendText(row, index, text, std::string::npos);
                    (void)rows.color(row, index);
                    // What a bounded read gives is where the whole text starts.
                    shown.clear();
                    rows.appendText(row, index, shown, 8);
                    if (shown.size() > text.size() || text.compare(0, shown.size(), shown) != 0 ||
                        (shown.size() < 8 && shown.size() < text.size() && shown.size() + 4 <= 8))
                        std::abort();
                }
                // A field reads as the row's record holds it.
                const auto record = rows.record(row);
                const auto it = record.find("poststr");
                if (rows.field(row, "poststr") != (it == record.end() ? std::nullopt : std::optional(it->second)))
                    std::abort();
            }
        }
        return 0;
    }
    const auto& recipes = pages();
    const std::size_t index = (choice - 3) + 253 * std::size_t(data[1] >> 3);
    feedPage(recipes[index % recipes.size()], data[1] & 7, body);
    return 0;
}
