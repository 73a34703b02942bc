/*
 * Builds an alert box, sizes it to its texts and buttons within the window, and keeps it placed as
 * the keyboard or window changes. arrange is the centre of it: sizeThatFits calls it with the room
 * available to get the box's height, and layoutSubviews calls it again with the actual height to
 * position the views. Both must use the same spacing, which chromeHeight adds up. While the alert
 * is shown, modalWillShow's observers feed keyboardMoved, and setFrame notices a changed window
 * size and fits the box again.
 */
#include "ui/AlertView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "gfx/TextLines.h"
#include "ui/AlertMessageView.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace ui {

namespace {
constexpr double kPad = 12;
const gfx::Color kAlertBlue = gfx::Color::rgb255(8, 24, 68);
} // namespace

AlertView::AlertView() {
    init();
}

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    init();
    // Added before the others, so the cancel button gets index 0. Without a cancel title
    // cancelIndex_ is left as it was.
    if (cancelButtonTitle) cancelIndex_ = addButtonWithTitle(*cancelButtonTitle);
    for (auto& t : otherButtonTitles)
        addButtonWithTitle(std::move(t));
}

AlertView::~AlertView() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void AlertView::init() {
    setOpaque(false);
    titleLabel_ = View::create<Label>();
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    titleLabel_->setText(title_);
    messageLabel_ = View::create<Label>();
    messageLabel_->setFont(gfx::Font::system(15));
    messageLabel_->setTextColor(gfx::Color::whiteColor());
    messageLabel_->setBackgroundColor(std::nullopt);
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    messageLabel_->setText(message_);
    messageScroll_ = View::create<AlertMessageView>();
    messageScroll_->setHidden(true);
    messageScroll_->setText(message_);
    // These three subviews must go in first and stay three: addButtonWithTitle inserts the buttons
    // from position 3.
    addSubview(titleLabel_);
    addSubview(messageLabel_);
    addSubview(messageScroll_);
    setFrame({0, 0, kWidth, 120});
}

void AlertView::setTitle(std::string title) {
    title_ = std::move(title);
    titleStartsWidth_ = -1;
    titleStarts_.clear();
    // No line count equals -1, so showTitle can't return early and the label takes the new text.
    titleLinesShown_ = -1;
    showTitle(0);
    if (scrollHoldsTitle_) {
        // The scrolled text still opens with the old title. Going back to the message alone lets
        // the next arrange put the new title in, if it is still cut.
        scrollHoldsTitle_ = false;
        messageScroll_->setText(message_);
    }
    setNeedsLayout();
}

void AlertView::setMessage(std::string message) {
    message_ = std::move(message);
    messageLabel_->setText(message_);
    scrollHoldsTitle_ = false;
    messageScroll_->setText(message_);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(std::string title) {
    auto b = View::create<Button>();
    b->setTitle(title, ControlState::Normal);
    b->titleLabel().setFont(gfx::Font::boldSystem(17));
    b->setTitleColor(gfx::Color::whiteColor(), ControlState::Normal);
    b->layer().setCornerRadius(5);
    b->layer().setBorderWidth(1);
    b->layer().setBorderColor(gfx::Color::white(1, 0.35));
    b->setBackgroundColor(gfx::Color::white(1, 0.12));
    b->setDarkensBackgroundWhenHighlighted(true);
    const int index = static_cast<int>(buttons_.size());
    // Tags start at 1 while indices start at 0, so the first button has tag 1.
    b->setTag(index + 1);
    b->addTarget(
        this, [this, index](Control*) { tapButton(index); }, ControlEvents::TouchUpInside);
    buttons_.push_back(b);
    // The alert's own buttons stay under views a caller added.
    insertSubview(b, 3 + static_cast<std::size_t>(index));
    setNeedsLayout();
    return index;
}

int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_) return i;
    return -1;
}

bool AlertView::show() {
    Window* w = Application::sharedApplication().keyWindow();
    if (!w) return false;
    return presentIn(*w);
}

void AlertView::notifyWillPresent() {
    if (delegate_) delegate_->willPresentAlertView(*this);
}

void AlertView::notifyDidPresent() {
    if (delegate_) delegate_->didPresentAlertView(*this);
}

// These gaps must match the steps layoutSubviews takes. A title 22 tall, a text and two buttons
// give 12 + 28 + 8 + 55 + 12 = 115. One button also adds 55, and three stacked add 3 * 51 + 4 =
// 157.
double AlertView::chromeHeight(double titleHeight, bool text) const {
    double h = kPad;
    if (!title_.empty()) h += titleHeight + 6;
    if (text) h += 8;
    const int n = numberOfButtons();
    if (n == 2) {
        h += kButtonHeight + kPad;
    } else if (n > 0) {
        h += n * (kButtonHeight + 8) + kPad - 8;
    }
    return h + kPad;
}

namespace {

// As the title label measures its lines, within a width.
double wrapWidth(double inner) {
    // A width of zero or less counts as practically unlimited, so the text breaks only at its own
    // line feeds.
    return inner > 0 ? inner : 1e6;
}

} // namespace

double AlertView::wholeTitleHeight(double inner) const {
    if (title_.empty()) return 0;
    // Infinity fails every fit test in arrange, so a title this long is cut without being
    // measured.
    if (title_.size() > kMeasuredWholeBytes) return std::numeric_limits<double>::infinity();
    return std::ceil(
        gfx::measureText(title_, titleLabel_->font(), wrapWidth(inner), gfx::LineBreak::WordWrap).height);
}

std::string AlertView::titleHead() const {
    std::size_t end = std::min(title_.size(), kMeasuredWholeBytes);
    // Steps back over UTF-8 continuation bytes so that the cut doesn't split a character. When the
    // whole title fits, end equals its size and nothing is read past it.
    while (end > 0 && end < title_.size() && (static_cast<unsigned char>(title_[end]) & 0xC0) == 0x80)
        --end;
    return foundation::text::sanitizeUtf8(std::string_view(title_).substr(0, end));
}

double AlertView::cutTitleHeight(int lines, double inner) const {
    const gfx::Font& font = titleLabel_->font();
    const double width = wrapWidth(inner);
    // The line starts are reused while width and font stay the same; setTitle resets the width to
    // -1 because the key doesn't include the text.
    if (titleStartsWidth_ != width || titleStartsFont_ != font.description()) {
        titleStarts_ = gfx::wrappedLineStarts(titleHead(), font, width, gfx::LineBreak::WordWrap);
        titleStartsWidth_ = width;
        titleStartsFont_ = font.description();
    }
    // The head may wrap to fewer lines than asked for, and then only those count.
    return std::ceil(double(std::min<std::size_t>(std::size_t(lines), titleStarts_.size())) * font.lineHeight());
}

void AlertView::showTitle(int lines) {
    // layoutSubviews calls this on every pass; an unchanged count leaves the label alone.
    if (lines == titleLinesShown_) return;
    titleLinesShown_ = lines;
    titleLabel_->setText(lines > 0 ? titleHead() : title_);
    titleLabel_->setNumberOfLines(lines);
    titleLabel_->setLineBreakMode(lines > 0 ? LineBreakMode::TailTruncation : LineBreakMode::WordWrap);
}

void AlertView::scrollTitle(bool withTitle) const {
    // Setting the scroll view's text throws away its lines, and arrange runs on every measurement
    // and layout. Without this test a long text would be wrapped from the start each time.
    if (withTitle == scrollHoldsTitle_) return;
    scrollHoldsTitle_ = withTitle;
    if (!withTitle)
        messageScroll_->setText(message_);
    else
        messageScroll_->setText(message_.empty() ? title_ : title_ + "\n\n" + message_);
}

// A title that fits stands whole above the message (which scrolls in what
// is left when it is too long). One with more lines than may stay in place
// stands whole only where the box then fits its room; otherwise its first
// lines stay, and the scrolled text opens with it whole.
AlertView::Arrangement AlertView::arrange(double width, double height) const {
    const double inner = width - 2 * kPad;
    const double line = std::ceil(messageLabel_->font().lineHeight());
    const double titleLine = titleLabel_->font().lineHeight();
    Arrangement a;
    a.titleHeight = wholeTitleHeight(inner);
    int kept = kTitleLinesKept;
    // Gives up title lines until one line of text fits below them. With 20-point title lines, a
    // 19-point message line and two buttons, three lines need 153 + 19 = 172 and two need 152, so
    // a height of 160 keeps two. One line stays even if that is too much.
    while (kept > 1 && chromeHeight(std::ceil(kept * titleLine), true) + line > height)
        --kept;
    // The half point absorbs rounding, so a title of exactly the kept lines isn't taken for a
    // longer one.
    if (a.titleHeight > std::ceil(kept * titleLine) + 0.5) {
        // A message over the limit can't pass the test below, so it isn't measured here.
        const double message = message_.size() <= kMeasuredWholeBytes ? messageHeight(width)
                                                                       : std::numeric_limits<double>::infinity();
        const double chrome = chromeHeight(a.titleHeight, !message_.empty());
        if (chrome + message <= height) {
            scrollTitle(false);
            a.chrome = chrome;
            a.textHeight = message;
            a.height = chrome + message;
            // titleLines is still 0, which tells layoutSubviews to show the title whole.
            return a;
        }
        a.titleLines = kept;
        a.titleHeight = cutTitleHeight(kept, inner);
        // The scroll view must hold the combined text, in the label's font, before its height is
        // asked for. For a text longer than one layout step that height covers only the lines laid
        // out so far.
        scrollTitle(true);
        styleMessageScroll();
        a.textHeight = std::ceil(messageScroll_->heightForWidth(inner - messageIndent_));
        a.chrome = chromeHeight(a.titleHeight, true);
        // The box takes the height its text asks for, up to the height given, but never less than
        // the chrome plus one line of text. That minimum wins even when it exceeds the given
        // height.
        a.height = std::max(std::min(height, a.chrome + a.textHeight), a.chrome + std::min(a.textHeight, line));
        return a;
    }
    scrollTitle(false);
    a.textHeight = messageHeight(width);
    a.chrome = chromeHeight(a.titleHeight, !message_.empty());
    // The message scrolls in what is left; a line of it at least.
    a.height = a.chrome + a.textHeight <= height ? a.chrome + a.textHeight
                                                 : std::max(height, a.chrome + std::min(a.textHeight, line));
    return a;
}

void AlertView::styleMessageScroll() const {
    messageScroll_->setStyle(messageLabel_->font(), messageLabel_->textColor(), messageLabel_->textAlignment());
}

double AlertView::messageHeight(double width) const {
    if (message_.empty()) return 0;
    // At the standard width of 284 and no indent the text wraps within 260, the same width
    // layoutSubviews gives its area.
    const double wrap = width - 2 * kPad - messageIndent_;
    if (message_.size() <= kMeasuredWholeBytes) return messageLabel_->sizeThatFits({wrap, 0}).height;
    styleMessageScroll();
    return std::ceil(messageScroll_->heightForWidth(wrap));
}

// Tries the window the alert is shown in, then the key window, then the screen. A window 480 tall
// leaves 440 after the two margins.
double AlertView::roomHeight() const {
    const Window* window = modalWindow();
    if (!window) window = Application::sharedApplication().keyWindow();
    const double height = window ? window->bounds().height() : Screen::mainScreen().bounds().height();
    return height - 2 * kScreenMargin;
}

void AlertView::setMessageIndent(double indent) {
    // Limited to half the box, 142, so the message keeps some width to wrap in.
    messageIndent_ = std::clamp(indent, 0.0, kWidth / 2);
    setNeedsLayout();
}

gfx::Size AlertView::sizeThatFits(gfx::Size) const {
    return {kWidth, arrange(kWidth, roomHeight()).height};
}

void AlertView::fit() {
    Window* window = modalWindow();
    // Recorded before the frame changes, because setFrame compares the window's size with it to
    // tell a turned window from an ordinary move.
    fittedTo_ = window ? window->bounds().size : gfx::Size{};
    // While this is set, the frame change made by place can't start another fit through setFrame.
    fitting_ = true;
    const gfx::Size s = sizeThatFits({});
    View::setFrame({0, 0, s.width, s.height});
    place(false);
    fitting_ = false;
}

void AlertView::modalWillShow(Window& window) {
    setTransform(gfx::AffineTransform::identity());
    // Read now because the observers below report only later changes; a keyboard already up has to
    // count in the first placement.
    keyboard_ = Keyboard::shared().frame();
    // Kept in the middle as the window turns (see setFrame).
    setAutoresizingMask(AutoresizingMask::FlexibleLeftMargin | AutoresizingMask::FlexibleRightMargin |
                        AutoresizingMask::FlexibleTopMargin | AutoresizingMask::FlexibleBottomMargin);
    fit();
    layoutIfNeeded();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The callbacks capture a bare this, so they must be removed before the alert is destroyed.
    // modalDidDismiss does it, and the destructor does it again for an alert that was never
    // dismissed.
    center.addObserver(
        this, UIKeyboardWillShowNotification, nullptr, [this](const foundation::Notification& n) {
            const auto end = keyboardFrameFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey);
            // Without an end frame in the notification, the keyboard counts as hidden.
            keyboardMoved(end.value_or(gfx::Rect{}),
                          n.userInfo[UIKeyboardAnimationDurationUserInfoKey].realValue());
        });
    center.addObserver(this, UIKeyboardWillHideNotification, nullptr,
                       [this](const foundation::Notification& n) {
                           keyboardMoved({}, n.userInfo[UIKeyboardAnimationDurationUserInfoKey].realValue());
                       });
}

void AlertView::modalDidDismiss() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    keyboard_ = {};
}

bool AlertView::holdsTextInput() const {
    bool holds = false;
    // Walks the whole tree below the alert, since a field may sit deep inside hosted content. It
    // goes through std::function because a lambda can't name itself, and stops at the first field
    // found.
    const std::function<void(const View&)> visit = [&](const View& v) {
        for (const auto& sub : v.subviews()) {
            if (holds) return;
            if (dynamic_cast<const TextInput*>(sub.get()))
                holds = true;
            else
                visit(*sub);
        }
    };
    visit(*this);
    return holds;
}

void AlertView::place(bool animated, double duration) {
    Window* window = modalWindow();
    if (!window) return;
    const gfx::Rect wb = window->bounds();
    const gfx::Size s = bounds().size;
    // A box taller than the window is aligned with its top edge.
    double y = std::max(0.0, (wb.height() - s.height) / 2);
    if (!keyboard_.isEmpty() && holdsTextInput()) {
        // The keys' top edge in the window.
        const double keys = keyboard_.minY() - window->frame().minY();
        if (keys < wb.height()) {
            y = (keys - s.height) / 2;
            // Too tall for the room: the buttons, at the bottom, stay in reach.
            if (y < 0) y = keys - s.height;
        }
    }
    const gfx::Rect frame{(wb.width() - s.width) / 2, y, s.width, s.height};
    // Without this, an unchanged position would still start an animation.
    if (frame == this->frame()) return;
    if (animated && duration > 0 && Animation::drawsMotion()) {
        Animation::animateWithDuration(duration, 0, AnimationOptions::CurveEaseOut, [&] { setFrame(frame); });
    } else {
        setFrame(frame);
    }
}

void AlertView::keyboardMoved(const gfx::Rect& frame, double duration) {
    keyboard_ = frame;
    place(true, duration);
}

void AlertView::setFrame(const gfx::Rect& frame) {
    View::setFrame(frame);
    Window* window = modalWindow();
    // Passes over the frame changes fit makes itself, frames set before the alert is shown, and
    // moves within a window of unchanged size.
    if (fitting_ || !window || window->bounds().size == fittedTo_) return;
    // The window turned under the alert: it takes the new room, and a
    // size set for hosted content stays.
    if (message_.empty()) {
        // With no message the box is only moved, not measured again. The new size is stored first
        // so that later frame changes don't come back here.
        fittedTo_ = window->bounds().size;
        fitting_ = true;
        place(false);
        fitting_ = false;
    } else {
        fit();
    }
}

void AlertView::setBounds(const gfx::Rect& bounds) {
    // Keep the origin at zero so that hosted content lines up with the box.
    View::setBounds({0, 0, bounds.width(), bounds.height()});
    // Resized above the keyboard: it stays above it.
    if (isModalShown() && !keyboard_.isEmpty() && holdsTextInput()) place(false);
}

void AlertView::layoutSubviews() {
    const double w = bounds().width();
    const double inner = w - 2 * kPad;
    // Uses the box's actual height rather than the window's room, so a box resized by its caller
    // is arranged for the size it has.
    const Arrangement a = arrange(w, bounds().height());
    // arrange only decides how many lines stay; the label itself changes here.
    showTitle(a.titleLines);
    double y = kPad;
    if (!title_.empty()) {
        titleLabel_->setFrame({kPad, y, inner, a.titleHeight});
        y += a.titleHeight + 6;
    } else {
        titleLabel_->setFrame({});
    }
    if (!message_.empty() || a.titleLines > 0) {
        const double wrap = inner - messageIndent_;
        const double h = a.textHeight;
        // The room the box leaves the text; a text taller than that scrolls
        // in it, and so does a cut title's.
        const double room = std::max(0.0, bounds().height() - a.chrome);
        // A cut title always scrolls, because its full text is only in the scroll view. Otherwise
        // half a point of overflow is tolerated as rounding.
        const bool scrolls = a.titleLines > 0 || h > room + 0.5;
        const gfx::Rect area{kPad + messageIndent_, y, wrap, scrolls ? std::min(room, h) : h};
        messageLabel_->setFrame(area);
        messageLabel_->setHidden(scrolls);
        messageScroll_->setHidden(!scrolls);
        if (scrolls) {
            styleMessageScroll();
            // Styled first, so the lines for this frame are wrapped in the right font.
            messageScroll_->setFrame(area);
        } else {
            messageScroll_->setFrame({});
        }
        // The 8 is the gap chromeHeight adds for a text.
        y += area.height() + 8;
    } else {
        messageLabel_->setFrame({});
        messageScroll_->setHidden(true);
        messageScroll_->setFrame({});
    }
    const int n = numberOfButtons();
    if (n == 2) {
        // At the standard width each button is (260 - 8) / 2 = 126 wide, and the second starts at
        // 146.
        const double bw = (inner - 8) / 2;
        buttons_[0]->setFrame({kPad, y, bw, kButtonHeight});
        buttons_[1]->setFrame({kPad + bw + 8, y, bw, kButtonHeight});
    } else {
        for (auto& b : buttons_) {
            b->setFrame({kPad, y, inner, kButtonHeight});
            y += kButtonHeight + 8;
        }
    }
}

void AlertView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    // The border is 2 wide and centred on its path, so an inset of 1 keeps its outer half inside
    // the bounds.
    const gfx::Rect b = bounds().insetBy(1, 1);
    ctx.saveGState();
    ctx.beginPath();
    ctx.addRoundedRect(b, 10);
    ctx.setFillColor(kAlertBlue);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(b, 10);
    ctx.setLineWidth(2);
    ctx.setStrokeColor(gfx::Color::white(1, 0.8));
    ctx.strokePath();
    ctx.restoreGState();
}

void AlertView::notifyClicked(int buttonIndex) {
    // The delegate is a plain pointer that the alert doesn't own. Null means nobody is told; any
    // other value must still point to a live object when a button is pressed or the alert goes.
    if (delegate_) delegate_->clickedButtonAtIndex(*this, buttonIndex);
}

void AlertView::notifyWillDismiss(int buttonIndex) {
    if (delegate_) delegate_->willDismissWithButtonIndex(*this, buttonIndex);
}

void AlertView::notifyDidDismiss(int buttonIndex) {
    if (delegate_) delegate_->didDismissWithButtonIndex(*this, buttonIndex);
}

} // namespace ui
