#pragma once

#include <optional>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "quote/ZELBaseRequest.h"
#include "shell/RequestUnderWay.h"
#include "shell/kpMenuBar.h"
#include "shell/kpNavigationController.h"
#include "shell/kpPageTabView.h"
#include "shell/kpViewTabItem.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TabBarController.h"

// The root screen after start-up: four ordinary tabs (watch list, rankings,
// news, trade), a logo button with a pop-up menu of further screens, and
// hidden tabs that only the pop-up menu (or another screen) selects: the
// server's further quote menus, the branch-office map and the settings
// pages. Its own bar of five picture buttons lies over the platform tab bar.
class kpTabBarController : public ui::TabBarController,
                           public ui::TabBarControllerDelegate,
                           public ui::NavigationControllerDelegate,
                           public kpMenuBarDelegate,
                           public ZELQuoteObserver {
public:
    // Tag of the pop-up menu.
    static constexpr int kPopMenuTag = 100;
    // Index of the empty tab under the logo button.
    static constexpr std::int32_t kLogoIndex = 4;
    // The watch-list upload was written and no answer told what became of
    // it (uploading again stores the same list).
    static constexpr const char* kUploadUnknownText = "上传自选结果未知，请稍后重新上传";

    kpTabBarController();
    ~kpTabBarController() override;

    // The one main tab bar (the newest made), or null.
    static kpTabBarController* tab();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;

    void setSelectedIndex(std::size_t index) override;
    void buttonClicked(ui::Button* button);
    void moreButtonPressed(ui::Button* button);
    void addButtonWithImage(const std::string& image, const std::string& highlightImage, std::int32_t index);

    // kpMenuBarDelegate
    void menuBarDidSelectItem(kpMenuBar& menuBar, kpbaseTabItem& item) override;
    // ui::TabBarControllerDelegate
    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController& vc) override;
    // ui::NavigationControllerDelegate of the "more" navigation controller:
    // its list lies under this controller's own bar, so a page's back button
    // that would lead there ("更多") goes to the tab the page was reached
    // from instead.
    void willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool animated) override;

    // The tab a pop-up title selects, or -1: the settings pages by their
    // page, the further quote screens at their fixed places when the
    // server's menu yielded a tab there.
    std::int32_t indexForMenuTitle(const std::string& title) const;

    ui::ViewController* getCurrentController();
    void makeTabBarHidden(bool hidden);
    void makePrivateTabBarHidden(bool hidden);
    void toRootControl();

    std::int32_t lastIndexBeforeTrade() const { return lastIndexBeforeTrade_; }
    void setLastIndexBeforeTrade(std::int32_t index) { lastIndexBeforeTrade_ = index; }
    std::int32_t selIndex() const { return selIndex_; }
    bool isPortrait() const;

    void setRotateToInterfaceOrientation(ui::InterfaceOrientation orientation);
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override;
    bool shouldAutorotate() const override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation o, double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    void upLoadZxg(const foundation::Notification& notification);
    void downLoadZxg(const foundation::Notification& notification);
    void responds(ZELBaseRequest& request) override;
    // A hook the trade login calls; nothing to do.
    void viewChangeLoginView() {}

    ui::View* headView() const { return headView_.get(); }
    kpPageTabView* popMenu() const { return popMenu_.get(); }
    ui::Button* barButton(std::int32_t tag) const;
    // The navigation controller of tab index, or null.
    kpNavigationController* navigationAt(std::int32_t index) const;
    // The root screen of tab index (also while its stack is lent to the
    // "more" list), or null.
    ui::ViewController* rootOfTab(std::int32_t index) const;
    // The last pop-up index shared by the class (-1: none).
    static std::int32_t lastPopIndex();
    static void resetLastPopIndexForTesting();

private:
    std::shared_ptr<ui::View> headView_;
    std::int32_t selIndex_ = 0;
    // While a tab switch runs: the bar state the appearing screen asked for,
    // applied again once the switch has laid the content out.
    bool switching_ = false;
    std::optional<bool> hiddenAskedWhileSwitching_;
    std::int32_t lastIndexBeforeTrade_ = 0;
    std::shared_ptr<kpPageTabView> popMenu_;
    bool bViewLoaded_ = false;
    bool isSetOrientated_ = false;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    // The watch list's upload and download: a tap while one is under way
    // sends nothing more.
    RequestUnderWay upload_;
    RequestUnderWay download_;

    void buildTabs();
    void dismissPopMenu(bool animated);
    bool isTabPopAt(std::int32_t index) const;
    void popTabToRoot(std::int32_t index);
    void showButtonImages(std::int32_t selected);
};

// Lets start-up make this tab bar as the main screen and lets the base
// screens' back buttons find the tab to return to.
void InstallTabBarServices();

// The pop-up menu's item lists: 1 the main menu, 2 further functions, any
// other the settings and help list.
std::vector<std::shared_ptr<kpbaseTabItem>> tabItemsFromArrays(const std::vector<std::string>& imagePrefixes,
                                                               const std::vector<std::string>& titles);
std::vector<std::shared_ptr<kpbaseTabItem>> tabItemsForMenuType(std::int32_t type);
// The tab a pop-up title names (-1 for none).
std::int32_t TabIndexForMenuTitle(const std::string& title);
// Selects the tab of the item's title on the main tab bar; titles that name
// no tab, or a tab beyond the last, select nothing.
void selectTabForMenuTitle(const kpbaseTabItem& item);
