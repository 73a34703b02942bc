/*
 * Gives trade pages their shared behaviour: alerts and sheets, lifting views clear of the
 * keyboard, control styling, and sending requests. Panels are tracked by weak pointers, so the
 * page neither keeps them alive nor leaves them pointing at it once it is destroyed. A submit
 * disables its button, goes through the requester, and gives the button back on failure. When an
 * earlier submit's outcome is in doubt, the new one is held while the page asks the customer, and
 * clickedButtonAtIndex then sends or drops it.
 */
#include "trade/framework/SMTradeBaseView.h"

#include <algorithm>
#include <utility>

#include "foundation/Date.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/Utility.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Label.h"

namespace {

// One slot for all pages, so cancelActionSheet on one page can close a sheet another opened. Being
// weak, it does not keep a closed sheet alive.
std::weak_ptr<ui::ActionSheet>& sharedSheet() {
    static std::weak_ptr<ui::ActionSheet> sheet;
    return sheet;
}

// The keyboard's lift and drop: the view's top to y in 0.2 s.
void moveTop(ui::View& view, double y) {
    ui::Animation::beginAnimations("ResizeForKeyboard");
    ui::Animation::setAnimationDuration(0.2);
    const gfx::Rect f = view.frame();
    view.setFrame({f.x(), y, f.width(), f.height()});
    ui::Animation::commitAnimations();
}

// Lets go of a panel the page is delegate of, and of the lists inside it.
void releasePanel(ui::ModalButtonPanel& panel, const ui::AlertViewDelegate* alertDelegate,
                  const ui::ActionSheetDelegate* sheetDelegate, const MenuListViewDelegate* listDelegate) {
    // The delegate is compared first, so a panel since handed to another owner keeps its new
    // delegate.
    if (auto* alert = dynamic_cast<ui::AlertView*>(&panel); alert && alert->delegate() == alertDelegate)
        alert->setDelegate(nullptr);
    if (auto* sheet = dynamic_cast<ui::ActionSheet*>(&panel); sheet && sheet->delegate() == sheetDelegate)
        sheet->setDelegate(nullptr);
    for (const auto& sub : panel.subviews())
        if (auto* list = dynamic_cast<MenuListView*>(sub.get()); list && list->m_delegate() == listDelegate)
            list->setM_delegate(nullptr);
}

} // namespace

SMTradeBaseView::SMTradeBaseView(const gfx::Rect& frame) : ui::View(frame) {
    Utility::setLayer(*this, gfx::Color::black(), 6);
}

SMTradeBaseView::~SMTradeBaseView() {
    // Requests still under way are withdrawn; the shared waiting indicator
    // stops counting them (the network calls no stop for them).
    if (requests_) requests_->cancelAllAndStop();
    // Callbacks given to the requester capture this page, so it goes before the members they use
    // are taken apart.
    requests_.reset();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    // The scheduled drop captures this page too and must not fire after it.
    foundation::RunLoop::main().cancel(dropTimer_);
    for (const auto& weak : panels_) {
        auto panel = weak.lock();
        if (!panel) continue;
        // Links are cut before the dismissal below, so that a closing panel cannot call into a
        // page that is half destroyed.
        releasePanel(*panel, this, this, this);
        // A sheet of a page that is gone has nothing to report to, and its
        // question about an earlier submit holds nothing any more.
        const bool isSheet = panel.get() == alertSheet_.lock().get() ||
                             (dynamic_cast<ui::ActionSheet*>(panel.get()) != nullptr) ||
                             panel.get() == resubmitAlert_.lock().get();
        // Ordinary alerts stay on screen for the customer to read, now without a delegate.
        if (isSheet && panel->isVisible()) panel->dismissWithClickedButtonIndex(1, false);
    }
    superViewDelegate_ = nullptr;
}

// ---- Hooks -----------------------------------------------------------------------

void SMTradeBaseView::errorAction(std::int16_t, const std::string& message) {
    // The code is not shown; a subclass that needs to act on it overrides this.
    showAlertWithButton(TradeAlerts::kTipTitle, message, kAlertTypeClose);
}

void SMTradeBaseView::netError(const std::string& message) {
    showAlertWithButton(TradeAlerts::kTipTitle, message, kAlertTypeClose);
}

// ---- Alerts ----------------------------------------------------------------------

void SMTradeBaseView::keep(const std::shared_ptr<ui::AlertView>& alert) {
    // baseAlert_ follows the newest alert, while panels_ remembers the earlier ones still alive
    // for the destructor. Purging after each addition keeps the list from growing, and it also
    // throws out a null alert, whose weak pointer counts as expired at once.
    baseAlert_ = alert;
    panels_.push_back(alert);
    std::erase_if(panels_, [](const auto& weak) { return weak.expired(); });
}

// Any type other than close and confirm ignores the title and message and brings back the last
// alert, if it still exists and is not on screen.
void SMTradeBaseView::showAlertWithButton(const std::string& title, const std::string& message, int type) {
    if (type == kAlertTypeClose) {
        keep(TradeAlerts::showAlert(title, message, this, {TradeAlerts::kCloseButton}));
    } else if (type == kAlertTypeConfirm) {
        keep(TradeAlerts::showAlert(title, message, this, {"确定", TradeAlerts::kBackButton}));
    } else if (auto held = baseAlert_.lock(); held && !held->isVisible()) {
        held->show();
    }
}

void SMTradeBaseView::showAlertMsg(const std::string& title, const std::string& message, float) {
    showAlertWithButton(title, message, kAlertTypeClose);
}

void SMTradeBaseView::showAlertMsg(const std::string& title, const std::string& message,
                                   const std::string& onlyButton) {
    // An empty label means the standard close button; tellAnswer and showOutcomeUnknown rely on
    // this by passing an empty string.
    if (onlyButton.empty()) {
        showAlertWithButton(title, message, kAlertTypeClose);
        return;
    }
    keep(TradeAlerts::showAlert(title, message, this, {onlyButton}));
}

void SMTradeBaseView::showConfirmAlert(const std::string& title, const std::string& message,
                                       const std::string& confirm, gfx::Color confirmColor) {
    // Kept so that confirmedNote can later record with the submit the very lines the customer
    // agreed to.
    confirmation_ = message;
    keep(TradeAlerts::showConfirm(title, message, this, confirm, confirmColor));
}

void SMTradeBaseView::showAlertWithList(const std::string& title, const std::string& message,
                                        const std::vector<std::string>& buttons) {
    keep(TradeAlerts::showAlert(title, message, this, buttons));
}

void SMTradeBaseView::performDismiss() {
    // Reaches only the alert last passed to keep. The resubmit question is not kept that way, so
    // this cannot close it in place of an answer.
    if (auto alert = baseAlert_.lock()) alert->dismissWithClickedButtonIndex(0, false);
}

// ---- Sheets ----------------------------------------------------------------------

void SMTradeBaseView::showSheetView(const std::shared_ptr<ui::View>& content) {
    auto sheet = TradeAlerts::showHostingAlert(TradeAlerts::kSheetTitle, content, this);
    // Only the newest sheet can be reached through alertSheet_; an earlier one stays in panels_
    // for the destructor to release.
    alertSheet_ = sheet;
    panels_.push_back(sheet);
}

void SMTradeBaseView::dismissSheetView() {
    auto sheet = alertSheet_.lock();
    // Forgotten before it is dismissed, so that anything run by the dismissal can open a new sheet
    // without having its pointer cleared afterwards.
    alertSheet_.reset();
    if (sheet) sheet->dismissWithClickedButtonIndex(1, true);
}

void SMTradeBaseView::setActionSheetBounds(const gfx::Rect& bounds) {
    if (auto sheet = alertSheet_.lock()) sheet->setBounds(bounds);
}

void SMTradeBaseView::showListSheet(int tag, const std::string& title, RowTexts items,
                                    std::function<void(int row)> onChoice, int selected) {
    constexpr double kWidth = 280;
    constexpr double kMaxHeight = 320;
    // Title bar plus 44 for each row, capped at 320, with an empty list given the room of one row.
    // Three rows take 132 below the bar; eight would need 352 and are held to the cap. The size is
    // read here because the next statement moves the items away.
    const double height = std::min(kMaxHeight, MenuListView::kTitleBarHeight +
                                                   44.0 * double(std::max<std::size_t>(items.size(), 1)));
    auto list = std::make_shared<MenuListView>(gfx::Rect{0, 0, kWidth, height}, std::move(items), title);
    list->setM_delegate(this);
    list->selectMenuIndex(selected);
    // There is one slot for the choice, so opening a second list replaces the first one's handler.
    listHandler_ = std::move(onChoice);
    showSheetView(list);
    if (auto* sheet = alertSheet()) sheet->setTag(tag);
}

void SMTradeBaseView::menuSelected(int index) {
    // Taken out before anything else runs, because the handler may itself open another list and
    // store a new one. The explicit null is needed, as a moved-from std::function has no specified
    // content.
    auto handler = std::move(listHandler_);
    listHandler_ = nullptr;
    dismissSheetView();
    // A negative index closes the sheet without reporting a choice.
    if (handler && index >= 0) handler(index);
}

void SMTradeBaseView::showActionSheet(const std::shared_ptr<ui::View>& content, ui::View* host) {
    // Without a host the sheet goes into the page's superview, so the page should be on screen by
    // then.
    ui::View* in = host ? host : superview();
    auto sheet =
        TradeAlerts::showHostingSheet(content, in, this, std::string("OK"), std::string("OK"), {"确认"});
    sharedSheet() = sheet;
    panels_.push_back(sheet);
}

void SMTradeBaseView::cancelActionSheet() {
    if (auto sheet = sharedSheet().lock()) sheet->dismissWithClickedButtonIndex(1, true);
}

ui::ActionSheet* SMTradeBaseView::sharedActionSheet() {
    // The result does not keep the sheet alive; use it at once and test it for null.
    return sharedSheet().lock().get();
}

// ---- Keyboard --------------------------------------------------------------------

void SMTradeBaseView::liftForKeyboard(ui::View& view, double y) {
    // Moving from one field to another can hide the keyboard and lift again straight away.
    // Cancelling the pending drop stops the view from falling back after the new lift.
    foundation::RunLoop::main().cancel(std::exchange(dropTimer_, 0));
    const auto at = std::find_if(lifted_.begin(), lifted_.end(),
                                 [&view](const auto& lifted) { return lifted.first.lock().get() == &view; });
    // The resting place is noted on the first lift only. A view at 100 lifted to -50 and then to
    // -80 still goes back to 100, not to -50.
    if (at == lifted_.end()) lifted_.emplace_back(view.weak_from_this(), view.frame().y());
    // Observed again each time: a page that left its superview and came
    // back has let its observations go.
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Removing first keeps it to a single observation however often views are lifted.
    center.removeObserver(this, ui::UIKeyboardWillHideNotification);
    center.addObserver(this, ui::UIKeyboardWillHideNotification, nullptr, [this](const foundation::Notification&) {
        // Told in the middle of whatever took the keyboard away (the rows
        // being rebuilt, another field taking the focus): the views come
        // down on the next turn, unless a field of the page lifted them
        // again in the meantime.
        auto& loop = foundation::RunLoop::main();
        loop.cancel(dropTimer_);
        dropTimer_ = loop.schedule(0, [this] {
            dropTimer_ = 0;
            dropFromKeyboard();
        });
    });
    moveTop(view, y);
}

void SMTradeBaseView::dropFromKeyboard() {
    // Also called directly, in which case a drop still waiting for the next turn would be
    // redundant.
    foundation::RunLoop::main().cancel(std::exchange(dropTimer_, 0));
    if (lifted_.empty()) return;
    foundation::NotificationCenter::defaultCenter().removeObserver(this, ui::UIKeyboardWillHideNotification);
    // The list is emptied before any view moves, so a later lift notes its resting place afresh.
    // Views that are gone or already at rest are passed over.
    for (const auto& [weak, rest] : std::exchange(lifted_, {}))
        if (auto view = weak.lock(); view && view->frame().y() != rest) moveTop(*view, rest);
}

// ---- Waiting indicator -----------------------------------------------------------

void SMTradeBaseView::showWaitingHUD() {
    // The indicator belongs to the login controller; without an instance of it, showing and hiding
    // do nothing.
    if (auto* login = SMLoginViewController::getInstance()) login->showWaitingHud();
}

void SMTradeBaseView::hideWaitingHUD() {
    if (auto* login = SMLoginViewController::getInstance()) login->hudWasHidden();
}

// ---- Styling ---------------------------------------------------------------------

void SMTradeBaseView::setButtonTitle(ui::Button& button, const std::string& title, gfx::Color color) {
    // Both states get the same text and colour, so the title does not change while the button is
    // pressed.
    button.setTitle(title, ui::ControlState::Normal);
    button.setTitle(title, ui::ControlState::Highlighted);
    button.setTitleColor(color, ui::ControlState::Normal);
    button.setTitleColor(color, ui::ControlState::Highlighted);
}

void SMTradeBaseView::setButtonTitle(ui::Button& button, const std::string& title, gfx::Color color,
                                     const gfx::Font& font) {
    setButtonTitle(button, title, color);
    button.titleLabel().setFont(font);
}

void SMTradeBaseView::setTextField(ui::TextField& field, const std::string& placeholder) {
    field.setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field.setPlaceholder(placeholder);
    field.setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    field.setFont(gfx::Font::system(14));
    field.setTextAlignment(ui::TextAlignment::Left);
    field.setDelegate(this);
}

void SMTradeBaseView::setDefaultLabel(ui::Label& label, const std::string& text, gfx::Color color) {
    label.setText(text);
    label.setTextColor(color);
    label.setBackgroundColor(gfx::Color::clear());
    label.setFont(gfx::Font::boldSystem(15));
    label.setAdjustsFontSizeToFitWidth(true);
}

// Sets colours and alignment along with the font, so a caller wanting others applies them
// afterwards.
void SMTradeBaseView::setFontSize(int size, ui::Label& label) {
    label.setFont(gfx::Font::boldSystem(size));
    label.setBackgroundColor(gfx::Color::clear());
    label.setTextColor(gfx::Color::whiteColor());
    label.setTextAlignment(ui::TextAlignment::Left);
}

// ---- Requests --------------------------------------------------------------------

TradeRequester& SMTradeBaseView::requests() {
    // Made on first use: a page that sends nothing has none, which is why the destructor tests for
    // null. It takes the page itself, whose tradeRequest methods it reports to.
    if (!requests_) requests_ = std::make_unique<TradeRequester>(*this);
    return *requests_;
}

bool SMTradeBaseView::sendSubmitWithButton(ui::Button& button, const std::string& key, TradeSubmitNote note,
                                           const TradeRequestText& text, TradeRequester::ReplyHandler onReply,
                                           TradeRequester::Options options) {
    // A disabled button means its submit is still open, so a second tap sends nothing.
    if (!button.isEnabled()) return false;
    button.setEnabled(false);
    // Held weakly under the request's key, so the callbacks can find the button without keeping it
    // alive. The button must be owned by a shared pointer; otherwise the entry is empty and there
    // is nothing to enable again.
    submitButtons_[key] = std::static_pointer_cast<ui::Button>(button.weak_from_this().lock());
    // Every failure gives the button back before it is told as the page
    // wants it told.
    auto onFailure = std::move(options.onFailure);
    options.onFailure = [this, key, onFailure = std::move(onFailure)](const std::string& message) {
        restoreSubmitButton(key);
        if (onFailure)
            onFailure(message);
        else
            tradeRequestFailed(key, message);
    };
    // Wrapped only when the caller supplied one. Wrapping an empty handler would make it look
    // supplied, and calling it would throw. The same holds for onErrorSet below.
    if (options.onTransportFailure) {
        options.onTransportFailure =
            [this, key, told = std::move(options.onTransportFailure)](const std::string& message) {
                restoreSubmitButton(key);
                told(message);
            };
    }
    if (options.onErrorSet) {
        options.onErrorSet = [this, key, told = std::move(options.onErrorSet)](ZELTCRS& errorSet) {
            restoreSubmitButton(key);
            told(errorSet);
        };
    }
    // The reply handler is passed on unwrapped, so after a reply the button stays disabled until
    // something calls restoreSubmitButton with this key.
    const bool sent = requests().submit(key, std::move(note), text, std::move(onReply), std::move(options));
    if (!sent) restoreSubmitButton(key);
    return sent;
}

void SMTradeBaseView::restoreSubmitButton(const std::string& key) {
    auto it = submitButtons_.find(key);
    // The entry is erased on the first call, so giving a button back twice is harmless, as when a
    // failure callback has run and submit also returns false.
    if (it == submitButtons_.end()) return;
    if (auto button = it->second.lock()) button->setEnabled(true);
    submitButtons_.erase(it);
}

TradeRequester::ReplyHandler SMTradeBaseView::whileFieldHolds(const ui::TextField& field,
                                                             TradeRequester::ReplyHandler onReply) {
    // Drops a reply that no longer fits what is typed: asked with "12", it is ignored once the
    // field reads "123". The text is copied but the field is held by reference, so the field must
    // live until the reply can no longer come.
    return [&field, asked = field.text(), onReply = std::move(onReply)](const ZELTCRS::List& sets) {
        if (field.text() == asked) onReply(sets);
    };
}

TradeSubmitNote SMTradeBaseView::confirmedNote(std::string checkIn, TradeSubmitTeller tell) const {
    // Reads the message of the last showConfirmAlert, so it has to be called before another
    // confirmation replaces that text.
    return {TradeSubmitNote::linesOf(confirmation_), std::move(checkIn), std::move(tell)};
}

TradeSubmitAnswer SMTradeBaseView::tellAnswer(const std::string& key, const TradeSubmitTeller& tell,
                                              const ZELTCRS::List& sets) {
    TradeSubmitAnswer answer = tell(sets);
    // An answer that cannot be read as success or failure takes the unknown path, which also frees
    // the button. A known one is only shown, and the caller gets it back to act on.
    if (!answer.known) {
        showOutcomeUnknown(key, answer.message);
        return answer;
    }
    showAlertMsg(answer.title, answer.message, std::string());
    return answer;
}

void SMTradeBaseView::showOutcomeUnknown(const std::string& key, const std::string& message) {
    // Marked before the button comes back, so that no tap can slip in ahead of the question.
    requests().markOutcomeUnknown(key);
    restoreSubmitButton(key); // the question guards the next tap
    showAlertMsg(TradeAlerts::kTipTitle, message, std::string());
}

void SMTradeBaseView::tradeRequestFailed(const std::string&, const std::string& message) {
    showAlertWithButton(TradeAlerts::kErrorTitle, message, kAlertTypeClose);
}

void SMTradeBaseView::tradeRequestRefused(const std::string&, const std::string&) {
    // The customer sees a fixed text; the reason passed in is not shown.
    showAlertWithButton(TradeAlerts::kTipTitle, TradeAlerts::kRefusedInput, kAlertTypeClose);
}

// ---- Protocol answers ------------------------------------------------------------

std::string SMTradeBaseView::askResubmitMessage(const TradeUnknownOutcome& earlier) {
    // Built once and reused. Times are given in GMT+8 whatever zone the device is set to.
    static const foundation::DateFormatter time("HH:mm:ss", foundation::TimeZone::gmtPlus8());
    std::string message = earlier.answered ? "上一笔提交已收到答复：" + earlier.happened + "\n"
                                           : "上一笔提交的结果未知（" + earlier.happened + "）：\n";
    if (!earlier.note.what.empty()) message += earlier.note.what + "\n";
    message += "提交时间:" + time.stringFromDate(earlier.sentAt) + "\n";
    if (const auto& beside = earlier.beside) {
        // Its own lines where they differ from the order's above.
        message += "同一委托的另一笔提交已收到答复：" + beside->happened + "\n";
        // Lines shared with the first submit are not repeated: if that one reads "A" and "B" and
        // the other "A" and "C", only "C" is added.
        const auto named = foundation::text::split(earlier.note.what, "\n");
        for (const std::string& line : foundation::text::split(beside->what, "\n"))
            if (!line.empty() && std::find(named.begin(), named.end(), line) == named.end())
                message += line + "\n";
        message += "提交时间:" + time.stringFromDate(beside->sentAt) + "\n";
    }
    message += earlier.note.checkIn.empty() ? std::string("请先查询确认")
                                            : "请先到\"" + earlier.note.checkIn + "\"中查看";
    return message + "，以免重复提交。是否仍要再次提交？";
}

std::string SMTradeBaseView::earlierUnreadableMessage(const std::string& checkIn) {
    return std::string("本机保存的此前提交结果无法读取，此前的提交可能已被受理。\n") +
           (checkIn.empty() ? std::string("请先查询确认") : "请先到\"" + checkIn + "\"中查看") +
           "，以免重复提交。是否继续提交？";
}

bool SMTradeBaseView::tradeRequestAskBeforeResubmit(const std::string& key,
                                                    const TradeUnknownOutcome& earlier) {
    return askAboutHeld(key, askResubmitMessage(earlier), kAskResubmitButton);
}

bool SMTradeBaseView::tradeRequestAskWithEarlierUnreadable(const std::string& key, const TradeSubmitNote& note) {
    return askAboutHeld(key, earlierUnreadableMessage(note.checkIn), kGoOnButton);
}

bool SMTradeBaseView::askAboutHeld(const std::string& key, const std::string& message, const char* goButton) {
    // The order matters: clickedButtonAtIndex takes index 0 as go ahead and any other as cancel.
    auto alert = TradeAlerts::showListing(TradeAlerts::kTipTitle, message, this,
                                          {goButton, TradeAlerts::kCancelButton});
    // False tells the requester that no question is up. Nothing has been changed by then, so an
    // earlier question stays in force.
    if (!alert) return false;
    alert->setTag(kAskResubmitTag);
    // Added directly rather than through keep, so baseAlert_ still means the last ordinary alert.
    panels_.push_back(alert);
    // An earlier question left open gives way to this one: its submit is
    // dropped (its button comes back) and it goes, so that no answer to it
    // can send this one.
    const std::string earlierKey = std::exchange(resubmitKey_, key);
    // The new alert is installed before the old one is dismissed, so a click reported by the old
    // one fails the identity test in clickedButtonAtIndex. With equal keys nothing is dropped,
    // since the key now stands for the submit being asked about.
    if (auto earlierAlert = std::exchange(resubmitAlert_, alert).lock()) {
        if (earlierKey != key) requests().dropHeld(earlierKey);
        earlierAlert->dismissWithClickedButtonIndex(1, false);
    }
    return true;
}

void SMTradeBaseView::tradeRequestHeldDropped(const std::string& key) {
    restoreSubmitButton(key);
}

void SMTradeBaseView::tradeRequestHeldOutcomeChanged(const std::string& key, const TradeUnknownOutcome* now) {
    auto question = resubmitAlert_.lock();
    // Only the question now open can be reworded or withdrawn; news about any other key is
    // ignored.
    if (!question || key != resubmitKey_) return;
    // The question is forgotten before it is dismissed, so the dismissal is not taken for an
    // answer, and the held submit is dropped once, here.
    if (!now) {
        // The earlier submit never went: the customer starts anew.
        resubmitAlert_.reset();
        resubmitKey_.clear();
        question->dismissWithClickedButtonIndex(1, false);
        requests().dropHeld(key);
        return;
    }
    // Reworded where it stands (under the outcome's own alert, when one
    // came with it): "再次提交" answers what it says now.
    question->setMessage(askResubmitMessage(*now));
    // The new text may need more or fewer lines, so the height is measured again at the same
    // width.
    question->setBounds({0, 0, question->bounds().width(), question->sizeThatFits({}).height});
}

void SMTradeBaseView::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kAskResubmitTag) {
        // A question that gave way to a later one holds nothing.
        if (&alert != resubmitAlert_.lock().get()) return;
        resubmitAlert_.reset();
        // The key is taken out before the requester is called, because sending may raise a new
        // question that stores its own key here.
        const std::string key = std::exchange(resubmitKey_, std::string());
        if (buttonIndex == 0)
            requests().sendHeld(key);
        else
            requests().dropHeld(key);
        return;
    }
    // Every other alert goes to the page's own handler, which therefore never sees answers to the
    // resubmit question.
    alertView(alert, buttonIndex);
}

void SMTradeBaseView::willMoveToSuperview(ui::View* newSuperview) {
    // A null superview means the page is being taken out. This removes all its observations, a
    // subclass's included, so those have to be registered again if the page returns.
    if (!newSuperview) foundation::NotificationCenter::defaultCenter().removeObserver(this);
}
