#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class kpBaseController;
class stockSelf;
class ZELStock;

// How the market screens open one another: a quote list opens the stock
// page of a row, the stock page opens the list of its sector, a list and the
// search open the search or the stock page. Each screen asks here for the
// screen it opens and places it itself (push or present), so no market
// screen includes another to open it. The application installs the makers
// at start-up; until then each is empty and the opening screen opens
// nothing, so a screen runs on its own in tests, or beside a recording
// navigator.
struct kpMarketNavigator {
    static kpMarketNavigator& shared();

    // The stocks a stock page steps through with its previous and next
    // buttons: a quote list's rows, or stocks used as they are (the recently
    // viewed list). Both empty: the page shows its one stock.
    struct StockList {
        std::vector<std::shared_ptr<ZELStock>> rows;
        std::vector<std::shared_ptr<stockSelf>> stocks;
    };

    // The stock page of `stock`, standing at `current` of `list`, for the
    // sector group `group` (0: none). Making it puts the stock in front of
    // the recently viewed list.
    std::function<std::shared_ptr<kpBaseController>(std::shared_ptr<stockSelf> stock, StockList list,
                                                    std::int32_t current, std::int32_t group)>
        stockPage;
    // The stock search; forAdd: its hits go into the watch list instead of
    // opening a stock.
    std::function<std::shared_ptr<kpBaseController>(bool forAdd)> search;
    // The quote list of the sector `name` (numeric code `code`) that keeps
    // the group `group` for the stock pages it opens.
    std::function<std::shared_ptr<kpBaseController>(const std::string& name, std::int32_t code,
                                                    std::int32_t group)>
        sectorList;
};
