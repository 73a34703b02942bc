#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeRequester.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The base view of every trade page. A page is a plain view that a trade
// menu or a sub-menu container lays into its page area; it overrides the
// hooks it needs and states its requests, rows and checks:
//
// - hooks: prepareSomething (first query of a page a container builds),
//   clearData, updateData, setTradeFrame, alertView (an alert's answer),
//   menuSelected (a list sheet's answer), the text-field change test
//   (trade::acceptsChange of TradeInputFilter.h judges the whole text);
// - the lift for the keyboard: a form lifts its rows with liftForKeyboard
//   while a field is edited, and they come back when the keyboard goes;
// - requests(): the page's request observer (TradeRequester): requests go out
//   under their keys, replies reach the handler given with each, error sets
//   and transport failures are shown under "错误提示", and the shared waiting
//   indicator runs while any is under way; pending requests are dropped when
//   the page goes;
// - alerts (type 4 "关闭"; type 8 "确定"/"返回"; the coloured confirmation;
//   a list of buttons), each tag 0 with the page as delegate, kept in
//   m_baseAlert so that the page can tag it;
// - the list sheet (showSheetView, or showListSheet for a titled
//   MenuListView with its handler) and the action sheet that hosts a keypad
//   or picker;
// - styling of buttons, labels and text fields.
class SMTradeBaseView : public ui::View,
                        public ui::AlertViewDelegate,
                        public ui::ActionSheetDelegate,
                        public ui::TextFieldDelegate,
                        public MenuListViewDelegate,
                        public TradeRequestHost {
public:
    explicit SMTradeBaseView(const gfx::Rect& frame);
    ~SMTradeBaseView() override;

    // ---- Hooks
    virtual void prepareSomething() {}
    virtual void action(int code) {}
    // A failed reply's text under "温馨提示" with "关闭".
    virtual void errorAction(std::int16_t code, const std::string& message);
    virtual void netError(const std::string& message);
    virtual void clearData() {}
    // An alert of the page was answered (index 0 is the confirm button).
    virtual void alertView(ui::AlertView& alert, int buttonIndex) {}
    virtual void initUI() {}
    virtual void setTradeFrame(const gfx::Rect& frame) { setFrame(frame); }
    virtual void updateData() {}
    virtual void SendPackage() {}
    virtual void showLastError() {}

    // ---- Alerts
    // Type 4: "关闭"; type 8: "确定", "返回"; another type shows the alert
    // held (if it is not on screen).
    void showAlertWithButton(const std::string& title, const std::string& message, int type);
    void showAlertMsg(const std::string& title, const std::string& message, float seconds);
    // One button with the given text ("关闭" when empty).
    void showAlertMsg(const std::string& title, const std::string& message, const std::string& onlyButton);
    void showConfirmAlert(const std::string& title, const std::string& message, const std::string& confirm,
                          gfx::Color confirmColor);
    void showAlertWithList(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons);
    // Dismisses m_baseAlert as if button 0 were pressed.
    void performDismiss();
    ui::AlertView* m_baseAlert() const { return baseAlert_.lock().get(); }

    // ---- Sheets
    // The list sheet: an alert titled "标题" covered by the content (as a
    // rule a MenuListView whose delegate is the page). The caller tags it
    // through alertSheet().
    void showSheetView(const std::shared_ptr<ui::View>& content);
    // Closes the list sheet (as button 1) and forgets it.
    void dismissSheetView();
    void setActionSheetBounds(const gfx::Rect& bounds);
    ui::AlertView* alertSheet() const { return alertSheet_.lock().get(); }
    // A titled list in the list sheet under the tag; the choice goes to the
    // handler after the sheet is closed (a closed list reports nothing).
    void showListSheet(int tag, const std::string& title, RowTexts items,
                       std::function<void(int row)> onChoice, int selected = -1);
    // The action sheet (one for all pages) hosting the content, shown in the
    // page's superview or the given host.
    void showActionSheet(const std::shared_ptr<ui::View>& content, ui::View* host = nullptr);
    void cancelActionSheet();
    static ui::ActionSheet* sharedActionSheet();

    // ---- Keyboard
    // Moves the view (the page's rows, form or background, or the page
    // itself) so that its top stands at y, in 0.2 s, to show the field being
    // edited above the keyboard. Whenever the keyboard goes, whatever takes
    // it away (the return key, a reset, a reply that rebuilds the rows and
    // takes the field with them, another field or screen taking the focus),
    // every view lifted comes back to where it stood before, in 0.2 s;
    // dropFromKeyboard brings them back at once.
    void liftForKeyboard(ui::View& view, double y);
    void dropFromKeyboard();
    bool isLiftedForKeyboard() const { return !lifted_.empty(); }

    // ---- Waiting indicator (the trade login's)
    void showWaitingHUD();
    void hideWaitingHUD();

    // ---- Styling
    void setButtonTitle(ui::Button& button, const std::string& title, gfx::Color color);
    void setButtonTitle(ui::Button& button, const std::string& title, gfx::Color color,
                        const gfx::Font& font);
    // Rounded border, placeholder, numbers-and-punctuation keyboard, system
    // font 14, left-aligned; the page becomes the field's delegate.
    void setTextField(ui::TextField& field, const std::string& placeholder);
    void setDefaultLabel(ui::Label& label, const std::string& text, gfx::Color color);
    void setFontSize(int size, ui::Label& label);
    void setBorderColor(gfx::Color color) { layer().setBorderColor(color); }

    // The sub-menu container that built the page (not owned), or null.
    ui::View* m_superViewDelegate() const { return superViewDelegate_; }
    void setM_superViewDelegate(ui::View* container) { superViewDelegate_ = container; }

    // ---- Requests
    TradeRequester& requests();
    // A one-try submit behind a button that is off while the submit is
    // under way and after the counter took it (one tap, one submit). The
    // button comes back when the submit fails, is refused, or is held for
    // the resubmit question and then dropped. False, with the button as it
    // was, when the button is off or nothing was sent.
    bool sendSubmitWithButton(ui::Button& button, const std::string& key, TradeSubmitNote note,
                              const TradeRequestText& text, TradeRequester::ReplyHandler onReply,
                              TradeRequester::Options options = {});
    // The reply handler of a lookup about what a field holds (a stock
    // code): it runs only while the field still holds what it held when
    // asked, so that a late answer for an earlier entry (or for one since
    // emptied) draws nothing.
    static TradeRequester::ReplyHandler whileFieldHolds(const ui::TextField& field,
                                                        TradeRequester::ReplyHandler onReply);
    // The note of a submit the customer has just confirmed: the lines of the
    // last confirmation the page showed (showConfirmAlert), the entry of the
    // page's menu where its outcome shows, and how its reply is told.
    TradeSubmitNote confirmedNote(std::string checkIn, TradeSubmitTeller tell = {}) const;
    // Tells a submit's reply as its note says (alert under the answer's
    // title); an answer that does not say what the counter did leaves the
    // order marked unknown (showOutcomeUnknown). The answer is returned.
    TradeSubmitAnswer tellAnswer(const std::string& key, const TradeSubmitTeller& tell,
                                 const ZELTCRS::List& sets);
    // The reply of the submit under the key does not say what the counter
    // did: the message under "温馨提示", and the order's next submit asks
    // first, as after a lost line.
    void showOutcomeUnknown(const std::string& key, const std::string& message);

    // ---- Protocol answers
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override {}
    void menuSelected(int index) override;
    void tradeRequestStarted(const std::string& key) override { showWaitingHUD(); }
    void tradeRequestStopped(const std::string& key) override { hideWaitingHUD(); }
    void tradeRequestFailed(const std::string& key, const std::string& message) override;
    void tradeRequestRefused(const std::string& key, const std::string& field) override;
    // Asks "再次提交" or "取消" before a submit whose order has an unknown
    // outcome goes again (askResubmitMessage).
    bool tradeRequestAskBeforeResubmit(const std::string& key, const TradeUnknownOutcome& earlier) override;
    // Asks "继续提交" or "取消" before a submit goes while the account's
    // earlier outcomes on this device cannot be read
    // (earlierUnreadableMessage).
    bool tradeRequestAskWithEarlierUnreadable(const std::string& key, const TradeSubmitNote& note) override;
    void tradeRequestHeldDropped(const std::string& key) override;
    // The question on show says what is known of the earlier submit now;
    // it goes, with its submit, once nothing is owed on the order.
    void tradeRequestHeldOutcomeChanged(const std::string& key, const TradeUnknownOutcome* now) override;

    // The page stops observing notifications as it leaves its superview.
    void willMoveToSuperview(ui::View* newSuperview) override;

    // Alert types of showAlertWithButton.
    static constexpr int kAlertTypeClose = 4;
    static constexpr int kAlertTypeConfirm = 8;
    // The question before a submit goes again after an unknown outcome.
    static constexpr int kAskResubmitTag = 20928;
    static constexpr const char* kAskResubmitButton = "再次提交";
    // The question: what became of the earlier submit of the order (its
    // outcome is unknown, and why; or the server's answer), the order as the
    // customer entered it, when it was sent by the phone's clock (the time
    // the customer saw, though the phone's clock may be set wrong), and
    // where to check it:
    //
    //   上一笔提交的结果未知（网络连接中断）：
    //   操作类别:买入委托
    //   ...
    //   提交时间:10:31:05
    //   请先到"委托查询"中查看，以免重复提交。是否仍要再次提交？
    //
    // An answer that came unseen for another submit of the order
    // (earlier.beside) follows the time: its words, its lines that differ
    // from the order's above, and when it went:
    //
    //   同一委托的另一笔提交已收到答复：可用资金不足
    //   买入数量:999900
    //   提交时间:10:31:08
    static std::string askResubmitMessage(const TradeUnknownOutcome& earlier);
    // The question (under the same tag) before a submit goes while what this
    // device kept of the account's earlier submits cannot be read, sending
    // the customer to where the submit's orders show:
    //
    //   本机保存的此前提交结果无法读取，此前的提交可能已被受理。
    //   请先到"委托查询"中查看，以免重复提交。是否继续提交？
    static constexpr const char* kGoOnButton = "继续提交";
    static std::string earlierUnreadableMessage(const std::string& checkIn);

private:
    void keep(const std::shared_ptr<ui::AlertView>& alert);
    // Shows the question about the submit held under the key, its first
    // button sending it.
    bool askAboutHeld(const std::string& key, const std::string& message, const char* goButton);
    void listSheetAnswered(int row);

    std::weak_ptr<ui::AlertView> baseAlert_;
    std::weak_ptr<ui::AlertView> alertSheet_;
    ui::View* superViewDelegate_ = nullptr;
    std::unique_ptr<TradeRequester> requests_;
    // Panels this page is delegate of, to be let go when the page goes.
    std::vector<std::weak_ptr<ui::ModalButtonPanel>> panels_;
    std::function<void(int)> listHandler_;
    // The views lifted for the keyboard and the tops they rest at.
    std::vector<std::pair<std::weak_ptr<ui::View>, double>> lifted_;
    std::uint64_t dropTimer_ = 0; // the drop after the keyboard went
    std::string resubmitKey_;     // the submit held by the question on show
    std::weak_ptr<ui::AlertView> resubmitAlert_; // that question
    std::string confirmation_; // the message of the last confirmation shown
    // Buttons off while the submit under the key is under way.
    std::map<std::string, std::weak_ptr<ui::Button>> submitButtons_;
    void restoreSubmitButton(const std::string& key);
};
