/*
 * Gives the news screens their shared life cycle, alerts and title bar parts. loadView installs a
 * root view that passes layout back to the screen; viewWillAppear connects the two and asks for a
 * layout, and viewWillDisappear disconnects them. The root view and the alerts are given the
 * screen as a plain pointer, so the destructor withdraws it from those still alive.
 */
#include "news/KTUIBaseNewsController.h"

#include "foundation/NotificationCenter.h"
#include "gfx/Image.h"
#include "quote/ZELManager.h"
#include "shell/DrawingFunctions.h"
#include "shell/QuorvelServices.h"
#include "shell/kpSettingController.h"
#include "shell/kpTabBarController.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

#include <algorithm>

KTUIBaseNewsController::KTUIBaseNewsController() = default;

KTUIBaseNewsController::~KTUIBaseNewsController() {
    ZELManager::sharedZELManager().removeObserver(this);
    if (auto* root = delegatingView()) root->setDelegate(nullptr);
    // An alert can outlive the screen and must not call it then; one that has since been given
    // another delegate is left alone.
    for (const auto& weak : alerts_)
        if (auto alert = weak.lock(); alert && alert->delegate() == this) alert->setDelegate(nullptr);
}

void KTUIBaseNewsController::showOwnAlert(const std::shared_ptr<ui::AlertView>& alert) {
    // The screen holds its alerts weakly, so entries of alerts already gone are dropped here and
    // the list doesn't grow with each one shown.
    alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(), [](const auto& w) { return w.expired(); }),
                  alerts_.end());
    alerts_.push_back(alert);
    alert->show();
}

void KTUIBaseNewsController::deselectTappedRow(bool animated) {
    auto* table = tableView();
    if (auto row = table ? table->indexPathForSelectedRow() : std::nullopt)
        table->deselectRowAtIndexPath(*row, animated);
}

DelegatingView* KTUIBaseNewsController::delegatingView() const {
    // Asking isViewLoaded first lets this be called before loadView and in the destructor: without
    // a view the answer is null, as it is for a root of another type.
    return isViewLoaded() ? dynamic_cast<DelegatingView*>(const_cast<KTUIBaseNewsController*>(this)->view())
                          : nullptr;
}

void KTUIBaseNewsController::loadView() {
    // The base runs first because setView below replaces the root. A subclass adds its views after
    // calling this, or they would not be in the new root.
    ui::TableController::loadView();
    auto root = ui::View::create<DelegatingView>(ui::Screen::mainScreen().applicationFrame());
    root->setDelegate(this);
    root->setBackgroundColor(gfx::Color::clear());
    setView(root);
}

void KTUIBaseNewsController::viewWillAppear(bool animated) {
    ui::TableController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->navigationBar().setTintColor(gfx::Color::black());
    if (auto* root = delegatingView()) {
        // viewWillDisappear cleared the delegate, so it is set again before the layout; otherwise
        // this pass would not reach layoutSubviewsForView.
        root->setDelegate(this);
        root->setNeedsLayout();
        root->layoutIfNeeded();
    }
}

void KTUIBaseNewsController::viewWillDisappear(bool animated) {
    if (auto* root = delegatingView()) root->setDelegate(nullptr);
    // This drops the notifications the screen observes, so a subclass that needs one must add it
    // again at each appearance.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    ui::TableController::viewWillDisappear(animated);
}

std::shared_ptr<ui::AlertView> KTUIBaseNewsController::showAlert(const std::string& title,
                                                                 const std::string& message,
                                                                 std::int32_t btnType) {
    std::shared_ptr<ui::AlertView> alert;
    if (btnType == 4) {
        alert = std::make_shared<ui::AlertView>(title, message, this, "关闭");
    } else if (btnType == 8) {
        alert = std::make_shared<ui::AlertView>(title, message, this, "确定");
        alert->addButtonWithTitle("返回");
    } else {
        return nullptr;
    }
    showOwnAlert(alert);
    return alert;
}

// The type of the third argument picks the overload: 8 gives the two-button alert, while 8.0 comes
// here and gives the one with "关闭" alone.
std::shared_ptr<ui::AlertView> KTUIBaseNewsController::showAlert(const std::string& title,
                                                                 const std::string& message, double) {
    return showAlert(title, message, 4);
}

void KTUIBaseNewsController::backButtonTouched() {
    auto* nav = navigationController();
    // With two screens on the stack the top one goes; with one, or with no navigation controller,
    // the tab itself is left instead.
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // At the tab's root: back to the first tab, which slides in from the left.
    auto* tabs = kpTabBarController::tab();
    if (!tabs) return;
    ui::Animation::transitionWithView(tabs->view(), kRootBackDuration,
                                      ui::AnimationOptions::TransitionPushFromLeft |
                                          ui::AnimationOptions::CurveLinear,
                                      [tabs] { tabs->setSelectedIndex(0); });
}

void KTUIBaseNewsController::doSearch() {
    auto& services = QuorvelServices::shared();
    if (services.presentSearch) services.presentSearch(*this);
}

void KTUIBaseNewsController::doSystem() {
    // On a settings screen this does nothing, so a second one isn't stacked on it.
    if (dynamic_cast<kpSettingController*>(static_cast<ui::ViewController*>(this))) return;
    if (auto* nav = navigationController()) nav->pushViewController(std::make_shared<kpSettingController>(), true);
}

void KTUIBaseNewsController::packageReceived(ZELBaseRequest&) {
    if (waitLabel_ && waitLabel_->isShow()) waitLabel_->Hide();
}

std::shared_ptr<ui::ImageView> KTUIBaseNewsController::makeTitleBar() {
    auto bar = ui::View::create<ui::ImageView>();
    bar->setImageNamed("title_bg.png");
    bar->setUserInteractionEnabled(true);
    return bar;
}

std::shared_ptr<ui::Button> KTUIBaseNewsController::makeBackButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
    auto image = gfx::Image::named("backbutton.png");
    button->setBackgroundImage(image, ui::ControlState::Normal);
    // Without the picture the button still gets an area of 50 by 30, which leaves room for its
    // title and for taps.
    const gfx::Size size = image ? image->size() : gfx::Size{50, 30};
    button->setFrame({5, 7, size.width, size.height});
    button->setTitle(std::string("返回"), ui::ControlState::Normal);
    button->addTarget(this, &KTUIBaseNewsController::backButtonTouched, ui::ControlEvents::TouchUpInside);
    return button;
}

// Frame and target are left to the caller, so this can be static; makeBackButton needs the screen
// for its target.
std::shared_ptr<ui::Button> KTUIBaseNewsController::makeImageButton(const char* name) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto image = gfx::Image::named(name);
    if (image) image = image->stretchable(0, 0);
    button->setImage(image, ui::ControlState::Normal);
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

std::shared_ptr<ui::Button> KTUIBaseNewsController::makeSwitchButton() {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto image = gfx::Image::named("blackbutton.png");
    if (image) image = image->stretchable(8, 0);
    button->setBackgroundImage(image, ui::ControlState::Normal);
    button->setTitle(std::string("切换"), ui::ControlState::Normal);
    if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
    return button;
}
