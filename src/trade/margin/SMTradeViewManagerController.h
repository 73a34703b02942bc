#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/TradeViewManagerController.h"

// The function menu of a margin (credit account) login: 24 two-line titles
// over the page of the chosen one. It keeps the ordinary menu's page
// switching, quick trade, notices and logout; it has its own table of
// entries, four sub-menus and four jumps (buy, sell, return in kind and
// sell to repay, used by the credit positions page).
class SMTradeViewManagerController : public TradeViewManagerController {
public:
    // Entries the jumps open.
    static constexpr int kCollateralBuyIndex = 0;
    static constexpr int kCollateralSellIndex = 1;
    static constexpr int kReturnInKindIndex = 12;
    static constexpr int kSellToRepayIndex = 15;

    std::vector<MenuEntry> menuEntries() override;

    std::shared_ptr<SMTradeSubView> getRankView() override;
    std::shared_ptr<SMTradeSubView> getOtherQueryView() override;
    std::shared_ptr<SMTradeSubView> getBallotView();

    void gotoStockBuyPageWithCode(const std::string& code) override;
    void gotoStockSellPageWithRecord(const std::string& code);
    void gotoXQHQPageWithCode(const std::string& code);
    void gotoMQHQPageWithCode(const std::string& code);

private:
    // Selects the entry, builds its page and hands it the code.
    void jumpWithCode(int index, const std::string& code);
};
