/*
 * Fills the shared navigator's hooks with functions that build the stock page, the search and the
 * sector list. Each hook sets up a controller and returns it; showing it is left to the caller.
 * The hooks capture nothing, so they hold no state of their own.
 */
#include "market/kpMarketNavigation.h"

#include "market/kpGridController.h"
#include "market/kpSearchController.h"
#include "market/kpShowGoodsController.h"
#include "shell/kpMarketNavigator.h"

void InstallMarketNavigator() {
    auto& navigator = kpMarketNavigator::shared();
    navigator.stockPage = [](std::shared_ptr<stockSelf> stock, kpMarketNavigator::StockList list,
                             std::int32_t current, std::int32_t group) -> std::shared_ptr<kpBaseController> {
        auto page = kpShowGoodsController::initWithStock(stock);
        page->setStock(stock);
        // Only one of the two lists is used: stocks wins when it has entries, otherwise the page
        // takes rows, even if that is empty too.
        if (!list.stocks.empty())
            page->setStockList(std::move(list.stocks));
        else
            page->setStockArray(std::move(list.rows));
        page->setCurrent(current);
        page->setSGroup(group);
        return page;
    };
    navigator.search = [](bool forAdd) -> std::shared_ptr<kpBaseController> {
        auto search = std::make_shared<kpSearchController>();
        search->setBForAdd(forAdd);
        return search;
    };
    navigator.sectorList = [](const std::string& name, std::int32_t code,
                              std::int32_t group) -> std::shared_ptr<kpBaseController> {
        auto grid = kpGridController::initWithGroupNames(name, code, 1);
        grid->setBkId(group);
        return grid;
    };
}
