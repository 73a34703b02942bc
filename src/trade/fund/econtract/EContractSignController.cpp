/*
 * Builds the list of due steps from a fund record and runs them one at a time in a single view.
 * loadView calls initStatus, which fills steps_, then showViews, which shows the entry at
 * showIndex_. Each step reports back through processComplete, which advances the index or ends the
 * wizard. Completion and closing both go through finish, which leaves the navigation stack and
 * informs the delegate. Requests of the steps share one waiting overlay, counted in pending_.
 */
#include "trade/fund/econtract/EContractSignController.h"

#include "foundation/Timer.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/fund/econtract/EContractProcessOpenAccountView.h"
#include "trade/fund/econtract/EContractProcessPromiseView.h"
#include "trade/fund/econtract/EContractProcessRiskView.h"
#include "trade/fund/econtract/EContractProcessSignView.h"
#include "trade/fund/econtract/EContractProcessTipView.h"
#include "ui/Animation.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

constexpr const char* kWizardTitle = "签署向导";

// Keeps a missing key apart from an empty value, a difference the risk and account steps depend
// on; value() below merges the two into an empty string.
std::optional<std::string> find(const EContractSignController::Record& record, const char* key) {
    const auto at = record.find(key);
    if (at == record.end()) return std::nullopt;
    return at->second;
}

} // namespace

EContractSignController::EContractSignController() = default;

EContractSignController::EContractSignController(Record record) : record_(std::move(record)) {}

EContractSignController::~EContractSignController() {
    // Timer, overlay and step views are shared objects that call back through raw pointers, so
    // each is disconnected here in case something else still holds it.
    if (waitTimer_) waitTimer_->invalidate();
    if (hud_) hud_->setDelegate(nullptr);
    for (auto& step : steps_) step.view->setDelegate(nullptr);
}

std::string EContractSignController::value(const char* key) const { return find(record_, key).value_or(""); }

void EContractSignController::loadView() {
    kpBaseController::loadView();
    view()->setBackgroundColor(gfx::Color::black());
    titleLabel_ = ui::View::create<ui::Label>(gfx::Rect{0, 0, 320, 44});
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setFont(gfx::Font::boldSystem(18));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    navigationItem().setTitleView(titleLabel_);
    setTitle(kWizardTitle);
    navigationItem().setHidesBackButton(true);
    // The order matters: showViews counts and titles the steps that initStatus has collected.
    initStatus();
    showViews();
}

void EContractSignController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::create(
        "关闭", ui::BarButtonItemStyle::Plain, this, [this](ui::BarButtonItem*) { clickClose(); }));
}

void EContractSignController::setTitle(std::string title) {
    // The label is null until loadView has created it; the base class gets the title either way.
    if (titleLabel_) titleLabel_->setText(title);
    kpBaseController::setTitle(std::move(title));
}

void EContractSignController::layoutSubviewsForView(DelegatingView& root) {
    kpBaseController::layoutSubviewsForView(root);
    // Only the visible step is resized; the others get their frame when showCurrentView reaches
    // them.
    if (selectedView_) selectedView_->setFrame(root.bounds());
}

bool EContractSignController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const {
    return o == ui::InterfaceOrientation::Portrait;
}

std::string EContractSignController::getChineseStepString(int number) {
    static const char* kOrdinals[] = {"第一步", "第二步", "第三步", "第四步", "第五步"};
    return number >= 1 && number <= 5 ? kOrdinals[number - 1] : "";
}

// A record with riskexam "1", dzhetype "1" and iskh "1" gives three steps: 第一步：风险承受能力测评,
// 第二步：签署电子签名约定书 and 第三步：签署电子合同.
void EContractSignController::initStatus() {
    for (auto& step : steps_) step.view->setDelegate(nullptr);
    steps_.clear();
    auto add = [this](const char* name, std::shared_ptr<EContractProcessBaseView> view) {
        view->setDelegate(this);
        // The ordinal comes from the steps added so far, so skipped steps leave no gap in the
        // numbering. At most four are added, within the five ordinals available.
        steps_.push_back({getChineseStepString(int(steps_.size()) + 1) + "：" + name, std::move(view)});
    };
    // Without riskexam there is no risk step at all. Any value but "0" asks for the test; with "0"
    // the confirmation is due unless riskinvest is also "0", so a missing riskinvest counts as
    // due.
    if (const auto riskexam = find(record_, "riskexam")) {
        const auto riskinvest = find(record_, "riskinvest");
        std::shared_ptr<EContractProcessRiskView> risk;
        if (*riskexam != "0") {
            risk = std::make_shared<EContractProcessRiskView>(gfx::Rect{}, EContractProcessRiskView::kTypeRiskTest);
            add("风险承受能力测评", risk);
        } else if (!riskinvest || *riskinvest != "0") {
            risk = std::make_shared<EContractProcessRiskView>(gfx::Rect{}, EContractProcessRiskView::kTypeConfirmation);
            add("签署客户投资确认书", risk);
        }
        if (risk) {
            risk->ofcode = value("ofcode");
            risk->ofname = value("ofname");
            risk->tacode = value("tacode");
        }
    }
    if (value("dzhetype") == "1") add("签署电子签名约定书", std::make_shared<EContractProcessPromiseView>(gfx::Rect{}));
    // An exact "0" is needed here, so a record without the key gets no account step. The two
    // company fields are passed as optionals, which lets the view tell missing from empty.
    if (value("iskh") == "0")
        add("基金账户开户",
            std::make_shared<EContractProcessOpenAccountView>(gfx::Rect{}, find(record_, "tacode"), find(record_, "taname")));
    // Added without a condition, so steps_ is never empty after this method and signing comes
    // last.
    add("签署电子合同", std::make_shared<EContractProcessSignView>(gfx::Rect{}, value("ofcode")));
    showIndex_ = 0;
}

void EContractSignController::showViews() {
    // The titles are collected before the list page goes in at the front, so it does not list
    // itself. Two due steps make three entries, while a single step is shown directly.
    if (steps_.size() > 1) {
        std::vector<std::string> titles;
        for (const auto& step : steps_) titles.push_back(step.title);
        auto tip = std::make_shared<EContractProcessTipView>(view()->bounds(), std::move(titles));
        tip->setDelegate(this);
        steps_.insert(steps_.begin(), Step{kWizardTitle, tip});
    }
    showCurrentView();
}

void EContractSignController::showCurrentView() {
    if (showIndex_ >= steps_.size()) return;
    const Step& step = steps_[showIndex_];
    // Checked before the current view is removed, so the previous page stays visible behind the
    // alert. Closing the alert reaches clickedButtonAtIndex, which closes the wizard.
    if (dynamic_cast<EContractProcessOpenAccountView*>(step.view.get()) &&
        TradeDataBase::sharedInstance().singleflag() == "1") {
        auto alert = TradeAlerts::showAlert(TradeAlerts::kTipTitle,
                                            "不支持机构帐户自助开户，请咨询开户营业部办理机构户基金帐户开户。", this,
                                            {TradeAlerts::kCloseButton});
        alert->setTag(kRefusedAccountTag);
        return;
    }
    if (selectedView_) selectedView_->removeFromSuperview();
    selectedView_ = nullptr;
    setTitle(step.title);
    selectedView_ = step.view;
    selectedView_->setFrame(view()->bounds());
    view()->addSubview(selectedView_);
    // The step was just added on top, so an overlay still showing has to be raised above it.
    if (hud_) view()->bringSubviewToFront(hud_.get());
    // Called last because steps build their controls from bounds(), which must already hold the
    // final frame.
    selectedView_->prepareSomething();
}

void EContractSignController::processComplete() {
    // With three entries, the calls at index 0 and 1 show the next page; the one at index 2 makes
    // it 3 and finishes.
    ++showIndex_;
    if (showIndex_ < steps_.size()) return showCurrentView();
    finish(true, false);
}

void EContractSignController::clickClose() { dissmissSelf(); }

void EContractSignController::dissmissSelf() { finish(false, true); }

void EContractSignController::finish(bool completed, bool closing) {
    // Set before anything else happens, so a second tap on close or a completion during the slide
    // neither leaves twice nor calls the delegate twice.
    if (finished_) return;
    finished_ = true;
    hideHud();
    // Holds the wizard until this method returns, since the delegate call at the end still uses
    // its members.
    auto keep = shared_from_this(); // the navigation stack lets go of the wizard here
    if (auto* nav = navigationController()) {
        auto leave = [this, nav, closing] {
            // The navigation bar is brought back only when closing; after completion its state is
            // left as it is.
            if (closing) nav->setNavigationBarHidden(false);
            if (nav->topViewController() == this) {
                // Not animated, because when closing the surrounding transition already supplies
                // the movement.
                nav->popViewControllerAnimated(false);
            } else { // a screen above it (the lock screen) stays
                auto stack = nav->viewControllers();
                std::erase_if(stack, [this](const auto& controller) { return controller.get() == this; });
                nav->setViewControllers(std::move(stack), false);
            }
        };
        // Closed by the customer, the wizard drops away to the bottom.
        if (closing)
            ui::Animation::transitionWithView(nav->view(), kSlideDuration,
                                              ui::AnimationOptions::TransitionPushFromBottom |
                                                  ui::AnimationOptions::CurveEaseInOut,
                                              leave);
        else
            leave();
    }
    // Also reached without a navigation controller. The flag is true only when the last step
    // completed, and false for any kind of closing.
    if (delegate_) delegate_->EContractProcessComplete(completed);
}

void EContractSignController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    // The alert has a single button, index 0; the tag keeps other alerts from closing the wizard.
    if (alert.tag() == kRefusedAccountTag && buttonIndex == 0) dissmissSelf();
}

// ---- Waiting overlay ------------------------------------------------------------------

void EContractSignController::showWaitingHud() {
    // Counts running requests: two starts make 2, the first end leaves 1 and the overlay stays,
    // the second end hides it.
    ++pending_;
    if (!hud_) {
        hud_ = std::make_shared<ui::ProgressHUD>(*view());
        hud_->setLabelText("");
        hud_->setDetailsLabelText("请稍候...");
        hud_->setDelegate(this);
        view()->addSubview(hud_);
        hud_->show(true);
    }
    // Also needed for an overlay that already exists, as views may have been added above it since.
    view()->bringSubviewToFront(hud_.get());
    // Every start waits 60 s again; the last end hides the overlay sooner.
    if (waitTimer_) waitTimer_->invalidate();
    // A one-shot timer, replaced on each start; when it fires, hideHud drops the count to 0
    // whatever is still running.
    waitTimer_ = foundation::Timer::scheduled(kWaitSeconds, false, [this](foundation::Timer&) { hideHud(); });
}

void EContractSignController::hudWasHidden() {
    // A request can end after the timeout has already set the count to 0; the check keeps it from
    // going negative and upsetting the next start.
    if (pending_ > 0) --pending_;
    if (pending_ == 0) hideHud();
}

// The overlay's own notice is ignored: the count follows requests, which report through the
// overload without an argument.
void EContractSignController::hudWasHidden(ui::ProgressHUD&) {}

// Works in any state, including with no overlay or timer, which lets finish, the timer and the
// last request's end all call it.
void EContractSignController::hideHud() {
    pending_ = 0;
    if (waitTimer_) waitTimer_->invalidate();
    waitTimer_ = nullptr;
    if (!hud_) return;
    // The delegate is cleared first so that hiding the overlay sends no notice back to the
    // controller.
    hud_->setDelegate(nullptr);
    hud_->hide(false);
    hud_->removeFromSuperview();
    hud_ = nullptr;
}
