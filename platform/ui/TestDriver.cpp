/*
 * Operates a window from code the way a user would: it looks up views, sends made-up touches,
 * types into the focused input, presses modal buttons, and writes the view tree as text or the
 * picture as PNG. Gestures keep their fingers in touches_ from the press to the release or cancel,
 * and moves or releases without a press are ignored. Touch events are stamped with the main run
 * loop's time, which drags and pinches advance themselves before each move. Taps on a view first
 * let running animations bring it to rest, then check by hit test that the touch would reach it.
 */
#include "ui/TestDriver.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Splits UTF-8 text into characters (whole sequences; a broken sequence
// yields its bytes one by one rather than being lost).
std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; a stray continuation byte or an invalid lead
        // counts as 1.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        // A sequence cut off by the end of the text is taken as a single byte, which also keeps
        // the check below within the string.
        if (i + n > text.size()) n = 1;
        // Setting n to 1 also ends the loop. C3 A9 stays one character, while C3 41 yields C3
        // alone and then 41 as its own character.
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// %g drops trailing zeros and keeps six significant digits, so 44.0 prints as 44 and 0.5 as 0.5.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

TestDriver::TestDriver(Window* window)
    : window_(window ? window : Application::sharedApplication().keyWindow()) {}

TestDriver::~TestDriver() = default;

Window& TestDriver::window() const {
    return *window_;
}

// A hidden or fully transparent ancestor hides the view too. Position and clipping are not looked
// at, so a view scrolled out of sight still counts as visible.
bool TestDriver::isVisible(const View& view) {
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0.0) return false;
    return true;
}

void TestDriver::walk(const std::function<void(View&)>& visit, bool includeHidden) const {
    std::function<void(View&)> rec = [&](View& v) {
        // Returning here skips the whole subtree, so a view under a hidden parent is not visited
        // even if it is not hidden itself.
        if (!includeHidden && (v.isHidden() || v.alpha() <= 0.0)) return;
        visit(v);
        for (View* sub : v.subviewsInDrawingOrder())
            rec(*sub);
    };
    if (window_) rec(*window_);
}

View* TestDriver::findByText(const std::string& text, bool includeHidden) const {
    auto all = findAllByText(text, includeHidden);
    // The walk follows drawing order with parents before children, so the last match is the one
    // drawn latest. findByClass takes the first match instead.
    return all.empty() ? nullptr : all.back();
}

std::vector<View*> TestDriver::findAllByText(const std::string& text, bool includeHidden) const {
    std::vector<View*> out;
    walk(
        [&](View& v) {
            if (v.displayedText() == text) out.push_back(&v);
        },
        includeHidden);
    return out;
}

View* TestDriver::findByTag(int tag) const {
    return window_ ? window_->viewWithTag(tag) : nullptr;
}

View* TestDriver::findByClass(const std::string& className, bool includeHidden) const {
    auto all = findAllByClass(className, includeHidden);
    return all.empty() ? nullptr : all.front();
}

std::vector<View*> TestDriver::findAllByClass(const std::string& className, bool includeHidden) const {
    std::vector<View*> out;
    walk(
        [&](View& v) {
            if (v.className() == className) out.push_back(&v);
        },
        includeHidden);
    return out;
}

// Follows a slash-separated path down from the window. A segment of digits picks a subview by
// position, and a class name with an optional [n] picks the nth direct subview of that class,
// counted from 0. "0/Label[1]" is the second Label in the window's first subview. Hidden views
// count, and an empty path gives the window itself.
View* TestDriver::findByPath(const std::string& path) const {
    View* v = window_;
    std::stringstream in(path);
    std::string seg;
    while (v && std::getline(in, seg, '/')) {
        // Leading, doubled and trailing slashes are thus ignored.
        if (seg.empty()) continue;
        const auto& subs = v->subviews();
        if (seg.find_first_not_of("0123456789") == std::string::npos) {
            const std::size_t i = std::stoul(seg);
            v = i < subs.size() ? subs[i].get() : nullptr;
            continue;
        }
        std::string name = seg;
        // Stays 0 without brackets, so "Label" means the same as "Label[0]".
        std::size_t index = 0;
        if (const auto open = seg.find('['); open != std::string::npos && seg.back() == ']') {
            name = seg.substr(0, open);
            const std::string digits = seg.substr(open + 1, seg.size() - open - 2);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
            index = std::stoul(digits);
        }
        View* next = nullptr;
        for (const auto& sub : subs) {
            if (sub->className() != name) continue;
            // Counts down over matching subviews: for [1] the first match lowers index to 0 and
            // the second is taken. Running out leaves next null, which ends the outer loop.
            if (index == 0) {
                next = sub.get();
                break;
            }
            --index;
        }
        v = next;
    }
    return v;
}

// ---- Touches

void TestDriver::send(const std::vector<std::shared_ptr<Touch>>& touches) {
    Event event(EventType::Touches, foundation::RunLoop::main().now());
    for (const auto& t : touches) {
        t->setTimestamp(event.timestamp());
        event.addTouch(t);
    }
    Application& app = Application::sharedApplication();
    // The event is dropped while the application ignores interaction, but the callers have already
    // updated their touches, so the gesture's own state still moves on.
    if (app.isIgnoringInteractionEvents()) return;
    window_->sendEvent(event);
}

// Starts a one-finger gesture. The same Touch object is then moved and released by touchMove and
// touchUp, so the window sees a single finger throughout.
void TestDriver::touchDown(gfx::Point p, int tapCount) {
    auto touch = std::make_shared<Touch>();
    touch->setLocation(p);
    touch->setPhase(TouchPhase::Began);
    touch->setTapCount(tapCount);
    touch->setWindow(window_);
    touches_.assign(1, touch);
    send(touches_);
}

void TestDriver::touchMove(gfx::Point p) {
    if (touches_.empty()) return;
    touches_.front()->moveTo(p);
    touches_.front()->setPhase(TouchPhase::Moved);
    send(touches_);
}

void TestDriver::touchUp(gfx::Point p) {
    if (touches_.empty()) return;
    if (!(touches_.front()->locationInWindow() == p)) touches_.front()->moveTo(p);
    touches_.front()->setPhase(TouchPhase::Ended);
    // touches_ is emptied before sending, so a handler that starts a new gesture through this
    // driver does not have its touch cleared afterwards.
    const auto done = std::move(touches_);
    touches_.clear();
    send(done);
}

void TestDriver::touchCancel() {
    if (touches_.empty()) return;
    for (auto& t : touches_)
        t->setPhase(TouchPhase::Cancelled);
    const auto done = std::move(touches_);
    touches_.clear();
    send(done);
}

// A tapCount of 2 sends two full taps, the first numbered 1 and the second 2, with no time passing
// between them. Zero or less sends nothing.
void TestDriver::tapAt(gfx::Point p, int tapCount) {
    for (int i = 1; i <= tapCount; ++i) {
        touchDown(p, i);
        touchUp(p);
    }
}

// The point is in the view's own coordinates. Returns false, with no touch sent, if the view is
// null, invisible, in another window or covered by an unrelated view at that point.
bool TestDriver::tapAt(View* view, gfx::Point point, int tapCount) {
    if (!view || view->window() != window_ || !isVisible(*view)) return false;
    // A finger waits for a view on its way (drawn moving) to arrive.
    if (auto weak = view->weak_from_this(); !weak.expired()) {
        auto moving = [&weak] {
            // Advancing the clock runs other code that may destroy the view, so it is locked
            // afresh for each check; a view that is gone counts as not moving.
            const auto held = weak.lock();
            for (const View* v = held.get(); v; v = v->superview())
                if (Animation::ignoresTouches(*v)) return true;
            return false;
        };
        // Waits at most 240 frames of 1/60 s, which is 4 seconds, so an endless animation cannot
        // hang the caller.
        for (int frames = 0; frames < 240 && Animation::movingCount() > 0 && moving(); ++frames)
            foundation::RunLoop::main().advance(1.0 / 60);
        // The expiry test must come first, as the raw pointer may dangle after the wait.
        if (weak.expired() || view->window() != window_) return false;
    }
    const gfx::Point p = view->convertPointTo(point, nullptr);
    // The touch must reach the view, or the control or cell that the view
    // is part of (a button's title, a row's label).
    View* hit = window_->hitTest(p, nullptr);
    if (!hit || !(hit->isDescendantOfView(view) || view->isDescendantOfView(hit))) return false;
    tapAt(p, tapCount);
    return true;
}

bool TestDriver::tap(View* view, int tapCount) {
    if (!view) return false;
    const gfx::Rect b = view->bounds();
    return tapAt(view, b.center(), tapCount);
}

void TestDriver::drag(gfx::Point from, gfx::Point to, int steps) {
    // At least one step, since the count divides below.
    steps = std::max(1, steps);
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before each move so that the events carry different timestamps.
        advance(0.016);
        const double f = double(i) / steps;
        // The points are evenly spaced and the last one falls on the target: y from 300 to 100 in
        // 4 steps gives 250, 200, 150, 100.
        touchMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touchUp(to);
}

// dx and dy are the finger's travel from the view's centre, not a change of content offset; a
// negative dy drags upwards.
void TestDriver::scroll(View* view, double dx, double dy, int steps) {
    if (!view) return;
    const gfx::Point c = view->convertPointTo(view->bounds().center(), nullptr);
    drag(c, {c.x + dx, c.y + dy}, steps);
}

void TestDriver::pinch(gfx::Point center, double startDistance, double endDistance, int steps) {
    steps = std::max(1, steps);
    auto a = std::make_shared<Touch>(), b = std::make_shared<Touch>();
    a->setLocation({center.x - startDistance / 2, center.y});
    b->setLocation({center.x + startDistance / 2, center.y});
    for (auto& t : {a, b}) {
        t->setPhase(TouchPhase::Began);
        t->setWindow(window_);
    }
    touches_ = {a, b};
    send(touches_);
    for (int i = 1; i <= steps; ++i) {
        advance(0.016);
        // The fingers stay level and symmetric about the centre. With centre x 160 and a distance
        // from 100 to 200 in 2 steps, they start at 110 and 210, then go to 85 and 235, then 60
        // and 260.
        const double d = startDistance + (endDistance - startDistance) * double(i) / steps;
        a->moveTo({center.x - d / 2, center.y});
        b->moveTo({center.x + d / 2, center.y});
        a->setPhase(TouchPhase::Moved);
        b->setPhase(TouchPhase::Moved);
        // Both fingers travel in one event, so a handler gets their new positions together.
        send(touches_);
    }
    a->setPhase(TouchPhase::Ended);
    b->setPhase(TouchPhase::Ended);
    const auto done = std::move(touches_);
    touches_.clear();
    send(done);
}

// ---- Typing

TextInput* TestDriver::firstResponderInput() const {
    // Null when nothing has focus or when the first responder takes no text.
    return dynamic_cast<TextInput*>(Responder::firstResponder());
}

bool TestDriver::type(const std::string& text) {
    for (const auto& ch : utf8Characters(text)) {
        // Looked up again for each character, because a character or a return may move the focus;
        // the rest then goes to the new input. If focus is lost midway the result is false, but
        // what was typed before stays.
        TextInput* input = firstResponderInput();
        if (!input) return false;
        if (ch == "\n") {
            input->pressReturn();
        } else {
            input->insertText(ch);
        }
    }
    return true;
}

bool TestDriver::paste(const std::string& text) {
    TextInput* input = firstResponderInput();
    if (!input) return false;
    // Handed over in one call, newlines included, whereas type() sends characters singly and turns
    // a newline into a press of return.
    input->paste(text);
    return true;
}

bool TestDriver::pressReturn() {
    TextInput* input = firstResponderInput();
    if (!input) return false;
    input->pressReturn();
    return true;
}

bool TestDriver::backspace(int times) {
    for (int i = 0; i < times; ++i) {
        TextInput* input = firstResponderInput();
        if (!input) return false;
        input->deleteBackward();
    }
    return true;
}

// ---- Modals

std::vector<TestDriver::ModalInfo> TestDriver::modals() const {
    std::vector<ModalInfo> out;
    for (const auto& m : window_->modals())
        out.push_back({m->modalKind(), m->title(), m->message(), m->buttonTitles()});
    return out;
}

Modal* TestDriver::topModal() const {
    return window_->topModal();
}

bool TestDriver::tapModalButton(int index) {
    Modal* m = topModal();
    return m && m->tapButton(index);
}

bool TestDriver::tapModalButton(const std::string& title) {
    Modal* m = topModal();
    if (!m) return false;
    const auto titles = m->buttonTitles();
    // Titles must match exactly, and the first of several equal ones is pressed.
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return m->tapButton(int(i));
    return false;
}

// ---- Device and clock

void TestDriver::rotate(InterfaceOrientation orientation) {
    Application::sharedApplication().rotateDevice(orientation);
}
void TestDriver::enterBackground() {
    Application::sharedApplication().enterBackground();
}
void TestDriver::enterForeground() {
    Application::sharedApplication().enterForeground();
}
void TestDriver::advance(double seconds) {
    foundation::RunLoop::main().advance(seconds);
}

// ---- Output

std::string TestDriver::dumpTree(const View* root) const {
    std::ostringstream out;
    std::function<void(const View&, int)> rec = [&](const View& v, int depth) {
        const gfx::Rect f = v.frame();
        out << std::string(std::size_t(depth) * 2, ' ') << v.className() << " (" << number(f.x()) << ", "
            << number(f.y()) << ", " << number(f.width()) << ", " << number(f.height()) << ")";
        // A tag of 0, a zero scroll offset, empty text and full alpha are left out to keep the
        // lines short.
        if (v.tag() != 0) out << " tag=" << v.tag();
        if (auto* scroll = dynamic_cast<const ScrollView*>(&v); scroll && !(scroll->contentOffset() == gfx::Point{}))
            out << " offset=(" << number(scroll->contentOffset().x) << ", " << number(scroll->contentOffset().y)
                << ")";
        const std::string text = v.displayedText();
        if (!text.empty()) out << " \"" << text << "\"";
        if (v.isHidden()) out << " hidden";
        if (v.alpha() < 1) out << " alpha=" << number(v.alpha());
        out << '\n';
        for (const auto& sub : v.subviews())
            rec(*sub, depth + 1);
    };
    // A null root means the whole window; without a window the result is an empty string.
    if (root)
        rec(*root, 0);
    else if (window_)
        rec(*window_, 0);
    return out.str();
}

Renderer& TestDriver::renderer() {
    // Made on first use and kept, so later pictures go through the same renderer.
    if (!renderer_) renderer_ = std::make_unique<Renderer>(*window_);
    return *renderer_;
}

bool TestDriver::renderPng(const std::string& path, std::string* error) {
    return renderer().writePng(path, error);
}

} // namespace ui
