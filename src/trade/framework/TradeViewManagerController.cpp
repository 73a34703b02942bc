/*
 * Runs the trade menu: a title bar over one page, both driven by a table of entries that loadView
 * builds. Page taps, jumps and replayed quick trades store an index in _selectedIndex and end in
 * mainMenuSelected, which drops the old page and asks pageFactoryByIndex for a new one, made from
 * a recipe or by a sub-menu builder. A quick trade is held in m_nFlag, _code and _price; it runs
 * at once or, while the shared trade data holds notices, when the notice card is closed. The
 * logout title opens an alert whose answer comes back to alertView.
 */
#include "trade/framework/TradeViewManagerController.h"

#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradePageHooks.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

// Used by loadView when there is no login controller, or it has no navigation controller whose bar
// could be measured.
constexpr double kNavigationBarHeight = 44;

using Entry = TradeViewManagerController::MenuEntry;

} // namespace

TradeViewManagerController::TradeViewManagerController() = default;

TradeViewManagerController::~TradeViewManagerController() {
    // Both views are shared, so another holder may keep them alive longer than the menu; with the
    // delegate cleared they cannot call back into a destroyed object.
    if (m_titleToolBar) m_titleToolBar->setDelegate(nullptr);
    if (_noticeView) _noticeView->setDelegate(nullptr);
}

// ---- The table ------------------------------------------------------------------

Entry TradeViewManagerController::positionsEntry(const char* className) {
    Entry positions = Entry::opening("持仓\n查询", plain(className));
    // Runs in pageFactoryByIndex once the page exists. A page that does not implement
    // TradePositionsTarget is left as it was built.
    positions.then = [](SMTradeBaseView& page) {
        if (auto* target = dynamic_cast<TradePositionsTarget*>(&page)) target->setM_hasChangePriceFun(true);
    };
    return positions;
}

std::vector<Entry> TradeViewManagerController::closingEntries() {
    // This entry has neither a recipe nor a builder, so btnSelected and pageFactoryByIndex must
    // test the flag before they try to build a page from it.
    Entry logout;
    logout.title = "退出\n交易";
    logout.logout = true;
    return {
        Entry::opening("股东\n列表", plain("SMStockAccountView")),
        Entry::opening("权限\n设置", plain("DelistingPermissionView")),
        Entry::openingSubMenu("安全\n设置", [this] { return getSafeView(); }),
        logout,
    };
}

std::vector<TradeViewManagerController::MenuEntry> TradeViewManagerController::menuEntries() {
    // A row's position is its index in the bar and in _selectedIndex. kBuyIndex, kSellIndex and
    // kFundIndex point at rows 0, 1 and 12 by number, so inserting or moving a row means changing
    // them too. The builders capture this, so neither the entries nor copies of them may be called
    // after the menu is gone.
    std::vector<Entry> entries = {
        Entry::opening("委托\n买入", typed("StockBSView", 0)),
        Entry::opening("委托\n卖出", typed("StockBSView", 1)),
        Entry::opening("委托\n撤单", plain("StockCDView")),
        Entry::openingSubMenu("新股\n申购", [this] { return getNewSharesView(); }),
        Entry::opening("资金\n查询", plain("SMStockUserMoneyView")),
        positionsEntry("StockCCView"),
        Entry::opening("成交\n查询", plain("StockCJView")),
        Entry::opening("委托\n查询", plain("StockOrderView")),
        Entry::openingSubMenu("资金\n划转", [this] { return getRankView(); }),
        Entry::openingSubMenu("澄利\n通", [this] { return getDLQView(); }),
        Entry::openingSubMenu("澄盈\n宝", [this] { return getHVRView(); }),
        Entry::openingSubMenu("债券\n回购", [this] { return getBondView(); }),
        Entry::openingSubMenu("开放\n基金", [this] { return getFundView(); }),
        Entry::openingSubMenu("场内\n基金", [this] { return getInnerFundView(); }),
        Entry::openingSubMenu("ETF\n业务", [this] { return getEtfView(); }),
        Entry::openingSubMenu("其他\n业务", [this] { return getOfferView(); }),
        Entry::openingSubMenu("电子\n合同", [this] { return getEContractsView(); }),
        Entry::openingSubMenu("现金\n产品", [this] { return getCashView(); }),
        Entry::openingSubMenu("风险\n评测", [this] { return getRiskView(); }),
        Entry::openingSubMenu("其他\n查询", [this] { return getOtherQueryView(); }),
        Entry::opening("报价\n转让", SubViewMethod("StockTransferHomeView", "initWithFrame:bsView:", {0})),
        Entry::opening("权证\n行权", typed("SMStockXQView", 0)),
        Entry::opening("修改\n密码", plain("SMPwdView")),
    };
    // The 23 rows above take indexes 0 to 22, so the four closing ones take 23 to 26. The
    // permission page is the second of them, 23 + 1 = 24, which is kPermissionIndex; logout is 26.
    for (auto& entry : closingEntries()) entries.push_back(std::move(entry));
    return entries;
}

std::vector<std::string> TradeViewManagerController::titles() const {
    std::vector<std::string> out;
    // One title per entry in table order, so an index reported by the bar can be used on entries_
    // directly.
    for (const auto& entry : entries_) out.push_back(entry.title);
    return out;
}

// ---- View life --------------------------------------------------------------------

void TradeViewManagerController::loadView() {
    TradeBaseController::loadView();
    // A quick trade held from before does not survive a new load: with _code empty,
    // noticeViewDidCancel has nothing to replay.
    _price.reset();
    _code.reset();
    const gfx::Rect screen = ui::Screen::mainScreen().bounds();
    const gfx::Rect app = ui::Screen::mainScreen().applicationFrame();
    double barHeight = kNavigationBarHeight;
    // The real bar height is preferred. The root view takes what is left of the application frame:
    // a frame 548 high with a bar of 44 gives a root 504 high.
    if (auto* login = SMLoginViewController::getInstance())
        if (auto* nav = login->navigationController()) barHeight = nav->navigationBar().frame().height();
    auto root = ui::View::create(gfx::Rect{0, 0, screen.width(), app.height() - barHeight});
    root->setBackgroundColor(gfx::Color::black());
    setView(root);
    _selectedIndex = 0;
    // menuEntries is virtual, so calling it here and not in the constructor lets a derived menu
    // supply its own table. It must run before the bar is made, because titles() reads entries_.
    entries_ = menuEntries();
    m_titleToolBar = std::make_shared<KTUITitleToolBar>(gfx::Rect{0, 0, root->bounds().width(), kTitleBarHeight},
                                                        titles());
    m_titleToolBar->setDelegate(this);
}

void TradeViewManagerController::viewDidLoad() {
    TradeBaseController::viewDidLoad();
    view()->addSubview(m_titleToolBar);
    mainMenuSelected();
    // viewDidUnload does not drop the card, so one that was open is put back here, added last to
    // lie above the bar and the page.
    if (_noticeView) view()->addSubview(_noticeView);
}

void TradeViewManagerController::viewDidUnload() {
    TradeBaseController::viewDidUnload();
    // The bar and the page are let go because the next load makes new ones. That load also starts
    // again at entry 0, so the selection is not kept.
    if (m_titleToolBar) m_titleToolBar->setDelegate(nullptr);
    m_titleToolBar.reset();
    m_subPageView.reset();
}

// ---- Page switching -----------------------------------------------------------------

void TradeViewManagerController::btnSelected(int index) {
    // The logout title leaves _selectedIndex and the current page untouched, so there is something
    // to return to if the user stays. An index outside the table is not caught here: it is stored,
    // and the menu then shows no page.
    if (index >= 0 && std::size_t(index) < entries_.size() && entries_[std::size_t(index)].logout) {
        logoutTrade();
        return;
    }
    _selectedIndex = index;
    mainMenuSelected();
}

void TradeViewManagerController::mainMenuSelected() {
    // The menu lets go of the old page before building the next, so it never holds two. Choosing
    // the same entry again therefore also gives a fresh page.
    if (m_subPageView) {
        m_subPageView->removeFromSuperview();
        m_subPageView.reset();
    }
    m_subPageView = pageFactoryByIndex(_selectedIndex);
    if (!m_subPageView) return;
    view()->addSubview(m_subPageView);
    // A newly added view lies on top, so without this the page would be above the title bar and an
    // open notice card.
    view()->sendSubviewToBack(m_subPageView.get());
}

gfx::Rect TradeViewManagerController::pageFrame() {
    const gfx::Rect b = view()->bounds();
    // With a menu 320 wide and 504 high, the page starts at y 46 and is 504 - 46 = 458 high.
    return {0, kTitleBarHeight, b.width(), b.height() - kTitleBarHeight};
}

std::shared_ptr<SMTradeBaseView> TradeViewManagerController::pageFactoryByIndex(int index) {
    if (index < 0 || std::size_t(index) >= entries_.size()) return nullptr;
    const MenuEntry& entry = entries_[std::size_t(index)];
    if (entry.logout) return nullptr;
    // A builder takes precedence over the recipe, and its container is returned as it is: `then`
    // is not run for sub-menus.
    if (entry.subMenu) return entry.subMenu();
    auto page = TradePageRegistry::make(entry.page, pageFrame());
    // `then` takes the page by reference, so it may only run when the registry returned one.
    if (page && entry.then) entry.then(*page);
    return page;
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::makeSubMenu(const std::string& containerClass,
                                                                        std::vector<std::string> titles,
                                                                        std::vector<SubViewMethod> pages) {
    return TradePageRegistry::makeContainer(containerClass, pageFrame(), std::move(titles), std::move(pages));
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::makeSubMenu(const std::string& containerClass,
                                                                        const std::vector<SubPage>& pages) {
    // Both lists are filled in the same pass, so titles[i] belongs to recipes[i] when they go to
    // the other overload as separate lists.
    std::vector<std::string> titles;
    std::vector<SubViewMethod> recipes;
    for (const auto& page : pages) {
        titles.push_back(page.title);
        recipes.push_back(page.recipe);
    }
    return makeSubMenu(containerClass, std::move(titles), std::move(recipes));
}

// ---- Sub-menus ------------------------------------------------------------------------

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getNewSharesView() {
    return makeSubMenu("SMTradeSubView",
                 {{"新股申购", plain("NewSharesPurchaseView")}, {"新股列表", plain("NewSharesTableView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getRankView() {
    // The first three rows share SMTransView and differ only in the type handed to it, 0 to 2.
    return makeSubMenu("SMTradeSubView",
                 {{"银行转证券", typed("SMTransView", 0)},
                  {"证券转银行", typed("SMTransView", 1)},
                  {"银行余额查询", typed("SMTransView", 2)},
                  {"银证转账查询", plain("SMTransLogView")},
                  {"资金内转", plain("TransInsideView")},
                  {"资金归集", plain("TransToMainView")},
                  {"资金划转查询", plain("TransInsideLogView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getDLQView() {
    return makeSubMenu("SMTradeSubView",
                 {{"买入", plain("dlqPurchaseView")},
                  {"购回预约", plain("dlqReservationView")},
                  {"取消预约", plain("dlqCancelAppoint")},
                  {"终止续做", plain("dlqTerminationDo")},
                  {"提前购回", plain("dlqInadvacePurchase")},
                  {"委托查询", plain("dlqOrderQuery")},
                  {"成交查询", plain("dlqMatchQuery")},
                  {"未到期查询", plain("dlqUnexpiredQuery")},
                  {"预约流水查询", plain("dlqReservationQuery")},
                  {"资质申请查询", plain("dlqQualificationApplyQuery")},
                  {"产品信息查询", plain("dlqProductInfoQuery")},
                  {"质押物查询", plain("dlqCollateralQuery")},
                  {"温馨提示", plain("dlqWarmHint")},
                  {"澄利通计算器", plain("dlqCalculatorView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getHVRView() {
    // This sub-menu and the one of getFundView ask for container classes of their own; the other
    // builders here use SMTradeSubView.
    return makeSubMenu("hvrTradeSubView",
                 {{"业务规则", plain("hvrBusinessRuleView")},
                  {"买入向导", plain("hvrBuyGuideView")},
                  {"未到期委托", plain("hvrUnexpiredEntrustView")},
                  {"委托查询", plain("hvrEntrustQueryView")},
                  {"质权信息查询", plain("hvrQualityInfoQueryView")},
                  {"质押折算率", plain("hvrQualityDiscountRateView")},
                  {"设置业务权限", plain("hvrSetPermissionsView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getBondView() {
    // StockBondBSView serves the first six rows, told apart by types 0 to 5; the three queries
    // have their own classes and pass no type.
    return makeSubMenu("SMTradeSubView",
                 {{"融资回购", typed("StockBondBSView", 0)},
                  {"融券回购", typed("StockBondBSView", 1)},
                  {"质押券入库", typed("StockBondBSView", 2)},
                  {"质押券出库", typed("StockBondBSView", 3)},
                  {"可转债转股", typed("StockBondBSView", 4)},
                  {"可转债回售", typed("StockBondBSView", 5)},
                  {"未到期回购查询", plain("StockBondWDQHGView")},
                  {"债券质押库明细查询", plain("StockBondZYKMXView")},
                  {"标准券查询", plain("StockBondBZQView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getFundView() {
    // gotoFundPageWithCode casts the container made here to TradeFundCodeTarget, so it is the
    // container class, not one of these pages, that has to implement it for the jump to deliver
    // its code.
    return makeSubMenu("FundTradeSubView",
                 {{"基金认购", plain("FundBSRGView")},
                  {"基金申购", plain("FundBSSGView")},
                  {"基金赎回", plain("FundBSSHView")},
                  {"基金撤单", plain("FundCancelTableView")},
                  {"份额查询", plain("FundCCView")},
                  {"当日委托", plain("FundOrderView")},
                  {"成交查询", plain("FundCJView")},
                  {"基金行情查询", plain("FundMarketView")},
                  {"基金账户查询", plain("FundAccountView")},
                  {"基金转换", plain("FundBSChangeView")},
                  {"基金分红设置", plain("FundBSMethodView")},
                  {"基金定投", plain("FundDTView")},
                  {"基金定投撤单", plain("FundDTListView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getInnerFundView() {
    // The type belongs to the page class and not to the row: the fifth and sixth rows pass 2 and
    // 3. Reordering rows must leave the types as they are.
    return makeSubMenu("SMTradeSubView",
                 {{"基金认购", typed("InnerFundBSRSGView", 0)},
                  {"基金申购", typed("InnerFundBSRSGView", 1)},
                  {"基金赎回", plain("InnerFundBSSHView")},
                  {"基金转换", plain("InnerFundBSZHView")},
                  {"基金拆分", typed("InnerFundBSFHView", 2)},
                  {"基金合并", typed("InnerFundBSFHView", 3)}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getEtfView() {
    return makeSubMenu("SMTradeSubView",
                 {{"网下现金认购", plain("EtfBSCashRGView")},
                  {"网下股票认购", plain("EtfBsStockRGView")},
                  {"跨市场网下股票认购", plain("EtfBSMutilMarketStockRGView")},
                  {"ETF撤单查询", plain("EtfCancelView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getOfferView() {
    return makeSubMenu("SMTradeSubView",
                 {{"要约申报", plain("OfferApplyView")}, {"要约解除", plain("OfferDeleteView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getEContractsView() {
    return makeSubMenu("SMTradeSubView",
                 {{"电子签名约定书签署", plain("EContractPromiseSignView")},
                  {"电子签名约定书查询", plain("EContractPromiseQueryView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getCashView() {
    return makeSubMenu("SMTradeSubView",
                 {{"预约取款", plain("CashWithdrawalsView")},
                  {"预约取消", plain("CashCancelView")},
                  {"预约取款查询", plain("CashWithdrawqlsQueryView")},
                  {"产品信息查询", plain("CashProductInfoQueryView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getRiskView() {
    return makeSubMenu("SMTradeSubView",
                 {{"风险承受能力测评", plain("FundRiskTestView")}, {"风险测评查询", plain("RiskTestQueryView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getOtherQueryView() {
    // Three rows share SMStockJiaogeView with types 0 to 2, so each type has to stay with its
    // title when rows move.
    return makeSubMenu("SMTradeSubView",
                 {{"对帐单", plain("StockZJLSView")},
                  {"交割单", typed("SMStockJiaogeView", 0)},
                  {"配号查询", typed("SMStockJiaogeView", 1)},
                  {"中签查询", typed("SMStockJiaogeView", 2)},
                  {"当日委托汇总查询", plain("StockOrderTotalView")},
                  {"当日成交汇总查询", plain("StockMatchTotalView")},
                  {"历史成交汇总查询", plain("StockHisMatchTotalView")}});
}

std::shared_ptr<SMTradeSubView> TradeViewManagerController::getSafeView() {
    // closingEntries reaches this through a virtual call made when the entry is opened, so a
    // derived menu can replace the page by overriding it and still reuse the closing entries.
    return makeSubMenu("SMTradeSubView",
                 {{"预留信息修改", plain("SaveSettingReserveInfoView")},
                  {"设置自动锁屏时间", plain("SaveSettingLockTimeView")}});
}

// ---- Logout ---------------------------------------------------------------------------

void TradeViewManagerController::logoutTrade() {
    showAlertWithButton(TradeAlerts::kTipTitle, "确认要退出交易吗？", kAlertTypeConfirm);
    // alertView acts on this tag alone; an untagged question would be shown, but its answer would
    // be ignored.
    if (auto* alert = m_baseAlert()) alert->setTag(kLogoutAlertTag);
}

void TradeViewManagerController::lockTimeLogoutEvent() {
    // Logging out can free this menu, as in alertView, so this call has to stay the last thing
    // done here.
    if (auto* login = SMLoginViewController::getInstance()) login->logoutTrade(false);
}

void TradeViewManagerController::alertView(ui::AlertView& alert, int buttonIndex) {
    // Only the logout question gets past this line. Button 0 confirms it; any other button means
    // staying.
    if (alert.tag() == kIgnoredAlertTag || alert.tag() != kLogoutAlertTag) return;
    if (buttonIndex == 0) {
        // The login removes and frees this menu: nothing of it is used after.
        if (auto* login = SMLoginViewController::getInstance()) login->logoutTrade(true);
        return;
    }
    // btnSelected did not store the logout index, so _selectedIndex still names the page on show,
    // and the bar is marked and scrolled back to it.
    if (m_titleToolBar) {
        m_titleToolBar->setSelected(_selectedIndex);
        m_titleToolBar->scrollToPos(_selectedIndex);
    }
}

// ---- Quick trade and notices ----------------------------------------------------------

bool TradeViewManagerController::callQuickTradeByStockName(const std::string&, const std::string& stockCode,
                                                          const std::optional<std::string>& price, int bsFlag) {
    _code.reset();
    _price.reset();
    m_nFlag = bsFlag;
    _code = stockCode;
    _price = price;
    // True here means the trade was accepted, not that a page opened: noticeViewDidCancel replays
    // it later. Another call before then overwrites these fields, so only the latest trade is
    // held.
    if (!TradeDataBase::sharedInstance().bullion().empty()) return true;
    replayQuickTrade();
    return true;
}

void TradeViewManagerController::replayQuickTrade() {
    // A flag other than 0 or 1 opens no page, yet the held code and price are still forgotten
    // below.
    if (m_nFlag == 0 || m_nFlag == 1) {
        btnSelected(m_nFlag == 1 ? kSellIndex : kBuyIndex);
        // The cast gives null both for a missing page and for one that takes no stock code; the
        // menu has then switched, but nothing is filled in. The price stays optional, so the page
        // can tell a missing price from a given one.
        if (auto* target = dynamic_cast<TradeStockCodeTarget*>(m_subPageView.get()))
            target->setQuickTradeWithCode(_code.value_or(""), _price);
        // The flag doubles as a bar index because buy and sell are rows 0 and 1.
        if (m_titleToolBar) m_titleToolBar->setSelected(m_nFlag);
    }
    // Forgetting the trade keeps a notice card closed later from opening it a second time.
    _code.reset();
    _price.reset();
}

void TradeViewManagerController::showNoticeByArray(const std::vector<TradeNotice>* notices) {
    // Only a null pointer is turned away; an empty list still puts up a card.
    if (!notices) return;
    if (_noticeView) {
        // The replaced card must not report back: its cancel would reach noticeViewDidCancel,
        // which would close the new card and clear the waiting notices.
        _noticeView->setDelegate(nullptr);
        _noticeView->removeFromSuperview();
    }
    _noticeView = std::make_shared<UINoticeView>(view()->frame(), kNoticeTitle, *notices);
    _noticeView->setDelegate(this);
    _noticeView->showInView(*view(), true);
}

void TradeViewManagerController::noticeViewDidCancel() {
    if (!_noticeView) return;
    auto& bullion = TradeDataBase::sharedInstance().bullion();
    // This test has to come before the clear below, since a trade counts as held only while
    // notices are waiting. A held trade with an empty code is not replayed.
    if (_code && !_code->empty() && !bullion.empty()) replayQuickTrade();
    _noticeView->setDelegate(nullptr);
    _noticeView.reset();
    // Emptying the shared list ends the waiting: from here on callQuickTradeByStockName opens its
    // page at once.
    bullion.clear();
}

// ---- Jumps ----------------------------------------------------------------------------

void TradeViewManagerController::jumpTo(int index) {
    // Set directly and not through btnSelected, so no logout question can appear; the index of the
    // logout entry would just leave the menu without a page.
    _selectedIndex = index;
    mainMenuSelected();
    if (m_titleToolBar) {
        m_titleToolBar->setSelected(index);
        m_titleToolBar->scrollToPos(index);
    }
}

void TradeViewManagerController::gotoStockBuyPageWithCode(const std::string& code) {
    _selectedIndex = kBuyIndex;
    mainMenuSelected();
    if (auto* target = dynamic_cast<TradeStockCodeTarget*>(m_subPageView.get())) target->setStockCode(code);
    // Unlike jumpTo, this marks the buy title without scrolling the bar to it.
    if (m_titleToolBar) m_titleToolBar->setSelected(kBuyIndex);
}

void TradeViewManagerController::gotoStockBuyPageWithCode(const std::string& code, const std::string& account,
                                                          const std::string& quantity) {
    // The jump comes first because it replaces m_subPageView; a code set before it would go to the
    // page being dropped.
    jumpTo(kBuyIndex);
    if (auto* target = dynamic_cast<TradeStockCodeTarget*>(m_subPageView.get())) {
        // The quantity is passed on only together with an account: code "600000" with an empty
        // account and quantity "100" fills in just the code.
        if (!account.empty())
            target->setStockCode(code, account, quantity);
        else
            target->setStockCode(code);
    }
}

void TradeViewManagerController::gotoStocSellPageWithCode(const std::string& code, const std::string& account,
                                                          const std::string& quantity) {
    // Works as the buy jump does, on row 1, with the same rule for an empty account.
    jumpTo(kSellIndex);
    if (auto* target = dynamic_cast<TradeStockCodeTarget*>(m_subPageView.get())) {
        if (!account.empty())
            target->setStockCode(code, account, quantity);
        else
            target->setStockCode(code);
    }
}

void TradeViewManagerController::gotoFundPageWithCode(const std::string& code, const std::string& taCode, int type) {
    jumpTo(kFundIndex);
    // The target here is the sub-menu container of row 12. Only type 1 is passed on as 1; every
    // other value becomes 0, so 3 arrives as 0.
    if (auto* target = dynamic_cast<TradeFundCodeTarget*>(m_subPageView.get()))
        target->fundConvertType(type == 1 ? 1 : 0, code, taCode);
}

void TradeViewManagerController::gotoPermission() {
    jumpTo(kPermissionIndex);
}
