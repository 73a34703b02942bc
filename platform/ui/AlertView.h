#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ModalButtonPanel.h"

namespace ui {

class AlertMessageView;
class AlertView;
class Button;
class Label;

// Told of an alert's buttons. Only the members a delegate overrides do
// anything. An alert outlives the screen that showed it while it is on
// screen: a delegate that goes away first clears itself from the alerts it
// is delegate of (alert.setDelegate(nullptr)).
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // The user pressed button index (before the alert goes).
    virtual void clickedButtonAtIndex(AlertView& alertView, int buttonIndex) {}
    virtual void willPresentAlertView(AlertView& alertView) {}
    virtual void didPresentAlertView(AlertView& alertView) {}
    virtual void willDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {}
    virtual void alertViewCancel(AlertView& alertView) {}
};

// A centred box with a title, a message and buttons, above a dimmed screen.
// Buttons keep the order given: the cancel button (when there is one) is
// index 0, then the others. Two buttons sit side by side; one or three and
// more are stacked.
//
// The box stays within the screen, whatever its size and orientation: a
// message taller than the room the title and buttons leave scrolls inside
// the box (by drag, or the mouse wheel), drawn with the message label's
// font, colour and alignment, and laid out and drawn only as far as it
// shows (see AlertMessageView). The title and buttons stay in view. A title
// too long for the room keeps only its first lines in place (at most
// kTitleLinesKept, the last ending in "…"), and the whole title opens the
// scrolled text, above the message. A box that fits its room is laid out
// as its title and message ask, whole.
//
// The alert's own views are reachable for styling (titleLabel,
// messageLabel, buttonAtIndex). Views added to the alert lie above its own;
// setting the bounds while shown resizes the alert around its centre, which
// lets a hosted content view cover it.
//
// An alert that holds a text field stands above the keyboard while the
// keyboard is shown: centred in the room above it, or, where it does not fit
// there, with its buttons just above the keys. It goes back to the middle
// when the keyboard hides.
//
// Make alerts with View::create<AlertView>(...): show() hands the window a
// shared reference.
class AlertView : public ModalButtonPanel {
public:
    AlertView();
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    void setTitle(std::string title);
    void setMessage(std::string message);
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

    // Returns the new button's index.
    int addButtonWithTitle(std::string title);
    void setCancelButtonIndex(int index) { cancelIndex_ = index; }
    // The first button that is not the cancel button, or -1.
    int firstOtherButtonIndex() const;
    Label& titleLabel() const { return *titleLabel_; }
    Label& messageLabel() const { return *messageLabel_; }
    // Moves the message right by this much; it wraps within what is left,
    // and the alert grows to keep every line (up to the screen's room).
    void setMessageIndent(double indent);
    double messageIndent() const { return messageIndent_; }

    // Shows the alert in the key window (false when there is none).
    bool show();

    // ---- Modal
    ModalKind modalKind() const override { return ModalKind::Alert; }
    std::string title() const override { return title_; }
    std::string message() const override { return message_; }
    void modalWillShow(Window& window) override;
    void modalDidDismiss() override;

    void setFrame(const gfx::Rect& frame) override;
    void setBounds(const gfx::Rect& bounds) override;
    // As tall as its content, at most the room of the window it shows in
    // (the key window's, or the screen's, before it shows).
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    static constexpr double kWidth = 284;
    static constexpr double kButtonHeight = 43;
    // The least room the box leaves above and below it.
    static constexpr double kScreenMargin = 20;
    // Messages up to this long are measured whole (as the label draws them);
    // longer ones by lines (see AlertMessageView).
    static constexpr std::size_t kMeasuredWholeBytes = 4096;
    // The most lines of a title cut to its room (fewer where the room is
    // short: a line of the scrolled text shows below them).
    static constexpr int kTitleLinesKept = 3;

    // The view that scrolls a message taller than its room (hidden, and
    // the message label shown, when the message fits); it holds the whole
    // title before the message when the title is cut.
    AlertMessageView& messageScrollView() const { return *messageScroll_; }

private:
    std::string title_;
    std::string message_;
    AlertViewDelegate* delegate_ = nullptr;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::shared_ptr<AlertMessageView> messageScroll_;
    double messageIndent_ = 0;
    // The title's first lines as laid out at a width and font (kept while
    // a cut title shows).
    mutable std::vector<std::uint32_t> titleStarts_;
    mutable double titleStartsWidth_ = -1;
    mutable std::string titleStartsFont_;
    int titleLinesShown_ = 0;
    mutable bool scrollHoldsTitle_ = false;
    // The window size the alert was last fitted to, while it is shown.
    gfx::Size fittedTo_;
    bool fitting_ = false;
    // Where the keyboard is (screen coordinates) while the alert is shown;
    // empty when it is hidden.
    gfx::Rect keyboard_;

    void init();
    bool holdsTextInput() const;
    // Puts the alert where it belongs in its window, given the keyboard.
    void place(bool animated, double duration = 0);
    void keyboardMoved(const gfx::Rect& frame, double duration);
    // Puts the alert at its size, for the window it shows in.
    void fit();

    // How the box lays out its texts at a width, given the height it may
    // take.
    struct Arrangement {
        // Lines of the title kept in place; 0 when it stands whole.
        int titleLines = 0;
        // The title's height in place, and the height of the text below it
        // (every line: the message, or the whole title and the message).
        double titleHeight = 0;
        double textHeight = 0;
        // Everything but the text (the text's gap included).
        double chrome = 0;
        // The box's height: at most the height given, but for a box whose
        // buttons alone outgrow it.
        double height = 0;
    };
    Arrangement arrange(double width, double height) const;
    // The height of everything but the text, with the title as tall as
    // given (and the gap under the text when there is one).
    double chromeHeight(double titleHeight, bool text) const;
    // The title's height at a width, every line (infinite for one too long
    // to be measured whole: it is taller than any screen).
    double wholeTitleHeight(double inner) const;
    // The title's first kMeasuredWholeBytes (what a cut title shows of it).
    std::string titleHead() const;
    // The height of the title's first lines at a width.
    double cutTitleHeight(int lines, double inner) const;
    // The title label for a title cut to lines (or whole: 0).
    void showTitle(int lines);
    // What the scrolled text holds: the message, or the whole title before
    // it.
    void scrollTitle(bool withTitle) const;
    // The message's height at the alert's width, every line.
    double messageHeight(double width) const;
    double roomHeight() const;
    void styleMessageScroll() const;
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void notifyClicked(int buttonIndex) override;
    void notifyWillDismiss(int buttonIndex) override;
    void notifyDidDismiss(int buttonIndex) override;
};

} // namespace ui
