/*
 * Draws an on-screen keyboard and turns touches on it into edits of the first responder. The keys
 * live in a cached list that buildKeys fills from the layout, the shift state, the return title
 * and the bounds; the setters here mark it stale with invalidateKeys, and the next call to keys()
 * rebuilds it. Touch handlers map a point to an index in that list with indexAt and keep it in
 * pressed_, which drawRect uses to darken a cap. On lift, pressKey acts on the key, which may
 * itself change the shift state or layout and so make the list stale again.
 */
#include "ui/KeyboardView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Context.h"
#include "gfx/Text.h"
#include "ui/Touch.h"

namespace ui {

namespace {

constexpr int kRows = 4;
// Room around a key's cap inside its slot.
constexpr double kGapX = 3, kGapY = 6;

std::string upper(std::string s) {
    // toupper is undefined for a negative value other than EOF, which a plain char can hold, so
    // each byte goes through unsigned char first.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isPad(KeyboardView::Layout layout) {
    return layout == KeyboardView::Layout::NumberPad || layout == KeyboardView::Layout::DecimalPad;
}

} // namespace

KeyboardView::KeyboardView(const gfx::Rect& frame) : View(frame) {
    setOpaque(true);
    setMultipleTouchEnabled(false);
    setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleTopMargin);
}

KeyboardView::Layout KeyboardView::layoutFor(KeyboardType type) {
    switch (type) {
    case KeyboardType::NumberPad:
    case KeyboardType::PhonePad:
        return Layout::NumberPad;
    case KeyboardType::DecimalPad:
        return Layout::DecimalPad;
    case KeyboardType::NumbersAndPunctuation:
        return Layout::Symbols;
    default:
        return Layout::Letters;
    }
}

void KeyboardView::setKeyboardLayout(Layout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    // A new layout starts unshifted, and pressed_ has to go because it is an index into the old
    // key list: the same number would light up an unrelated key in the new one.
    shifted_ = false;
    pressed_.reset();
    invalidateKeys();
}

void KeyboardView::setReturnKeyType(ReturnKeyType type) {
    std::string title;
    switch (type) {
    case ReturnKeyType::Go:
        title = "Go";
        break;
    case ReturnKeyType::Google:
        title = "Google";
        break;
    case ReturnKeyType::Join:
        title = "Join";
        break;
    case ReturnKeyType::Next:
        title = "Next";
        break;
    case ReturnKeyType::Route:
        title = "Route";
        break;
    case ReturnKeyType::Search:
        title = "Search";
        break;
    case ReturnKeyType::Send:
        title = "Send";
        break;
    case ReturnKeyType::Yahoo:
        title = "Yahoo";
        break;
    case ReturnKeyType::Done:
        title = "Done";
        break;
    case ReturnKeyType::EmergencyCall:
        title = "Emergency";
        break;
    default:
        title = "return";
        break;
    }
    if (title == returnTitle_) return;
    returnTitle_ = title;
    invalidateKeys();
}

void KeyboardView::setFrame(const gfx::Rect& frame) {
    View::setFrame(frame);
    invalidateKeys();
}

// Only marks the list stale. The old keys_ stay in place until keys() is next called, which is
// when references and pointers to its keys stop being good.
void KeyboardView::invalidateKeys() {
    keysValid_ = false;
    setNeedsDisplay();
}

const std::vector<KeyboardView::Key>& KeyboardView::keys() const {
    if (!keysValid_) buildKeys();
    return keys_;
}

// Runs from const callers, hence the mutable cache. For one layout the keys come out in the same
// order whatever the shift state or size, so a pressed_ index still means the same key after a
// rebuild.
void KeyboardView::buildKeys() const {
    keys_.clear();
    keysValid_ = true;
    const double W = bounds().width(), H = bounds().height();
    const double rowH = H / kRows;
    auto add = [&](KeyKind kind, std::string label, std::string text, double x, int row, double w) {
        keys_.push_back({kind, std::move(label), std::move(text), {x, row * rowH, w, rowH}});
    };
    if (isPad(layout_)) {
        // A grid of three columns; the bottom row holds the point (decimal
        // pad), 0 and delete.
        const double colW = W / 3;
        for (int i = 0; i < 9; ++i) {
            const std::string d(1, char('1' + i));
            add(KeyKind::Character, d, d, colW * (i % 3), i / 3, colW);
        }
        // The left slot is filled on both pads. On the number pad a Blank key holds it, so a touch
        // there finds that key and not the 0 beside it.
        if (layout_ == Layout::DecimalPad)
            add(KeyKind::Character, ".", ".", 0, 3, colW);
        else
            add(KeyKind::Blank, "", "", 0, 3, colW);
        add(KeyKind::Character, "0", "0", colW, 3, colW);
        add(KeyKind::Backspace, "delete", "", colW * 2, 3, colW);
        return;
    }
    const double slot = W / 10;
    auto row = [&](const std::vector<std::string>& chars, int r, double x0, double w) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const std::string label = layout_ == Layout::Letters && shifted_ ? upper(chars[i]) : chars[i];
            add(KeyKind::Character, label, label, x0 + w * double(i), r, w);
        }
    };
    const double side = slot * 1.35;
    if (layout_ == Layout::Letters) {
        row({"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"}, 0, 0, slot);
        row({"a", "s", "d", "f", "g", "h", "j", "k", "l"}, 1, slot / 2, slot);
        add(KeyKind::Shift, "shift", "", 0, 2, side);
        row({"z", "x", "c", "v", "b", "n", "m"}, 2, slot * 1.5, slot);
        add(KeyKind::Mode, "123", "", 0, 3, slot * 2.5);
    } else {
        row({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, 0, 0, slot);
        row({"-", "/", ":", ";", "(", ")", "$", "&", "@", "\""}, 1, 0, slot);
        add(KeyKind::Blank, "", "", 0, 2, side);
        // Five wider keys take the room of the seven letters: at 320 wide, 224 / 5 = 44.8 each,
        // from 48 to 272.
        row({".", ",", "?", "!", "'"}, 2, slot * 1.5, (W - slot * 3) / 5);
        add(KeyKind::Mode, "ABC", "", 0, 3, slot * 2.5);
    }
    // Shared by both full layouts and set from the right edge. At 320 wide delete starts at 276.8,
    // leaving 4.8 after the characters end at 272; the bottom row is 80 for mode, 160 for space
    // and 80 for return.
    add(KeyKind::Backspace, "delete", "", W - side, 2, side);
    add(KeyKind::Space, "space", " ", slot * 2.5, 3, slot * 5);
    add(KeyKind::Return, returnTitle_, "", slot * 7.5, 3, W - slot * 7.5);
}

std::optional<std::size_t> KeyboardView::indexAt(gfx::Point p) const {
    const auto& all = keys();
    if (!bounds().contains(p)) return std::nullopt;
    // The nearest key of the row the point is in.
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const gfx::Rect& f = all[i].frame;
        if (p.y < f.minY() || p.y >= f.maxY()) continue;
        // Distance is sideways only, and 0 inside the key. At 320 wide, x = 274 in the third row
        // of letters is 2 from m and 2.8 from delete, so m wins.
        const double d = p.x < f.minX() ? f.minX() - p.x : p.x > f.maxX() ? p.x - f.maxX() : 0;
        // Strictly less keeps the first key on a tie, so a point on the edge two keys share goes
        // to the left one.
        if (!best || d < bestDistance) best = i, bestDistance = d;
    }
    // Blank keys take part in the search and are dropped only here; skipping them earlier would
    // hand their area to a neighbour.
    if (best && all[*best].kind == KeyKind::Blank) return std::nullopt;
    return best;
}

// The pointer is into keys_ and lasts until the list is next rebuilt.
const KeyboardView::Key* KeyboardView::keyAt(gfx::Point p) const {
    const auto i = indexAt(p);
    return i ? &keys()[*i] : nullptr;
}

// Matches the label as shown, so with shift on "Q" is found and "q" is not.
const KeyboardView::Key* KeyboardView::keyLabelled(const std::string& label) const {
    for (const Key& k : keys())
        if (k.label == label) return &k;
    return nullptr;
}

void KeyboardView::pressKey(const Key& pressedKey) {
    // The key may go with the layout (shift, mode) and the view with the
    // keyboard (return): work on copies and keep the view alive.
    const Key key = pressedKey;
    const auto keep = sharedFromThis();
    // Null when nothing is first responder or when it takes no text; the shift and mode keys still
    // work then.
    auto* input = dynamic_cast<TextInput*>(Responder::firstResponder());
    switch (key.kind) {
    case KeyKind::Character:
    case KeyKind::Space:
        // One-shot shift: it ends with the first character or space. The copied key still holds
        // the capital, so clearing shift first doesn't change what is typed.
        if (shifted_) {
            shifted_ = false;
            invalidateKeys();
        }
        if (input) input->insertText(key.text);
        break;
    case KeyKind::Shift:
        shifted_ = !shifted_;
        invalidateKeys();
        break;
    case KeyKind::Backspace:
        if (input) input->deleteBackward();
        break;
    case KeyKind::Mode:
        setKeyboardLayout(layout_ == Layout::Letters ? Layout::Symbols : Layout::Letters);
        break;
    case KeyKind::Return:
        if (input) input->pressReturn();
        break;
    case KeyKind::Blank:
        break;
    }
}

// ---- Touches: a key acts when the finger lifts on it.

void KeyboardView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    pressed_ = indexAt(touches.front()->locationInView(this));
    setNeedsDisplay();
}

void KeyboardView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    const auto now = indexAt(touches.front()->locationInView(this));
    if (now == pressed_) return;
    pressed_ = now;
    setNeedsDisplay();
}

void KeyboardView::touchesEnded(const TouchSet& touches, const Event&) {
    // pressed_ is empty after a cancel or when the finger was last seen off the keys, and the lift
    // then does nothing.
    if (touches.empty() || !pressed_) return;
    const auto i = indexAt(touches.front()->locationInView(this));
    // Cleared before pressKey, which may swap the layout or close the keyboard. The key under the
    // lift acts, even if the touch began on another one.
    pressed_.reset();
    setNeedsDisplay();
    if (i) pressKey(keys()[*i]);
}

void KeyboardView::touchesCancelled(const TouchSet&, const Event&) {
    pressed_.reset();
    setNeedsDisplay();
}

// ---- Drawing

namespace {

const gfx::Color kBackTop = gfx::Color::hex(0xA9AEB8), kBackBottom = gfx::Color::hex(0x7E8492);
const gfx::Color kKeyLight = gfx::Color::hex(0xFBFBFC), kKeyLightPressed = gfx::Color::hex(0xBFC4CC);
const gfx::Color kKeyDark = gfx::Color::hex(0x8A909C), kKeyDarkPressed = gfx::Color::hex(0x6A707C);
const gfx::Color kKeyShadow = gfx::Color::hex(0x4A4E57, 0.8);
const gfx::Color kInkDark = gfx::Color::hex(0x1A1A1A), kInkLight = gfx::Color::whiteColor();

void drawShiftArrow(gfx::Context& ctx, const gfx::Rect& cap, gfx::Color color, bool filled) {
    const double cx = cap.midX(), cy = cap.midY(), s = std::min(cap.width(), cap.height()) * 0.22;
    ctx.beginPath();
    ctx.addLines({{cx, cy - s * 1.5},
                  {cx + s * 1.4, cy},
                  {cx + s * 0.6, cy},
                  {cx + s * 0.6, cy + s * 1.4},
                  {cx - s * 0.6, cy + s * 1.4},
                  {cx - s * 0.6, cy},
                  {cx - s * 1.4, cy}});
    ctx.closePath();
    if (filled) {
        ctx.setFillColor(color);
        ctx.fillPath();
    } else {
        ctx.setStrokeColor(color);
        ctx.setLineWidth(1.5);
        ctx.strokePath();
    }
}

void drawDeleteMark(gfx::Context& ctx, const gfx::Rect& cap, gfx::Color color) {
    // A cap 42 high would give 14.28, held to 14, so the mark is 21 wide; on lower caps it shrinks
    // with them.
    const double cx = cap.midX(), cy = cap.midY(), h = std::min(cap.height() * 0.34, 14.0), w = h * 1.5;
    const double left = cx - w / 2;
    ctx.setStrokeColor(color);
    ctx.setLineWidth(1.5);
    ctx.beginPath();
    ctx.addLines({{left, cy},
                  {left + h / 2, cy - h / 2},
                  {left + w, cy - h / 2},
                  {left + w, cy + h / 2},
                  {left + h / 2, cy + h / 2}});
    ctx.closePath();
    ctx.strokePath();
    const double xc = left + w * 0.6, d = h * 0.2;
    ctx.strokeLine({xc - d, cy - d}, {xc + d, cy + d});
    ctx.strokeLine({xc - d, cy + d}, {xc + d, cy - d});
}

} // namespace

void KeyboardView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    ctx.saveGState();
    ctx.clipToRect(b);
    ctx.drawLinearGradient(gfx::Gradient::twoStop(kBackTop, kBackBottom), {0, b.minY()}, {0, b.maxY()});
    ctx.restoreGState();
    ctx.setFillColor(gfx::Color::hex(0x3C3F45));
    ctx.fillRect({b.minX(), b.minY(), b.width(), 1});
    const bool pad = isPad(layout_);
    const auto& all = keys();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Key& k = all[i];
        if (k.kind == KeyKind::Blank) continue;
        const bool pressed = pressed_ && *pressed_ == i;
        const bool light = k.kind == KeyKind::Character || k.kind == KeyKind::Space;
        // Only the drawn cap is inset. Touches use the full slot, so a tap in the gap still finds
        // a key.
        const gfx::Rect cap = pad ? k.frame.insetBy(1, 1) : k.frame.insetBy(kGapX, kGapY);
        const double radius = pad ? 2 : 5;
        // The key's shadow, a point below it, then its cap.
        ctx.setFillColor(kKeyShadow);
        ctx.beginPath();
        ctx.addRoundedRect(cap.offsetBy(0, 1), radius);
        ctx.fillPath();
        ctx.setFillColor(light ? (pressed ? kKeyLightPressed : kKeyLight) : (pressed ? kKeyDarkPressed : kKeyDark));
        ctx.beginPath();
        ctx.addRoundedRect(cap, radius);
        ctx.fillPath();
        const gfx::Color ink = light ? kInkDark : kInkLight;
        switch (k.kind) {
        case KeyKind::Shift:
            drawShiftArrow(ctx, cap, shifted_ ? gfx::Color::hex(0x1E6FE8) : ink, shifted_);
            break;
        case KeyKind::Backspace:
            drawDeleteMark(ctx, cap, ink);
            break;
        default: {
            // Words such as "space" or "123" get the smaller bold font; characters keep the large
            // one.
            const bool word = k.label.size() > 1 && k.kind != KeyKind::Character;
            const gfx::Font font = word ? gfx::Font::boldSystem(15) : gfx::Font::system(pad ? 24 : 21);
            const double lh = font.lineHeight();
            gfx::drawTextInRect(ctx, k.label, {cap.minX(), cap.midY() - lh / 2, cap.width(), lh}, font,
                                k.kind == KeyKind::Space ? gfx::Color::hex(0x6E7380) : ink,
                                gfx::TextAlignment::Center, gfx::LineBreak::Clip);
            break;
        }
        }
    }
}

} // namespace ui
