#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/KTUITitleToolBar.h"
#include "trade/framework/SubViewMethod.h"
#include "trade/framework/TradeBaseController.h"
#include "trade/framework/TradeNotice.h"
#include "trade/framework/UINoticeView.h"

class SMTradeBaseView;
class SMTradeSubView;

// The trade function menu of an ordinary account: a sideways-scrolling bar
// of 27 two-line titles on top (KTUITitleToolBar) and exactly one trade page
// below it, built anew on every choice. Twelve titles open a page directly,
// fourteen a sub-menu container (SMTradeSubView), the last asks whether to
// leave trading. It replays a quick trade from a stock page (after the
// login's notices are confirmed), shows those notices (UINoticeView), and
// offers the jumps other pages use (buy or sell a code, a fund purchase, the
// permission page).
//
// The menu is its table of entries (menuEntries): the margin menu derives
// from it with its own table, builders and jumps. Page classes live in the
// screen folders and are built through TradePageRegistry; a page not written
// yet shows the "not open yet" page.
class TradeViewManagerController : public TradeBaseController,
                                   public KTUITitleToolBarDelegate,
                                   public UINoticeViewDelegate {
public:
    // One title of the bar: a page built directly from its recipe (then
    // set up by `then`), a sub-menu container made by `subMenu`, or the
    // logout question.
    struct MenuEntry {
        std::string title;
        SubViewMethod page;
        std::function<std::shared_ptr<SMTradeSubView>()> subMenu;
        std::function<void(SMTradeBaseView& page)> then;
        bool logout = false;

        // An entry that opens a page, or one that opens a sub-menu.
        static MenuEntry opening(std::string title, SubViewMethod recipe) {
            MenuEntry entry;
            entry.title = std::move(title);
            entry.page = std::move(recipe);
            return entry;
        }
        static MenuEntry openingSubMenu(std::string title, std::function<std::shared_ptr<SMTradeSubView>()> builder) {
            MenuEntry entry;
            entry.title = std::move(title);
            entry.subMenu = std::move(builder);
            return entry;
        }
    };

    static constexpr double kTitleBarHeight = 46;
    static constexpr int kLogoutAlertTag = 1002;
    static constexpr int kIgnoredAlertTag = 10000;
    static constexpr const char* kNoticeTitle = "交易公告";
    // Entries of the ordinary menu the jumps open.
    static constexpr int kBuyIndex = 0;
    static constexpr int kSellIndex = 1;
    static constexpr int kFundIndex = 12;
    static constexpr int kPermissionIndex = 24;

    TradeViewManagerController();
    ~TradeViewManagerController() override;

    // ---- The table
    // The entries in title order (the ordinary menu's 27).
    virtual std::vector<MenuEntry> menuEntries();
    const std::vector<MenuEntry>& entries() const { return entries_; }
    std::vector<std::string> titles() const;

    // ---- View life
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;

    // ---- Page switching
    // The title bar's callback: the logout entry asks; any other entry
    // becomes the page.
    void btnSelected(int index) override;
    // Replaces the page by the page of _selectedIndex, behind the title bar
    // and a notice card.
    void mainMenuSelected();
    // A new page for an entry; null for the logout entry and outside.
    virtual std::shared_ptr<SMTradeBaseView> pageFactoryByIndex(int index);
    // The page frame: under the title bar, to the bottom of the menu.
    gfx::Rect pageFrame();

    // ---- Sub-menus of the ordinary menu
    std::shared_ptr<SMTradeSubView> getNewSharesView();
    virtual std::shared_ptr<SMTradeSubView> getRankView();
    std::shared_ptr<SMTradeSubView> getDLQView();
    std::shared_ptr<SMTradeSubView> getHVRView();
    std::shared_ptr<SMTradeSubView> getBondView();
    std::shared_ptr<SMTradeSubView> getFundView();
    std::shared_ptr<SMTradeSubView> getInnerFundView();
    std::shared_ptr<SMTradeSubView> getEtfView();
    std::shared_ptr<SMTradeSubView> getOfferView();
    std::shared_ptr<SMTradeSubView> getEContractsView();
    std::shared_ptr<SMTradeSubView> getCashView();
    std::shared_ptr<SMTradeSubView> getRiskView();
    virtual std::shared_ptr<SMTradeSubView> getOtherQueryView();
    virtual std::shared_ptr<SMTradeSubView> getSafeView();
    // A container of the class (registered, or the plain SMTradeSubView)
    // with the page frame.
    std::shared_ptr<SMTradeSubView> makeSubMenu(const std::string& containerClass, std::vector<std::string> titles,
                                                std::vector<SubViewMethod> pages);
    // A sub-menu's title and page, in one list so that they stay paired.
    struct SubPage {
        std::string title;
        SubViewMethod recipe;
    };
    std::shared_ptr<SMTradeSubView> makeSubMenu(const std::string& containerClass, const std::vector<SubPage>& pages);

    // ---- Logout
    // "确认要退出交易吗？" with "确认" and "返回", tagged 1002.
    virtual void logoutTrade();
    // Logout without question and without a new captcha.
    void lockTimeLogoutEvent();
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- Quick trade and notices
    // Keeps side, code and price; while login notices wait, the trade waits
    // for their confirmation; otherwise opens the buy (0) or sell (1) page
    // with them at once. Always YES.
    virtual bool callQuickTradeByStockName(const std::string& stockName, const std::string& stockCode,
                                           const std::optional<std::string>& price, int bsFlag);
    // The notices in a card titled "交易公告" over the menu (none: nothing).
    virtual void showNoticeByArray(const std::vector<TradeNotice>* notices);
    void noticeViewDidCancel() override;

    // ---- Jumps
    virtual void gotoStockBuyPageWithCode(const std::string& code);
    void gotoStockBuyPageWithCode(const std::string& code, const std::string& account, const std::string& quantity);
    void gotoStocSellPageWithCode(const std::string& code, const std::string& account, const std::string& quantity);
    void gotoFundPageWithCode(const std::string& code, const std::string& taCode, int type);
    void gotoPermission();

    void reloadPanelData() {}
    void action(int code) override {}

    // ---- State (the margin menu uses these too)
    int _selectedIndex = 0;
    std::shared_ptr<KTUITitleToolBar> m_titleToolBar;
    std::shared_ptr<SMTradeBaseView> m_subPageView;
    int m_nFlag = 0;
    std::optional<std::string> _price;
    std::optional<std::string> _code;
    std::shared_ptr<UINoticeView> _noticeView;

protected:
    // A page recipe of the tables: the class alone, or with its type.
    static SubViewMethod plain(const char* className) { return SubViewMethod(className); }
    static SubViewMethod typed(const char* className, std::int32_t type) {
        return SubViewMethod::withType(className, type);
    }
    // The positions entry: its page offers the row actions.
    static MenuEntry positionsEntry(const char* className);
    // The entries both menus end with: shareholders, permissions, the
    // security settings and logout.
    std::vector<MenuEntry> closingEntries();

    // Opens the buy or sell page of a held quick trade and forgets it.
    void replayQuickTrade();
    // Selects the entry, builds its page, marks it in the bar and scrolls
    // there.
    void jumpTo(int index);

private:
    std::vector<MenuEntry> entries_;
};
