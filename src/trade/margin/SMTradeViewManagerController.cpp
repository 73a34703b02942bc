/*
 * Supplies the margin menu's table of pages and sub-menus, and the jumps that open one of those
 * pages with a stock code filled in. A jump names its page by position in the table, so the order
 * of entries and the index constants of the class must change together. All four jumps run through
 * jumpWithCode(), which switches the page first and then gives it the code.
 */
#include "trade/margin/SMTradeViewManagerController.h"

#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradePageHooks.h"

namespace {

using Entry = TradeViewManagerController::MenuEntry;

} // namespace

// Counting from 0, the jumps rely on "普通买入" at 0, "普通卖出" at 1, "现券还券" at 12 and "卖券还款" at 15. An
// entry inserted before one of these shifts it, and its jump would open the neighbouring page.
std::vector<TradeViewManagerController::MenuEntry> SMTradeViewManagerController::menuEntries() {
    std::vector<Entry> entries = {
        Entry::opening("普通\n买入", typed("SMStockBSView", 0)),
        Entry::opening("普通\n卖出", typed("SMStockBSView", 1)),
        Entry::opening("融资\n买入", typed("SMStockRZBSView", 0)),
        Entry::opening("融券\n卖出", typed("SMStockRZBSView", 1)),
        Entry::opening("委托\n撤单", plain("StockCDView")),
        Entry::opening("资金\n查询", plain("SMStockUserMoneyView")),
        positionsEntry("SMStockCCView"),
        Entry::opening("信用\n资产", plain("SMQueryCreditView")),
        Entry::opening("成交\n查询", plain("SMStockCJHisView")),
        Entry::opening("委托\n查询", plain("SMStockOrderView")),
        Entry::openingSubMenu("银证\n转账", [this] { return getRankView(); }),
        Entry::opening("买券\n还券", typed("SMStockRefundView", 0)),
        Entry::opening("现券\n还券", typed("SMStockRefundView", 1)),
        Entry::opening("担保\n划转", typed("SMStockTransView", 0)),
        Entry::opening("现金\n还款", plain("SMMoneyRefundView")),
        Entry::opening("卖券\n还款", typed("SMSellStockRefundView", 1)),
        Entry::openingSubMenu("其它\n查询", [this] { return getOtherQueryView(); }),
        Entry::opening("修改\n密码", plain("SMPwdView")),
        Entry::opening("权证\n行权", typed("SMStockXQView", 0)),
        Entry::openingSubMenu("网上\n投票", [this] { return getBallotView(); }),
    };
    // Appended last, so the closing entries cannot move the positions used by the jumps.
    for (auto& entry : closingEntries()) entries.push_back(std::move(entry));
    return entries;
}

// The numbers match what SMTransView tests in its transType: 0 moves money from the bank, 1 moves
// it back, and 2 asks for the balance.
std::shared_ptr<SMTradeSubView> SMTradeViewManagerController::getRankView() {
    return makeSubMenu("SMTradeSubView", {{"银行转证券", typed("SMTransView", 0)},
                                          {"证券转银行", typed("SMTransView", 1)},
                                          {"银行余额查询", typed("SMTransView", 2)},
                                          {"银证转账查询", plain("SMTransLogView")}});
}

std::shared_ptr<SMTradeSubView> SMTradeViewManagerController::getOtherQueryView() {
    return makeSubMenu("SMTradeSubView", {{"对帐单", plain("SMStockZJLSView")},
                                          {"交割单", typed("SMStockJiaogeView", 3)},
                                          {"已平仓合约查询", plain("SMQueryHadPCView")},
                                          {"未平仓合约查询", plain("SMQueryPCView")},
                                          {"标的证券查询", plain("SMQueryBDView")},
                                          {"担保品证券查询", plain("SMQueryDBPView")}});
}

std::shared_ptr<SMTradeSubView> SMTradeViewManagerController::getBallotView() {
    return makeSubMenu("SMTradeSubView", {{"网上投票", typed("SMVoteOrderView", 0)},
                                          {"投票查询", plain("SMQueryVoteListView")},
                                          {"议案查询", plain("SMQueryVoteView")},
                                          {"投票统计", plain("SMQueryVoteResultView")}});
}

// ---- Jumps --------------------------------------------------------------------------------

void SMTradeViewManagerController::jumpWithCode(int index, const std::string& code) {
    // The code is stored before the switch and handed over after it, because m_subPageView has to
    // be the page just opened by then. The cast gives null when there is no page or the page takes
    // no code; the jump then still opens the entry but passes nothing on.
    _code = code;
    jumpTo(index);
    if (auto* target = dynamic_cast<TradeStockCodeTarget*>(m_subPageView.get())) target->setStockCode(*_code);
}

void SMTradeViewManagerController::gotoStockBuyPageWithCode(const std::string& code) {
    jumpWithCode(kCollateralBuyIndex, code);
}

void SMTradeViewManagerController::gotoStockSellPageWithRecord(const std::string& code) {
    jumpWithCode(kCollateralSellIndex, code);
}

// Opens the same page class as the "买券还券" entry, with type 1 in place of 0.
void SMTradeViewManagerController::gotoXQHQPageWithCode(const std::string& code) {
    jumpWithCode(kReturnInKindIndex, code);
}

void SMTradeViewManagerController::gotoMQHQPageWithCode(const std::string& code) {
    jumpWithCode(kSellToRepayIndex, code);
}
