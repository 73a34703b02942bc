/*
 * Runs the bottom bar, the tabs behind it and the pop-up menu. viewDidLoad lays five buttons on a
 * strip over the bar, and buildTabs makes the five bar tabs, then screens from the server's menu,
 * then four settings pages flagged as pop-up tabs. Bar clicks, menu choices and the back button
 * end in setSelectedIndex, which uses selIndex_, lastIndexBeforeTrade_ and the file-wide
 * gLastPopIndex to decide which page stacks are popped and where going back leads. Notifications
 * start the watch list's upload and download, whose answers reach responds.
 */
#include "shell/kpTabBarController.h"

#include "foundation/RunLoop.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsConfig.h"
#include "shell/GlobalConfig.h"
#include "shell/QuorvelServices.h"
#include "shell/WatchList.h"
#include "shell/kpAboutViewController.h"
#include "shell/kpFlowCheckController.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpRegInfoController.h"
#include "shell/kpTabRoots.h"
#include "ui/Application.h"
#include "ui/TabBar.h"
#include "ui/Window.h"

#include <cmath>

namespace {

// The controller built last. The destructor clears it only if it still points to the one being
// destroyed, so a newer controller stays reachable through tab().
kpTabBarController* gTab = nullptr;
// The tab that was left for a pop-up tab and whose page stack is being kept, or -1 when there is
// none. It belongs to the process and not to a controller, so it outlives the controller that set
// it.
std::int32_t gLastPopIndex = -1;

constexpr const char* kUploadNotification = "uploadzxg_content";
constexpr const char* kDownloadNotification = "downloadzxg_content";
constexpr const char* kUpdatedNotification = "updateZxg_content";

struct BarButtonImages {
    const char* normal;
    const char* selected;
};
constexpr BarButtonImages kBarButtons[5] = {
    {"1_zixuan-off.png", "1_zixuan.png"},   {"1_paihang-off.png", "1_paihang.png"},
    {"1_fuwu-off.png", "1_fuwu.png"},       {"1_jiaoyi-off.png", "1_jiaoyi.png"},
    {"logo_menu.png", "logo_menu_off.png"},
};

// The kind of a menu link: the text before its first "?".
std::string linkKind(const std::string& link) {
    const auto q = link.find('?');
    return q == std::string::npos ? link : link.substr(0, q);
}

// Goes through the whole menu, so the last "phlist" item wins if there are several; moreMenuItem
// below stops at its first match. Both return null when the menu is absent or has no such item.
std::shared_ptr<ZELMenuInfo> rankingMenuItem() {
    std::shared_ptr<ZELMenuInfo> found;
    if (const auto& menus = ZELManager::sharedZELManager().menuArray()) {
        for (const auto& item : *menus)
            if (item && linkKind(item->cm_menu_link) == "phlist") found = item;
    }
    return found;
}

std::shared_ptr<ZELMenuInfo> moreMenuItem() {
    if (const auto& menus = ZELManager::sharedZELManager().menuArray()) {
        for (const auto& item : *menus)
            if (item && linkKind(item->cm_menu_link) == "morelist") return item;
    }
    return nullptr;
}

// Turns a null page into a titled kpUnavailableStandIn. The tab is therefore added even when its
// maker is not set, and the tabs after it keep their indexes.
std::shared_ptr<ui::ViewController> orStandIn(std::shared_ptr<ui::ViewController> vc, const char* title) {
    return vc ? vc : std::make_shared<kpUnavailableStandIn>(title);
}

} // namespace

kpTabBarController::kpTabBarController() {
    gTab = this;
}

// The notification handlers, buttons, menu and delegates all hold a plain pointer to this
// controller, so each link is cut before the object goes. A delegate is cleared only if it is
// still this controller, which leaves one set by somebody else alone.
kpTabBarController::~kpTabBarController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    ZELManager::sharedZELManager().removeObserver(this);
    if (popMenu_) {
        popMenu_->setDelegate(nullptr);
        popMenu_->removeFromSuperview();
    }
    for (auto& b : buttons_)
        b->removeTarget(this);
    if (delegate() == this) setDelegate(nullptr);
    if (hasMoreTab() && moreNavigationController().delegate() == this) moreNavigationController().setDelegate(nullptr);
    if (gTab == this) gTab = nullptr;
}

kpTabBarController* kpTabBarController::tab() {
    return gTab;
}

std::int32_t kpTabBarController::lastPopIndex() {
    return gLastPopIndex;
}

void kpTabBarController::resetLastPopIndexForTesting() {
    gLastPopIndex = -1;
}

void kpTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    // The setup below runs once. A second call stops here, so the strip, tabs, buttons and
    // observers are not added twice.
    if (bViewLoaded_) return;
    bViewLoaded_ = true;

    kpNavigationController::setCustomNavigationBar(gfx::Image::named("title_bg.png"));

    // The bar sits on the bottom of the controller's view (the screen less
    // the status bar).
    const double W = view()->bounds().width() > 0 ? view()->bounds().width() : Settings().screenWidth;
    const double H = view()->bounds().height() > 0 ? view()->bounds().height() : Settings().screenHeight;
    const double h = ui::TabBar::kHeight;
    // The strip must exist before addButtonWithImage runs, because the buttons become its subviews
    // and take their vertical centre from its height.
    headView_ = ui::View::create(gfx::Rect{0, H - h, W, h});
    headView_->setBackgroundPattern(gfx::Image::named("1_tabbar.png"));
    headView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                   ui::AutoresizingMask::FlexibleTopMargin);
    view()->addSubview(headView_);

    // While no view controllers are set, setSelectedIndex passes its range check but does not ask
    // the base class to switch, since index 0 is not below a size of 0.
    setSelectedIndex(0);
    buildTabs();
    for (std::int32_t i = 0; i < 5; ++i)
        addButtonWithImage(kBarButtons[i].normal, kBarButtons[i].selected, i);

    setDelegate(this);
    if (hasMoreTab()) moreNavigationController().setDelegate(this);
    popMenu_.reset();
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, kUploadNotification, nullptr,
                       [this](const foundation::Notification& n) { upLoadZxg(n); });
    center.addObserver(this, kDownloadNotification, nullptr,
                       [this](const foundation::Notification& n) { downLoadZxg(n); });
}

void kpTabBarController::viewDidUnload() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    ui::TabBarController::viewDidUnload();
}

// Builds the tabs in an order that other code depends on: 0 to 3 match the bar buttons, 4 is the
// menu button's place, the server's screens start at 5 and the settings pages come last. With four
// server screens the pages take 9 to 12, the numbers in TabIndexForMenuTitle; with fewer they move
// down.
void kpTabBarController::buildTabs() {
    auto& roots = TabRoots();
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    auto add = [&](std::shared_ptr<ui::ViewController> root) {
        tabs.push_back(kpNavigationController::initWithRootViewController(std::move(root)));
    };
    const std::int32_t style = LoadStockListType() ? 1 : 2;
    add(orStandIn(roots.watchList ? roots.watchList(ZxhqMenuId, "我的自选", 0, style, 1) : nullptr,
                  "我的自选"));
    add(orStandIn(roots.menu ? roots.menu(rankingMenuItem()) : nullptr, "综合排名"));
    add(orStandIn(roots.news ? roots.news() : nullptr, "客户服务"));
    const auto& makeLogin = QuorvelServices::shared().makeTradeLoginController;
    add(orStandIn(makeLogin ? makeLogin() : nullptr, "委托交易"));
    // An empty page holds index 4. The button there opens the pop-up menu instead of selecting a
    // tab, but without this entry the server's screens would start at 4.
    add(std::make_shared<ui::ViewController>());

    if (auto more = moreMenuItem()) {
        for (const auto& child : more->subMenu) {
            // Null children and children of other kinds add no tab, so the screens after them move
            // up and no gap is left.
            if (!child) continue;
            const std::string kind = linkKind(child->cm_menu_link);
            if (kind == "morelist" || kind == "blocklist") {
                add(orStandIn(roots.menu ? roots.menu(child) : nullptr, "行情"));
            } else if (kind == "nearby") {
                auto map = orStandIn(roots.nearby ? roots.nearby() : nullptr, "身边澄屿");
                map->setHidesBottomBarWhenPushed(true);
                add(std::move(map));
            }
        }
    }

    std::vector<std::shared_ptr<ui::ViewController>> pages{
        std::make_shared<kpParamSettingContoller>(), std::make_shared<kpAboutViewController>(),
        std::make_shared<kpRegInfoController>(), std::make_shared<kpFlowCheckController>()};
    for (auto& page : pages) {
        auto nav = kpNavigationController::initWithRootViewController(page);
        // The flag is what isTabPopAt reads: setSelectedIndex uses it to remember the tab to go
        // back to, and indexForMenuTitle to find where the settings pages begin.
        nav->setIsTabPop(true);
        tabs.push_back(std::move(nav));
    }
    setViewControllers(std::move(tabs));
}

void kpTabBarController::addButtonWithImage(const std::string& image, const std::string& highlightImage,
                                            std::int32_t index) {
    // Each button gets a fifth of the bar, rounded down. On a 320-wide bar w is 64 and the centres
    // fall at 32, 96, 160, 224 and 288. The frame gives only the size; setCenter below places the
    // button.
    const double w = std::floor(tabBar().bounds().width() / 5);
    const double height = index == kLogoIndex ? 50 : 49;
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setAutoresizingMask(
        ui::AutoresizingMask::FlexibleLeftMargin | ui::AutoresizingMask::FlexibleRightMargin |
        ui::AutoresizingMask::FlexibleTopMargin | ui::AutoresizingMask::FlexibleBottomMargin);
    button->setFrame({0, 0, w, height});
    // Button 0 starts with its selected picture because the first tab is the one shown at the
    // start; later changes go through showButtonImages.
    button->setImage(gfx::Image::named(index == 0 ? highlightImage : image), ui::ControlState::Normal);
    button->setImage(gfx::Image::named(highlightImage), ui::ControlState::Highlighted);
    button->setCenter({index * w + w / 2, headView_ ? headView_->bounds().height() / 2 : height / 2});
    button->setTag(index);
    if (index == kLogoIndex) {
        button->addTarget(this, &kpTabBarController::moreButtonPressed, ui::ControlEvents::TouchUpInside);
    } else {
        button->addTarget(this, &kpTabBarController::buttonClicked, ui::ControlEvents::TouchUpInside);
    }
    if (headView_) headView_->addSubview(button);
    buttons_.push_back(std::move(button));
}

ui::Button* kpTabBarController::barButton(std::int32_t tag) const {
    for (const auto& b : buttons_)
        if (b->tag() == tag) return b.get();
    return nullptr;
}

// Gives the selected picture to one button and the normal picture to the rest. Passing -1 matches
// no button and so leaves none lit, as for the tabs beyond the bar.
void kpTabBarController::showButtonImages(std::int32_t selected) {
    for (std::int32_t i = 0; i < 5; ++i) {
        if (ui::Button* b = barButton(i)) {
            b->setImage(gfx::Image::named(i == selected ? kBarButtons[i].selected : kBarButtons[i].normal),
                        ui::ControlState::Normal);
        }
    }
}

// Returns null for an index out of range, -1 included, and for a tab that is not a
// kpNavigationController, so callers need only test the result.
kpNavigationController* kpTabBarController::navigationAt(std::int32_t index) const {
    if (index < 0 || std::size_t(index) >= viewControllers().size()) return nullptr;
    return dynamic_cast<kpNavigationController*>(viewControllers()[index].get());
}

// Reads the tab's own stack first. That stack is empty while the tab is lent to the "more" list,
// where entry 0 is the list itself and entry 1 the tab's root.
ui::ViewController* kpTabBarController::rootOfTab(std::int32_t index) const {
    const kpNavigationController* nav = navigationAt(index);
    if (!nav) return nullptr;
    if (!nav->viewControllers().empty()) return nav->viewControllers().front().get();
    // A tab beyond the bar lends its stack to the "more" list while selected.
    auto* self = const_cast<kpTabBarController*>(this);
    if (std::size_t(index) == selectedIndex() && hasMoreTab()) {
        const auto& stack = self->moreNavigationController().viewControllers();
        if (stack.size() > 1) return stack[1].get();
    }
    return nullptr;
}

bool kpTabBarController::isTabPopAt(std::int32_t index) const {
    const kpNavigationController* nav = navigationAt(index);
    return nav && nav->isTabPop();
}

void kpTabBarController::popTabToRoot(std::int32_t index) {
    if (index < 0 || std::size_t(index) >= viewControllers().size()) return;
    // A tab beyond the bar lends its stack to the "more" list while it is
    // selected: pop that stack down to the tab's root.
    if (std::size_t(index) == selectedIndex() && index >= std::int32_t(kMaxTabs) - 1 && hasMoreTab()) {
        auto& more = moreNavigationController();
        // A copy, because the pop below changes the controller's own stack. With [list, root, A,
        // B], A and B are marked first and the pop then goes back to root; a stack of two or fewer
        // has nothing to remove.
        const auto stack = more.viewControllers();
        if (stack.size() > 2) {
            for (std::size_t i = 2; i < stack.size(); ++i)
                kpNavigationController::markPreReleased(*stack[i]);
            more.popToViewController(stack[1].get(), false);
        }
        return;
    }
    if (auto* nav = dynamic_cast<ui::NavigationController*>(viewControllers()[index].get()))
        nav->popToRootViewControllerAnimated(false);
}

// Switches tabs and settles which page stacks survive. A tab left for a pop-up tab keeps its pages
// until the user returns to it or goes elsewhere; between ordinary tabs the one being left is
// popped to its root. Tapping the current ordinary tab also pops it, because the pops come before
// the early return for an unchanged index.
void kpTabBarController::setSelectedIndex(std::size_t index) {
    const auto n = static_cast<std::int32_t>(index);
    // A tab that does not exist (a pop-up title whose tab the server's menu
    // did not yield) is not selected.
    if (index >= viewControllers().size() && !viewControllers().empty()) return;

    if (n >= 5) showButtonImages(-1);

    const bool prevPop = isTabPopAt(selIndex_);
    const bool nextPop = isTabPopAt(n);
    // Moving from one pop-up tab to another keeps the earlier value. From tab 1 to page 9 stores
    // 1, 9 to 10 still holds 1, and going on to an ordinary tab resets it to 0.
    if (!(prevPop && nextPop)) lastIndexBeforeTrade_ = nextPop ? selIndex_ : 0;

    // Continuing that example, entering 9 sets L to 1 and tab 1 keeps its pages. Returning from 10
    // to 1 finds L equal to n and leaves them in place, while going from 10 to 2 pops tab 1 to its
    // root. These pops must run before the base class switches, since popTabToRoot finds a lent
    // stack only while its tab is still selected.
    std::int32_t& L = gLastPopIndex;
    if (L >= 0 && !nextPop && prevPop) {
        if (L != n) popTabToRoot(L);
        L = -1;
    } else if (nextPop) {
        if (L >= 0 && L != lastIndexBeforeTrade_) popTabToRoot(L);
        L = lastIndexBeforeTrade_;
    } else {
        popTabToRoot(selIndex_);
        if (L >= 0) popTabToRoot(L);
        L = -1;
    }

    if (n == selIndex_ && index == selectedIndex()) return;

    // The turn back to portrait happens before the base class switches, so the new tab is not
    // first laid out in landscape.
    if (!ui::isPortrait(interfaceOrientation())) {
        ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
        rotateTo(ui::InterfaceOrientation::Portrait, 0);
    }

    selIndex_ = n;
    showButtonImages(n < 5 ? n : -1);
    if (index < viewControllers().size()) {
        // The switch's own layout follows the pushed pages' wish for the bar;
        // a screen that hid or showed the bar as it appeared (the trade
        // login hides it) keeps its choice.
        switching_ = true;
        hiddenAskedWhileSwitching_.reset();
        ui::TabBarController::setSelectedIndex(index);
        switching_ = false;
        if (hiddenAskedWhileSwitching_) makePrivateTabBarHidden(*hiddenAskedWhileSwitching_);
        hiddenAskedWhileSwitching_.reset();
    }
}

void kpTabBarController::willShowViewController(ui::NavigationController& nav, ui::ViewController& vc,
                                                bool animated) {
    // Tabs switch with unanimated pops; a back button pops animated.
    if (!animated || nav.viewControllers().empty() || nav.viewControllers().front().get() != &vc) return;
    // Posted so that the tab changes after this callback has returned, not in the middle of the
    // navigation controller's own transition. The weak pointer turns the task into nothing if the
    // controller has gone by then.
    foundation::RunLoop::main().post([weak = weak_from_this()] {
        auto self = std::dynamic_pointer_cast<kpTabBarController>(weak.lock());
        if (self) self->setSelectedIndex(std::size_t(std::max(0, self->lastIndexBeforeTrade())));
    });
}

void kpTabBarController::dismissPopMenu(bool animated) {
    if (popMenu_) popMenu_->dismiss(animated);
}

void kpTabBarController::buttonClicked(ui::Button* button) {
    if (!button) return;
    dismissPopMenu(false);
    if (button->tag() == 3) {
        // Cleared before setSelectedIndex reads it. Opened from the bar, tab 3 then counts as an
        // ordinary tab: with the flag still set, the tab being left would be stored as the one to
        // return to and would keep its pages.
        if (auto* nav = navigationAt(3)) nav->setIsTabPop(false);
    }
    setSelectedIndex(std::size_t(button->tag()));
    // Repeated here because setSelectedIndex can return before it reaches its own picture update,
    // for instance when the tapped tab is already selected.
    showButtonImages(button->tag());
}

// The menu is built on the first press and reused afterwards. A press while it is on screen closes
// it; otherwise its old selection is cleared before it is shown again.
void kpTabBarController::moreButtonPressed(ui::Button*) {
    if (popMenu_) {
        if (popMenu_->superview()) {
            popMenu_->dismiss(true);
            return;
        }
        popMenu_->setSelectedIndex(kpMenuBar::kNoSelection);
    } else {
        popMenu_ = ui::View::create<kpPageTabView>();
        popMenu_->setBackgroundColor(std::nullopt);
        popMenu_->setTag(kPopMenuTag);
        popMenu_->setDelegate(this);
        popMenu_->addPage("其他功能", tabItemsForMenuType(2));
        popMenu_->addPage("设置帮助", tabItemsForMenuType(3));
    }
    popMenu_->show(true, view(), headView_.get());
}

void kpTabBarController::menuBarDidSelectItem(kpMenuBar& menuBar, kpbaseTabItem& item) {
    // Only the pop-up menu carries this tag, so calls from another menu bar are ignored. The menu
    // closes even when the chosen title leads to no tab.
    if (menuBar.tag() != kPopMenuTag) return;
    dismissPopMenu(false);
    const std::int32_t index = indexForMenuTitle(item.title);
    if (index >= 0) setSelectedIndex(std::size_t(index));
}

// Finds the tab for a menu title, or -1. Suppose the server gave three screens: tabs 5 to 7 are
// quote screens and the pages start at 8. "参数设置" is then found at 8 by its page type despite its
// table value of 9, and "身边澄屿", fixed at 8, gives -1 because 8 is not below firstPage.
std::int32_t kpTabBarController::indexForMenuTitle(const std::string& title) const {
    const std::int32_t fixed = TabIndexForMenuTitle(title);
    if (fixed < 0) return -1;
    // The settings pages are found by their page, wherever the server's
    // menu put them.
    const auto isPage = [&](const ui::ViewController* root) {
        if (title == "参数设置") return dynamic_cast<const kpParamSettingContoller*>(root) != nullptr;
        if (title == "版本信息") return dynamic_cast<const kpAboutViewController*>(root) != nullptr;
        if (title == "注册信息") return dynamic_cast<const kpRegInfoController*>(root) != nullptr;
        if (title == "流量统计") return dynamic_cast<const kpFlowCheckController*>(root) != nullptr;
        return false;
    };
    std::int32_t firstPage = std::int32_t(viewControllers().size());
    for (std::int32_t i = 0; i < std::int32_t(viewControllers().size()); ++i) {
        const kpNavigationController* nav = navigationAt(i);
        const ui::ViewController* root = rootOfTab(i);
        if (nav && nav->isTabPop() && i > kLogoIndex && firstPage > i) firstPage = i;
        if (root && isPage(root)) return i;
    }
    // Numbers from 9 up belong to settings pages. The loop would have returned such a page if it
    // were there, so the fixed number must not be used in its place.
    if (fixed >= 9) return -1;
    // The further quote screens stand at fixed places, before the pages.
    return fixed < firstPage ? fixed : -1;
}

void kpTabBarController::didSelectViewController(ui::TabBarController&, ui::ViewController&) {
    dismissPopMenu(false);
}

ui::ViewController* kpTabBarController::getCurrentController() {
    // A selected tab beyond the bar has lent its pages to the "more" controller, so that
    // controller is the one on screen.
    if (selectedIndex() >= kMaxTabs - 1 && hasMoreTab()) return &moreNavigationController();
    return selectedViewController();
}

// Applies the wish at once and, during a switch, also records it for setSelectedIndex to apply
// again after the base class's layout. If several wishes arrive in one switch, the last one
// counts.
void kpTabBarController::makeTabBarHidden(bool hidden) {
    if (switching_) hiddenAskedWhileSwitching_ = hidden;
    makePrivateTabBarHidden(hidden);
}

// Resizes the content view as well as hiding the bar, so no empty band is left: in a 460-high view
// with a 49-high bar the content is 411 high with the bar and 460 without. The strip is hidden
// separately because it is a sibling of the bar, not its child.
void kpTabBarController::makePrivateTabBarHidden(bool hidden) {
    ui::View* root = view();
    if (root->subviews().size() < 2) return;
    ui::View* content = root->subviews()[0].get();
    if (content == &tabBar()) content = root->subviews()[1].get();
    gfx::Rect frame = root->bounds();
    if (!hidden) frame = {frame.x(), frame.y(), frame.width(), frame.height() - tabBar().bounds().height()};
    content->setFrame(frame);
    tabBar().setHidden(hidden);
    if (headView_) headView_->setHidden(hidden);
}

void kpTabBarController::toRootControl() {
    popTabToRoot(std::int32_t(selectedIndex()));
}

bool kpTabBarController::isPortrait() const {
    return ui::isPortrait(interfaceOrientation());
}

void kpTabBarController::setRotateToInterfaceOrientation(ui::InterfaceOrientation orientation) {
    ui::Application::sharedApplication().setStatusBarOrientation(orientation);
    rotateTo(orientation, 0);
}

bool kpTabBarController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const {
    auto* self = const_cast<kpTabBarController*>(this);
    ui::ViewController* current = self->getCurrentController();
    return current ? current->shouldAutorotateToInterfaceOrientation(o)
                   : o == ui::InterfaceOrientation::Portrait;
}

// Allows turning only while the top page is a stock detail page. With no navigation controller, no
// top page or no isStockDetailPage function set, the answer is false.
bool kpTabBarController::shouldAutorotate() const {
    auto* self = const_cast<kpTabBarController*>(this);
    auto* nav = dynamic_cast<ui::NavigationController*>(self->getCurrentController());
    ui::ViewController* top = nav ? nav->topViewController() : nullptr;
    const auto& isDetail = TabRoots().isStockDetailPage;
    return top && isDetail && isDetail(*top);
}

ui::InterfaceOrientationMask kpTabBarController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientationMask::AllButUpsideDown;
}

void kpTabBarController::willRotateToInterfaceOrientation(ui::InterfaceOrientation o, double duration) {
    dismissPopMenu(false);
    if (view()->subviews().size() >= 2)
        ui::Application::sharedApplication().setStatusBarHidden(ui::isLandscape(o));
    ui::TabBarController::willRotateToInterfaceOrientation(o, duration);
}

void kpTabBarController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    ui::View* root = view();
    if (root->subviews().size() >= 2) {
        // Both sizes are those of the upright screen, so landscape swaps them: 320 by 480 becomes
        // 480 by 320. Upright with a visible 49-high bar leaves 320 by 431.
        const double W = Settings().screenWidth;
        const double H = Settings().screenHeight;
        ui::View* content = root->subviews()[0].get();
        if (ui::isLandscape(interfaceOrientation())) {
            content->setFrame({0, 0, H, W});
        } else if (tabBar().isHidden()) {
            content->setFrame({0, 0, W, H});
        } else {
            content->setFrame({0, 0, W, H - tabBar().bounds().height()});
        }
    }
    ui::TabBarController::didRotateFromInterfaceOrientation(from);
}

void kpTabBarController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    auto& app = ui::Application::sharedApplication();
    app.setStatusBarStyle(ui::StatusBarStyle::BlackTranslucent, false);
    app.setStatusBarHidden(false, false);
}

void kpTabBarController::upLoadZxg(const foundation::Notification&) {
    // A notification that comes while an upload is under way is dropped, not queued. The download
    // below follows the same rule with its own state, so one of each can run together.
    if (upload_.isUnderWay()) return;
    upload_.send(ZELRequest_UpLoad::requestWithObserver(this));
}

void kpTabBarController::downLoadZxg(const foundation::Notification&) {
    if (download_.isUnderWay()) return;
    download_.send(ZELRequest_DownLoad::requestWithObserver(this));
}

// Turns the answer to either request into one alert. Whatever is not a ZELRequest_DownLoad is
// treated as the upload, and a missing response counts as a failure.
void kpTabBarController::responds(ZELBaseRequest& request) {
    const bool download = dynamic_cast<ZELRequest_DownLoad*>(&request) != nullptr;
    const bool ok = request.response && request.response->bsucess;
    std::string message;
    if (ok && download && dynamic_cast<ZELResponse_DownLoad*>(request.response.get())) {
        // A list the phone could not keep is not told as downloaded: the
        // watch list is back as stored.
        const bool stored = SaveStockList(StockListWatch, "zxg");
        // Posted whether or not the list was stored, because the watch list in memory may have
        // changed in both cases and its screens must read it again.
        foundation::NotificationCenter::defaultCenter().post(kUpdatedNotification, this);
        message = stored ? "下载自选成功！" : StockListNotSavedText();
    } else if (ok) {
        message = download ? "下载自选成功！" : "上传自选成功！";
    } else if (!download && request.response && request.response->outcomeUnknown()) {
        // Written and never answered: the server may hold the list already.
        message = kUploadUnknownText;
    } else {
        message = download ? "下载自选失败！" : "上传自选失败！";
    }
    auto alert = ui::View::create<ui::AlertView>("温馨提示", message, nullptr, std::string("关闭"));
    alert->show();
}

void InstallTabBarServices() {
    auto& services = QuorvelServices::shared();
    services.makeTabBarController = [] { return std::make_shared<kpTabBarController>(); };
    // Looks the controller up at each call, so it follows the current one. With no controller, or
    // a negative index, it gives 0, which also keeps the cast to an unsigned type from producing a
    // huge number.
    services.lastIndexBeforeTrade = []() -> std::size_t {
        const kpTabBarController* tabs = kpTabBarController::tab();
        return tabs && tabs->lastIndexBeforeTrade() > 0 ? std::size_t(tabs->lastIndexBeforeTrade()) : 0;
    };
}

// ---- Pop-up menu lists

std::vector<std::shared_ptr<kpbaseTabItem>> tabItemsFromArrays(const std::vector<std::string>& imagePrefixes,
                                                               const std::vector<std::string>& titles) {
    std::vector<std::shared_ptr<kpbaseTabItem>> items;
    // Pairs pictures and titles by position and stops at the shorter list, so five titles with
    // four prefixes give four items.
    for (std::size_t i = 0; i < titles.size() && i < imagePrefixes.size(); ++i) {
        auto item = kpViewTabItem::initWithImageNamePrefix(imagePrefixes[i]);
        item->setTitle(titles[i]);
        items.push_back(std::move(item));
    }
    return items;
}

// Types 1 and 2 have their own lists, and any other number gets the settings list. The titles
// double as lookup keys in TabIndexForMenuTitle, so a title must be changed in both places.
std::vector<std::shared_ptr<kpbaseTabItem>> tabItemsForMenuType(std::int32_t type) {
    if (type == 1) {
        return tabItemsFromArrays({"tab_zxg", "tab_info", "1_zuanshi", "tab_trade"},
                                  {"我的自选", "综合排名", "客户服务", "委托交易"});
    }
    if (type == 2) {
        return tabItemsFromArrays({"pop_bkfx", "pop_cyjj", "pop_qqqh", "icon_nearby"},
                                  {"板块分析", "基金超市", "全球市场", "身边澄屿"});
    }
    return tabItemsFromArrays({"pop_cssz", "pop_bbxx", "pop_zcxx", "pop_lltj", "pop_bz"},
                              {"参数设置", "版本信息", "注册信息", "流量统计", "帮助"});
}

std::int32_t TabIndexForMenuTitle(const std::string& title) {
    static const std::pair<const char*, std::int32_t> kTitles[] = {
        {"板块分析", 5}, {"基金超市", 6},  {"全球市场", 7},  {"身边澄屿", 8},
        {"参数设置", 9}, {"版本信息", 10}, {"注册信息", 11}, {"流量统计", 12},
    };
    // Needs an exact match. "帮助" is in the menu but not in this table, so it gives -1 and selects
    // no tab.
    for (const auto& [t, index] : kTitles)
        if (title == t) return index;
    return -1;
}

// Does nothing when there is no controller or the title has no tab.
void selectTabForMenuTitle(const kpbaseTabItem& item) {
    kpTabBarController* tabs = kpTabBarController::tab();
    const std::int32_t index = tabs ? tabs->indexForMenuTitle(item.title) : -1;
    if (tabs && index >= 0) tabs->setSelectedIndex(std::size_t(index));
}
