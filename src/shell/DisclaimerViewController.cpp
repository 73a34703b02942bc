/*
 * Fetches the disclaimer text over the network, shows it with an accept and an exit button, and
 * stores the acceptance. A connected notification starts the request, which ends in a usable text,
 * an error or a time-out. A usable text builds the page; the other outcomes go to the failure
 * alert, and retry starts again from the connection. The delayed call, the notification observers
 * and the request are all registered under this object, so they have to be withdrawn before it
 * goes away.
 */
#include "shell/DisclaimerViewController.h"

#include "foundation/DelayedCall.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "gfx/Image.h"
#include "kit/ZELNetwork.h"
#include "shell/DrawingFunctions.h"
#include "shell/QuorvelServices.h"
#include "shell/ShellFunctions.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace {
// Names the delayed call when it is scheduled, counted and cancelled; all three must use the same
// name or the wait would outlive its answer.
constexpr const char* kAnswerAction = "disclaimerTimedOut";
} // namespace

DisclaimerViewController::DisclaimerViewController() = default;

// The delayed call and the observers capture this object's raw pointer, so both are dropped here,
// along with any request still naming it as observer.
DisclaimerViewController::~DisclaimerViewController() {
    foundation::cancelPreviousPerformRequests(this);
    stopObservingNetwork();
    if (ZELNetwork::hasNetwork()) ZELNetwork::network().cancelRequestWithObserver(this);
}

// The stored flag means accepted, so the answer is its inverse.
bool DisclaimerViewController::needShowDisclaimer() {
    return !foundation::UserDefaults::standard().boolForKey(kShowSignKey);
}

void DisclaimerViewController::setDisclaimer(bool accepted) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(kShowSignKey, accepted);
    defaults.synchronize();
}

void DisclaimerViewController::loadView() {
    kpBaseController::loadView();
    // Takes the root view's size as it is now; layoutSubviewsForView fits it again on later
    // layouts.
    bgView_ = std::make_shared<ui::View>(view()->bounds());
    bgView_->setBackgroundColor(gfx::Color::black());
    view()->addSubview(bgView_);
}

void DisclaimerViewController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, ZELNetworkDidConnectedNotification, nullptr,
                       [this](const foundation::Notification&) { connected(); });
    center.addObserver(this, ZELNetworkUnabelToReachNetwork, nullptr,
                       [this](const foundation::Notification&) { unReach(); });
}

void DisclaimerViewController::stopObservingNetwork() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserver(this, ZELNetworkDidConnectedNotification);
    center.removeObserver(this, ZELNetworkUnabelToReachNetwork);
}

void DisclaimerViewController::viewDidUnload() {
    stopObservingNetwork();
    if (ZELNetwork::hasNetwork()) ZELNetwork::network().cancelRequestWithObserver(this);
    kpBaseController::viewDidUnload();
}

void DisclaimerViewController::layoutSubviewsForView(DelegatingView& view) {
    // A layout may come before loadView has made the background.
    if (!bgView_) return;
    bgView_->setFrame(view.bounds());
    bgView_->setBackgroundColor(gfx::Color::black());
    // The start picture is only for the portrait wait: once the text is held, a new layout leaves
    // the background black behind it. Without the image file it is black as well.
    if (ui::isPortrait(interfaceOrientation()) && !disclaimerData_) {
        if (auto picture = gfx::Image::named("Default.png")) bgView_->setBackgroundPattern(picture);
    }
}

void DisclaimerViewController::connected() {
    requestByIdentify(std::string(kRequestKey));
}

void DisclaimerViewController::unReach() {
    showExitAlert("您的网络不可用，请您检查后重新登录！");
}

void DisclaimerViewController::requestByIdentify(const std::optional<std::string>& identifier) {
    if (!identifier) return;
    ZELNetwork::network().sendRequestWithObserver(this, *identifier, 3);
    // A connection made again while the text is awaited asks again within
    // the same wait: a server that keeps failing still ends in words.
    if (foundation::pendingPerformRequests(this, kAnswerAction) == 0)
        foundation::performAfterDelay(this, kAnswerAction, kAnswerSeconds, [this] { answerTimedOut(); });
}

void DisclaimerViewController::answerTimedOut() {
    // A server that took the connection and never answered: the time-out's
    // own error, shown as any transport error is.
    ZELNetwork::network().cancelRequestWithObserver(this);
    showExitAlert(std::string(ZELErrorTextTimeout) + "［" + std::to_string(ZELErrorCodeTimeout) + "］");
}

// Supplies the request text for the identifier that requestByIdentify sends; any other identifier
// has none.
std::optional<std::string>
DisclaimerViewController::requestStringForIndentifier(const std::string& identifier) {
    if (identifier == kRequestKey) return std::string(kRequestText);
    return std::nullopt;
}

bool DisclaimerViewController::respondWithRecordSet(const RecordSets& recordSets,
                                                    const std::string& identifier) {
    // An answer to some other request must not end the wait for the disclaimer.
    if (identifier != kRequestKey) return true;
    foundation::cancelPreviousPerformRequests(this, kAnswerAction);
    // Null stands for a missing list, an empty list or an empty first entry, so the checks below
    // test the pointer before using it.
    ZELTCRS* first = recordSets && !recordSets->empty() ? recordSets->front().get() : nullptr;
    if (first && first->isError()) {
        showExitAlert(first->getError());
        return true;
    }
    // No set, no text field, no row, or a text cut to nothing: there is no
    // disclaimer to accept.
    if (!first || first->fieldsIndexWithName("content") < 0 || first->rowsAffected() <= 0) {
        showExitAlert(kUnreadableText);
        return true;
    }
    // Moves to the first row before the field is read.
    first->fetchFirst();
    std::string text = first->toStringWithFieldName("content");
    // Trimming serves only this test; the text is kept and shown with its own spacing.
    if (foundation::text::trim(text).empty()) {
        showExitAlert(kUnreadableText);
        return true;
    }
    // Must be set before makeDisclaimerView, which returns at once without it.
    disclaimerData_ = std::move(text);
    // An offer of a failure that mended itself (the line came back by
    // itself) would stand over 我接受, and its 退出 would quit for nothing.
    failure_.withdraw();
    makeDisclaimerView();
    return true;
}

// Ends the wait as an answer does, so the time-out cannot add a second alert. The code follows the
// message in brackets: "failed" with code 5 reads "failed［5］".
void DisclaimerViewController::respondWithError(const ZELError& error, const std::string& identifier) {
    if (identifier != kRequestKey) return;
    foundation::cancelPreviousPerformRequests(this, kAnswerAction);
    showExitAlert(error.message + "［" + std::to_string(error.code) + "］");
}

void DisclaimerViewController::showExitAlert(const std::string& message) {
    failure_.show("错误提示", message);
}

void DisclaimerViewController::retry() {
    // Down: the connected report asks for the text.
    if (ReconnectNetworkForStartup()) connected();
}

// Clears the background's children first, so a text that arrives twice replaces the page instead
// of stacking a second one. The frames are computed once from the current bounds: at 320 by 480
// the text runs from y 40 to 420 and the buttons from 430 to 470.
void DisclaimerViewController::makeDisclaimerView() {
    if (!disclaimerData_ || !bgView_) return;
    bgView_->removeAllSubviews();
    bgView_->setBackgroundPattern(nullptr);
    bgView_->setBackgroundColor(gfx::Color::black());
    const double w = bgView_->bounds().size.width;
    const double h = bgView_->bounds().size.height;

    auto title = std::make_shared<ui::Label>(gfx::Rect{10, 0, w - 20, 40});
    title->setText("免责条款");
    title->setFont(gfx::Font::boldSystem(20));
    title->setTextColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(gfx::Color::clear());
    bgView_->addSubview(title);

    auto text = std::make_shared<ui::TextView>(gfx::Rect{10, 40, w - 20, h - 100});
    text->setText(*disclaimerData_);
    text->setFont(gfx::Font::system(18));
    text->setTextColor(gfx::Color::whiteColor());
    text->setBackgroundColor(gfx::Color::clear());
    text->layer().setCornerRadius(6);
    text->layer().setBorderWidth(2);
    text->layer().setBorderColor(gfx::Color::white(0.6));
    text->setEditable(false);
    bgView_->addSubview(text);

    // Both buttons differ only in title, x and action. At width 320 they span 20 to 140 and 180 to
    // 300, mirrored about the middle. A missing image or font leaves the button usable with its
    // title.
    auto makeButton = [&](const char* label, double x, void (DisclaimerViewController::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({x, h - 50, 120, 40});
        if (auto image = gfx::Image::named("bluebutton.png"))
            button->setBackgroundImage(image, ui::ControlState::Normal);
        button->setTitle(std::string(label), ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        if (auto font = FontForType(2)) button->titleLabel().setFont(*font);
        button->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        bgView_->addSubview(button);
    };
    makeButton("我接受", w / 2 - 140, &DisclaimerViewController::clickAccept);
    makeButton("退出应用", w / 2 + 20, &DisclaimerViewController::clickExit);
}

void DisclaimerViewController::clickAccept() {
    // Stored before the delegate is told, so needShowDisclaimer already answers false when
    // acceptDisclaimer runs.
    setDisclaimer(true);
    if (delegate_) delegate_->acceptDisclaimer();
}

// Stores nothing, so leaving does not count as accepting and needShowDisclaimer keeps its answer.
void DisclaimerViewController::clickExit() {
    if (delegate_) delegate_->exitDisclaimer();
}
