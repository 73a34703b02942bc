/*
 * Implements a one-line text editor that stores UTF-8 but counts edits in UTF-16 units. Typing,
 * pasting and backspacing go through replace(), which asks the delegate, and then
 * textChangedByUser(), which redraws and announces the change. editing_ gates those edits; it is
 * set in becomeFirstResponder() and cleared in resignFirstResponder(), and it also decides whether
 * the caret and the mode-dependent side views show. Layout, hit testing and drawing share the same
 * rect methods, so they agree on positions. Delegate and action calls may run any code, so the
 * editing methods hold a reference to the field and recheck state after them.
 */
#include "ui/TextField.h"

#include <algorithm>

#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Touch.h"

namespace ui {

namespace {

constexpr double kClearButtonSize = 19;

// Length in bytes of the UTF-8 character starting at s[i] (1 for a stray byte).
std::size_t charLength(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE2 shifted right by 4 is 14, so three bytes.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short at the end counts only the bytes left, which keeps the caller's index
    // within the string.
    return std::min(n, s.size() - i);
}

// One bullet per UTF-16 unit, so a character that needs a surrogate pair shows as two.
std::string bullets(const std::string& text) {
    std::string out;
    for (std::size_t n = foundation::text::utf16Length(text); n > 0; --n)
        out += "\u25CF";
    return out;
}

} // namespace

TextField::TextField() : font_(gfx::Font::system(17)) {
    setOpaque(false);
}

TextField::TextField(const gfx::Rect& frame) : Control(frame), font_(gfx::Font::system(17)) {
    setOpaque(false);
    // Only a field built with a frame asks for top alignment, and drawRect() honours it only
    // without a border.
    setContentVerticalAlignment(ContentVerticalAlignment::Top);
}

TextField::~TextField() {
    // Only a field still being edited puts the keyboard away, so destroying an idle one leaves
    // another editor's keyboard up.
    if (editing_ && Keyboard::shared().isShown()) Keyboard::shared().hide();
}

void TextField::setText(std::string text) {
    // Malformed bytes are dealt with here because deleteBackward() relies on UTF-8 structure to
    // find where a character starts.
    text_ = foundation::text::sanitizeUtf8(text);
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(gfx::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(gfx::Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    // A rounded field keeps a background colour inside its rounded border.
    if (style == TextBorderStyle::RoundedRect)
        layer().setCornerRadius(kRoundedRadius);
    else if (borderStyle_ == TextBorderStyle::RoundedRect)
        layer().setCornerRadius(0);
    // Set after the test above, which needs the old style: the radius is reset only when leaving
    // RoundedRect, so a radius the owner chose for another style survives.
    borderStyle_ = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setBackground(std::shared_ptr<const gfx::Image> image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    setNeedsDisplay();
}

void TextField::setEnabled(bool enabled) {
    // Editing ends before the control is disabled, so the end-editing callbacks still see an
    // enabled field.
    if (!enabled && isFirstResponder()) resignFirstResponder();
    Control::setEnabled(enabled);
    setNeedsDisplay();
}

bool TextField::keyboardCanType(const std::string& ch) const {
    // The search below would find an empty string at position 0 and count it as typeable.
    if (ch.empty()) return false;
    // Extra keys win over the type's own limits: with "." added, a number pad accepts a decimal
    // point.
    if (extraKeys_.find(ch) != std::string::npos) return true;
    const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
    switch (keyboardType_) {
    case KeyboardType::NumberPad:
        return digit;
    case KeyboardType::DecimalPad:
        return digit || ch == ".";
    case KeyboardType::PhonePad:
        return digit || ch == "+" || ch == "*" || ch == "#";
    default:
        return true;
    }
}

bool TextField::showsView(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

bool TextField::showsClearButton() const {
    return !text_.empty() && showsView(clearButtonMode_);
}

// ---- Responder

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::canResignFirstResponder() const {
    // The delegate has a say only while editing is under way; otherwise giving up focus needs no
    // consent.
    if (!editing_ || !delegate_) return true;
    return delegate_->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

bool TextField::becomeFirstResponder() {
    // A repeated call, such as a second tap in the field, succeeds without another round of
    // callbacks.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    // Keeps the field alive to the end of the method, since a callback below may drop the owner's
    // last reference.
    auto self = sharedFromThis();
    editing_ = true;
    // Clears the text directly, without the delegate's change test or EditingChanged. The begin
    // callbacks below already see it empty.
    if (clearsOnBeginEditing_) text_.clear();
    setNeedsLayout();
    setNeedsDisplay();
    Keyboard::shared().show(*this);
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
    foundation::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, this);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!Control::resignFirstResponder()) return false;
    if (!editing_) return true;
    auto self = sharedFromThis();
    // Cleared before the callbacks, so they see isEditing() false, and an insertText() or paste()
    // made from them does nothing.
    editing_ = false;
    setNeedsLayout();
    setNeedsDisplay();
    // Another editor taking over keeps the keyboard up.
    if (!dynamic_cast<TextInput*>(Responder::firstResponder())) Keyboard::shared().hide();
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
    foundation::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, this);
    return true;
}

// ---- Typing

bool TextField::replace(TextRange range, const std::string& string) {
    const std::size_t length = foundation::text::utf16Length(text_);
    // A location equal to the length is valid: typing and pasting use it to append.
    if (range.location > length) return false;
    // Trims a range that runs past the end: {3, 10} on a five-unit text becomes {3, 2}. Comparing
    // with what is left, rather than adding location and length, avoids overflow.
    range.length = std::min(range.length, length - range.location);
    if (delegate_ && !delegate_->shouldChangeCharactersInRange(*this, range, string)) return false;
    // The delegate may have changed the text itself: keep the range in it.
    const std::size_t now = foundation::text::utf16Length(text_);
    if (range.location > now) return false;
    // Joins what lies before the range, the new string and what lies after: {1, 2} in "abcd"
    // replaced by "X" gives "aXd".
    text_ = foundation::text::substringUtf16(text_, 0, range.location) + string +
            foundation::text::substringUtf16(text_, range.location + range.length);
    return true;
}

void TextField::textChangedByUser() {
    setNeedsDisplay();
    // The action runs first and observers second. Callers hold a reference to the field, as the
    // action may release it before the post.
    sendActionsForControlEvents(ControlEvents::EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, this);
}

void TextField::insertText(const std::string& input) {
    if (!editing_) return;
    auto self = sharedFromThis();
    const std::string text = foundation::text::sanitizeUtf8(input);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i);
        const std::string ch = text.substr(i, n);
        i += n;
        if (ch == "\n" || ch == "\r") {
            pressReturn();
            // Return may have ended editing, through the delegate or EditingDidEndOnExit; the rest
            // of the input is then dropped.
            if (!editing_) return;
            continue;
        }
        // A character without a key is skipped and typing goes on: "1a2" on a plain number pad
        // adds "12".
        if (!keyboardCanType(ch)) continue;
        // The end is measured anew for each character, since the delegate or an action may have
        // rewritten the text after the last one.
        if (replace({foundation::text::utf16Length(text_), 0}, ch)) textChangedByUser();
        if (!editing_) return;
    }
}

void TextField::paste(const std::string& input) {
    if (!editing_ || input.empty()) return;
    auto self = sharedFromThis();
    // A field holds one line: line breaks in pasted text become spaces.
    std::string text = foundation::text::sanitizeUtf8(input);
    // Each break becomes its own space, so a CR LF pair gives two. Replacing single bytes cannot
    // split a UTF-8 character, whose bytes are all 0x80 or above when it has several.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    // Unlike typing, a paste is not held to keyboardCanType(); the delegate's test is what can
    // refuse it.
    if (replace({foundation::text::utf16Length(text_), 0}, text)) textChangedByUser();
}

void TextField::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    auto self = sharedFromThis();
    // The last character: one UTF-16 unit, or two for a pair.
    std::size_t start = text_.size() - 1;
    // Continuation bytes have the form 10xxxxxx; stepping back over them finds the last
    // character's lead byte.
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80)
        --start;
    const std::size_t units = foundation::text::utf16Length(std::string_view(text_).substr(start));
    const std::size_t length = foundation::text::utf16Length(text_);
    // For "a" followed by a four-byte emoji, start is 1, units 2 and length 3, so the range is {1,
    // 2} and the pair goes as a whole.
    if (replace({length - units, units}, "")) textChangedByUser();
}

void TextField::pressReturn() {
    if (!editing_) return;
    auto self = sharedFromThis();
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return;
    // Looked up before sending, because an action may remove its own target and so hide that one
    // was registered.
    const bool endsOnExit = any(allControlEvents() & ControlEvents::EditingDidEndOnExit);
    sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
    if (endsOnExit && isFirstResponder()) resignFirstResponder();
}

void TextField::clearByUser() {
    if (text_.empty()) return;
    auto self = sharedFromThis();
    if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
    text_.clear();
    textChangedByUser();
    // Clearing also works on an idle field, which then starts editing if the delegate agrees. The
    // change has been reported by this point.
    if (!editing_) becomeFirstResponder();
}

// ---- Touches

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    // Both are read before the base class handles the end of the touch, as that may reset its
    // tracking state.
    const bool inside = isTouchInside();
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches, event);
    // A finger that slid off before lifting neither clears the text nor takes focus.
    if (!wasTracking || !inside || touches.empty() || !isEnabled()) return;
    const gfx::Point p = touches.front()->locationInView(this);
    // The target grows by 6 points on each side, making the 19-point button 31 points across. It
    // is tested first, so a tap there clears the text rather than just taking focus.
    if (showsClearButton() && clearButtonRectForBounds(bounds()).insetBy(-6, -6).contains(p)) {
        clearByUser();
        return;
    }
    becomeFirstResponder();
}

// ---- Geometry

gfx::Rect TextField::textRectForBounds(const gfx::Rect& b) const {
    // Starts inside the border, then gives way to whatever is shown at the sides. A Bezel field
    // 200 wide gets x 5 and width 190; a clear button at 175, less a gap of 2, brings the width
    // down to 168.
    gfx::Rect r = b;
    switch (borderStyle_) {
    case TextBorderStyle::RoundedRect:
        r = b.inset({0, 8, 0, 8});
        break;
    case TextBorderStyle::Bezel:
    case TextBorderStyle::Line:
        r = b.insetBy(5, 2);
        break;
    case TextBorderStyle::None:
        break;
    }
    if (leftView_ && showsView(leftViewMode_)) {
        const gfx::Rect lv = leftViewRectForBounds(b);
        // Only the overlap is cut: in a Bezel field at x 0, a left view 30 wide reaches 25 past
        // the inset edge, so text starts at 30. One narrower than the inset costs nothing.
        const double cut = std::max(0.0, lv.maxX() - r.minX());
        r.origin.x += cut;
        r.size.width -= cut;
    }
    if (rightView_ && showsView(rightViewMode_)) {
        r.size.width = std::max(0.0, std::min(r.maxX(), rightViewRectForBounds(b).minX()) - r.x());
    } else if (showsClearButton()) {
        r.size.width = std::max(0.0, std::min(r.maxX(), clearButtonRectForBounds(b).minX() - 2) - r.x());
    }
    // Insets and a wide left view can push the size below zero in a narrow field; callers get zero
    // instead.
    r.size.width = std::max(0.0, r.width());
    r.size.height = std::max(0.0, r.height());
    return r;
}

gfx::Rect TextField::clearButtonRectForBounds(const gfx::Rect& b) const {
    // With a border the button stands 6 points off the edge: in a field 200 wide its x is 200 - 6
    // - 19 = 175.
    const double right = borderStyle_ == TextBorderStyle::None ? 0 : 6;
    return {b.maxX() - right - kClearButtonSize, b.midY() - kClearButtonSize / 2, kClearButtonSize,
            kClearButtonSize};
}

gfx::Rect TextField::leftViewRectForBounds(const gfx::Rect& b) const {
    if (!leftView_) return {};
    // Only the size is taken from the current frame, not the position, so repeated layouts give
    // the same result.
    const gfx::Size s = leftView_->frame().size;
    return {b.minX(), b.midY() - s.height / 2, s.width, s.height};
}

gfx::Rect TextField::rightViewRectForBounds(const gfx::Rect& b) const {
    if (!rightView_) return {};
    const gfx::Size s = rightView_->frame().size;
    return {b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
}

void TextField::layoutSubviews() {
    if (leftView_) {
        // Can depend on editing_, which is why beginning and ending editing both ask for layout.
        leftView_->setHidden(!showsView(leftViewMode_));
        leftView_->setFrame(leftViewRectForBounds(bounds()));
    }
    if (rightView_) {
        rightView_->setHidden(!showsView(rightViewMode_));
        rightView_->setFrame(rightViewRectForBounds(bounds()));
    }
}

std::string TextField::displayedText() const {
    // The placeholder stays readable for secure entry; only real text turns into bullets.
    if (text_.empty()) return placeholder_;
    return secure_ ? bullets(text_) : text_;
}

void TextField::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    // An image replaces the drawn border altogether, whatever the border style.
    if (background_) {
        background_->drawInRect(ctx, b, isEnabled() ? 1 : 0.5);
    } else {
        switch (borderStyle_) {
        case TextBorderStyle::RoundedRect:
            ctx.beginPath();
            // The stroke straddles its path, so half a point of inset keeps the 1-point line
            // inside the bounds.
            ctx.addRoundedRect(b.insetBy(0.5, 0.5), kRoundedRadius);
            ctx.setFillColor(backgroundColor().value_or(gfx::Color::whiteColor()));
            ctx.fillPath();
            ctx.beginPath();
            ctx.addRoundedRect(b.insetBy(0.5, 0.5), kRoundedRadius);
            ctx.setLineWidth(1);
            ctx.setStrokeColor(gfx::Color::white(0.62));
            ctx.strokePath();
            break;
        case TextBorderStyle::Bezel:
            ctx.setFillColor(gfx::Color::whiteColor());
            ctx.fillRect(b);
            ctx.setStrokeColor(gfx::Color::white(0.45));
            ctx.strokeRect(b.insetBy(0.5, 0.5), 1);
            ctx.setFillColor(gfx::Color::white(0.75));
            ctx.fillRect({b.x() + 1, b.y() + 1, b.width() - 2, 1});
            break;
        case TextBorderStyle::Line:
            ctx.setStrokeColor(gfx::Color::white(0.2));
            ctx.strokeRect(b.insetBy(0.5, 0.5), 1);
            break;
        case TextBorderStyle::None:
            break;
        }
    }
    const gfx::Rect area = editing_ ? editingRectForBounds(b) : textRectForBounds(b);
    const bool placeholder = text_.empty();
    const std::string shown = placeholder ? placeholder_ : (secure_ ? bullets(text_) : text_);
    gfx::Font f = font_;
    // A hint shrinks to show whole (down to a small size) rather than end
    // in "…" in a narrow field.
    constexpr double kSmallestHint = 10;
    if ((adjustsFontSize_ || placeholder) && !shown.empty() && area.width() > 0) {
        const double wanted = adjustsFontSize_ ? minimumFontSize_ : kSmallestHint;
        // Capped at the font's own size, so a small font is not enlarged, and kept at 1 or more,
        // so the default minimum of 0 cannot shrink text to nothing.
        const double floorSize = std::max(1.0, std::min(wanted, font_.size()));
        // Shrinks a point at a time and lands exactly on the floor: with a floor of 10, 11.5 goes
        // to 10.5, then 10. Text still too wide is truncated below.
        while (f.size() > floorSize && gfx::measureText(shown, f).width > area.width())
            f = f.withSize(std::max(floorSize, f.size() - 1));
    }
    const double lineH = f.lineHeight();
    double y = area.midY() - lineH / 2;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Top && borderStyle_ == TextBorderStyle::None)
        y = area.minY();
    const gfx::Rect line{area.x(), y, area.width(), lineH};
    gfx::Color color = placeholder ? gfx::Color::white(0.7) : textColor_;
    if (!isEnabled()) color = color.withAlpha(color.a * 0.5);
    double textWidth = 0;
    if (!shown.empty()) {
        ctx.saveGState();
        ctx.clipToRect(area);
        // While editing the head is cut, which keeps the end of the text, where typing goes, in
        // view. The width returned places the caret.
        textWidth =
            gfx::drawTextInRect(ctx, shown, line, f, color, alignment_,
                                editing_ ? gfx::LineBreak::HeadTruncation : gfx::LineBreak::TailTruncation, 1)
                .width;
        ctx.restoreGState();
    }
    if (editing_) {
        // The caret after the text.
        double x = area.x() + (placeholder ? 0 : textWidth);
        // With an area at x 10, 100 wide, and text 40 wide, the caret falls at 50, 80 or 109 for
        // left, centre and right. A placeholder counts as no width, since it is not content.
        if (alignment_ == TextAlignment::Center) x = area.midX() + (placeholder ? 0 : textWidth / 2);
        if (alignment_ == TextAlignment::Right) x = area.maxX() - 1;
        // Text that fills the area would otherwise push the caret past its right edge.
        x = std::min(x, area.maxX() - 1);
        ctx.setFillColor(gfx::Color::rgb255(66, 107, 242));
        ctx.fillRect({x, line.y() + 1, 2, std::max(0.0, lineH - 2)});
    }
    if (showsClearButton()) {
        const gfx::Rect c = clearButtonRectForBounds(b);
        ctx.setFillColor(gfx::Color::white(0.7));
        ctx.fillEllipseInRect(c);
        ctx.setStrokeColor(gfx::Color::whiteColor());
        ctx.setLineWidth(1.8);
        // Each arm of the cross reaches a quarter of the button's width, 4.75 points, from the
        // centre along both axes.
        const double k = c.width() / 4;
        ctx.strokeLine({c.midX() - k, c.midY() - k}, {c.midX() + k, c.midY() + k});
        ctx.strokeLine({c.midX() + k, c.midY() - k}, {c.midX() - k, c.midY() + k});
    }
}

} // namespace ui
