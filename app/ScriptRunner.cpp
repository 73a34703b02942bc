/*
 * Plays the script as a chain of run loop callbacks, so the app keeps running between commands.
 * step() parses the line at next_ and hands it to run(), which either acts at once, asks for a
 * retry, or queues finger steps in gesture_. playGesture() sends those steps on their own timing
 * and then schedules the next step(). A retry leaves next_ where it is, so the same line is parsed
 * again until retryUntil_ passes. Each exit goes through finish(), which reports once. The free
 * functions above the class methods parse arguments and work out whether a finger could reach a
 * view.
 */
#include "ScriptRunner.h"

#include "device/Accelerometer.h"
#include "device/LocationManager.h"
#include "device/SmsComposer.h"
#include "foundation/RunLoop.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELManager.h"
#include "shell/ShellFunctions.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Modal.h"
#include "ui/PickerView.h"
#include "ui/Renderer.h"
#include "ui/TextInput.h"
#include "ui/Animation.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    // For "  ab " the first kept character is at 2 and the last at 3, so two characters are
    // copied. A text of blanks alone gives an empty string.
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "3s" fails because parsing stops at the "s", and "inf"
    // and "nan" fail the finite test. out may have been written even when the result is false.
    return end && *end == '\0' && std::isfinite(out);
}

// Reads exactly count numbers from text.
bool parseNumbers(const std::string& text, std::size_t count, std::vector<double>& out) {
    std::istringstream in(text);
    std::string word;
    out.clear();
    while (in >> word) {
        double v = 0;
        // A bad word leaves the numbers read so far in out, so callers use the vector only after a
        // true result.
        if (!parseNumber(word, v)) return false;
        out.push_back(v);
    }
    return out.size() == count;
}

std::string pointText(gfx::Point p) {
    char buf[48];
    // %g prints at most six significant digits, so two coordinates with their punctuation fit the
    // buffer even in exponent form.
    std::snprintf(buf, sizeof buf, "(%g, %g)", p.x, p.y);
    return buf;
}

bool makeFolderFor(const std::string& path, std::string& error) {
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.png" has no parent folder, and there is nothing to make.
    if (folder.empty()) return true;
    std::error_code ec;
    // With the error_code overload a failure comes back as a value, and the run ends with a
    // message instead of an exception.
    std::filesystem::create_directories(folder, ec);
    if (ec) error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return !ec;
}

// The view to touch for a shown text: a control that holds the text's label
// takes the touch itself.
ui::View* touchTarget(ui::View* view) {
    // The search starts at the view itself and stops at the nearest control above it. With no
    // control on the way up, the view found by its text is the target.
    for (ui::View* v = view; v; v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return v;
    return view;
}

// How a finger reaches a view: the part of it on screen (not clipped by
// scroll views or the window), the point it would touch there and what that
// touch lands on.
struct Reach {
    enum State { Reachable, OffScreen, Covered };
    State state = OffScreen;
    ui::View* target = nullptr;
    gfx::Point point;
    ui::View* hit = nullptr;
    // 0 on the screens, else 1 + the place of the alert or sheet that holds
    // it among those shown.
    std::size_t layer = 0;
};

Reach reach(ui::Window& window, ui::View* view) {
    Reach r;
    r.target = touchTarget(view);
    // Everything is measured in window coordinates. The view's rectangle is cut to the window
    // first, then to each ancestor that clips, so what is left is the part a user could see if
    // nothing lay on top.
    gfx::Rect shown = view->convertRectTo(view->bounds(), nullptr).intersection(window.bounds());
    for (const ui::View* a = view->superview(); a && a != &window; a = a->superview())
        if (a->clipsToBounds()) shown = shown.intersection(a->convertRectTo(a->bounds(), nullptr));
    const auto& modals = window.modals();
    for (std::size_t i = 0; i < modals.size(); ++i)
        if (view->isDescendantOfView(&modals[i]->modalView())) r.layer = i + 1;
    // Less than one point in either direction counts as off screen. The layer is already set by
    // then, but point and hit are not.
    if (shown.width() < 1 || shown.height() < 1) return r;
    // The touch goes to the middle of the visible part, not of the view: a view from x 0 to 100 of
    // which only 60 to 100 shows is touched at x 80.
    r.point = shown.center();
    r.hit = window.hitTest(r.point, nullptr);
    // The hit may be inside the target, such as a button's title, or around it, such as a row that
    // takes the touch for a label which does not. Any other view, or no hit at all, means that the
    // target is covered.
    const bool lands = r.hit && (r.hit->isDescendantOfView(r.target) || r.target->isDescendantOfView(r.hit));
    r.state = lands ? Reach::Reachable : Reach::Covered;
    return r;
}

// No request of the client waits for its answer: none in the quote
// service's queue, no connection or session renewal under way, none waiting
// to be written or written and unanswered.
bool clientIdle() {
    if (!ZELManager::sharedZELManager().requestQueue().empty()) return false;
    // The network object is asked for only when one exists; without it no reply can be
    // outstanding.
    if (!ZELNetwork::hasNetwork()) return true;
    const ZELNetwork& network = ZELNetwork::network();
    return !network.isAwaitingSessionRenewal() && network.isIdle();
}

} // namespace

double ScriptRunner::patience() {
    // Read from the environment once, at the first call, and kept for the life of the process. A
    // value of "2.5" stretches the waits two and a half times; "0.5", "abc" or an unset variable
    // gives 1, so waits are never shortened.
    static const double factor = [] {
        const char* text = std::getenv("QV_SCRIPT_PATIENCE");
        if (!text) return 1.0;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        return end != text && value > 1 ? value : 1.0;
    }();
    return factor;
}

ScriptRunner::ScriptRunner(std::vector<std::string> lines, Finished finished)
    : lines_(std::move(lines)), finished_(std::move(finished)) {}

ScriptRunner::~ScriptRunner() {
    *alive_ = false;
}

bool ScriptRunner::readFile(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    // Lines are appended exactly as read, blank ones and remarks included, so that an index plus
    // one is the line number used in error messages.
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return true;
}

ui::TestDriver& ScriptRunner::driver() {
    if (!driver_) driver_ = std::make_unique<ui::TestDriver>();
    return *driver_;
}

void ScriptRunner::start() {
    schedule(0);
}

void ScriptRunner::schedule(double delay) {
    // alive_ is the only owner of its flag, so the weak pointer expires with the runner and a
    // callback still waiting in the loop does nothing. The test must come before any use of this.
    std::weak_ptr<bool> alive = alive_;
    foundation::RunLoop::main().schedule(delay, [this, alive] {
        if (!alive.expired()) step();
    });
}

void ScriptRunner::finish(int status, const std::string& message) {
    if (done_) return;
    // Set before the finger is lifted and the callback runs, so a second call made from either
    // returns at once and the result is reported a single time.
    done_ = true;
    // A finger that is still down is lifted first, so the app is not left in the middle of a touch
    // when the run is reported over.
    if (fingerDown_) finger(FingerAction::Up, fingerAt_);
    // The runner has to outlive this callback: after "quit", step() still writes and reads its
    // members once finish() has returned.
    if (finished_) finished_(status, message);
}

void ScriptRunner::settle() {
    // A host's settle takes the place of the renderer here. Without one there must be a key window
    // to draw.
    if (host_.settle) {
        host_.settle();
        return;
    }
    if (ui::Application::sharedApplication().keyWindow()) driver().renderer().render();
}

bool ScriptRunner::onScreen(const std::string& text) {
    auto& d = driver();
    // A covered view counts as on screen, so "expect" passes for a text behind an alert that "tap"
    // would refuse.
    for (ui::View* v : d.findAllByText(text))
        if (reach(d.window(), v).state != Reach::OffScreen) return true;
    return false;
}

void ScriptRunner::finger(FingerAction action, gfx::Point p) {
    // What the finger lands on has its frames: the window lays out before
    // it delivers a touch.
    if (action == FingerAction::Down) settle();
    // Kept up to date for both routes below, since "hold" and finish() lift the finger at the last
    // point it was sent to.
    fingerDown_ = action != FingerAction::Up;
    fingerAt_ = p;
    if (host_.finger) {
        host_.finger(action, p);
        return;
    }
    auto& d = driver();
    switch (action) {
    case FingerAction::Down:
        d.touchDown(p);
        break;
    case FingerAction::Move:
        d.touchMove(p);
        break;
    case FingerAction::Up:
        d.touchUp(p);
        break;
    }
}

void ScriptRunner::addDrag(gfx::Point from, gfx::Point to, double seconds, bool lift) {
    gesture_.push_back({0, FingerAction::Down, from});
    // A drag of 0.3 seconds becomes 18 moves a sixtieth of a second apart. A duration of 0 still
    // gives one move, without delay, straight to the end point.
    const int frames = std::max(1, int(std::lround(seconds / kFrameSeconds)));
    for (int i = 1; i <= frames; ++i) {
        // f runs from 1/frames to 1, so the last move lands on the end point and the lift after it
        // adds no further movement.
        const double f = double(i) / frames;
        gesture_.push_back(
            {seconds / frames, FingerAction::Move, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
    }
    if (lift) gesture_.push_back({0, FingerAction::Up, to});
}

void ScriptRunner::playGesture() {
    // Steps due now are sent at once; the next one waits for its time.
    while (!gesture_.empty() && !done_) {
        // A step with a delay stays at the front of the queue while its timer runs. The callback
        // sets its delay to 0 and comes back in, which makes the loop send it rather than wait for
        // it again.
        if (gesture_.front().delay > 0) {
            std::weak_ptr<bool> alive = alive_;
            foundation::RunLoop::main().schedule(gesture_.front().delay, [this, alive] {
                if (alive.expired()) return;
                gesture_.front().delay = 0;
                playGesture();
            });
            return;
        }
        // Copied and removed before it is sent, because delivering a touch runs app code and the
        // queue should already stand at the next step.
        const Touch t = gesture_.front();
        gesture_.pop_front();
        finger(t.action, t.point);
    }
    // The script goes on only after the last finger step; step() moved next_ past this command
    // before the gesture began.
    if (!done_) schedule(0);
}

bool ScriptRunner::nextIsHold() const {
    // Called while next_ still points at the drag, hence the start at the line after it. Blank
    // lines and remarks are passed over. "hold 1" gives true; "hold 10 20 1" gives false, since it
    // is a press of its own and needs the drag's finger lifted first.
    for (std::size_t i = next_ + 1; i < lines_.size(); ++i) {
        const std::string line = trim(lines_[i]);
        if (line.empty() || line[0] == '#') continue;
        std::vector<double> numbers;
        return line.rfind("hold ", 0) == 0 && parseNumbers(line.substr(5), 1, numbers);
    }
    return false;
}

void ScriptRunner::step() {
    if (done_) return;
    // Loops only over blank lines and remarks. A real command leaves the function in one of the
    // ways below, so at most one command runs in each loop turn.
    while (next_ < lines_.size()) {
        std::string line = trim(lines_[next_]);
        if (line.empty() || line[0] == '#') {
            ++next_;
            continue;
        }
        // Only a space ends the command word. The argument is trimmed again, so extra spaces after
        // the command do not matter.
        std::size_t space = line.find(' ');
        std::string command = line.substr(0, space);
        std::string argument = space == std::string::npos ? std::string() : trim(line.substr(space + 1));
        if (command == "tap" || command == "wait" || command == "expect" || command == "gone" || command == "pick")
            argument = ExpandLineBreaks(argument); // "委托\n买入" is two lines
        // Before the app has made its window, "wait" can still let time pass and "quit" can still
        // end the run; other commands have nothing to act on.
        if (!ui::Application::sharedApplication().keyWindow() && command != "wait" && command != "quit") {
            finish(2, "line " + std::to_string(next_ + 1) + " (" + line + "): the app has no window");
            return;
        }
        bool retry = false;
        double delay = 0;
        std::string error;
        const double now = foundation::RunLoop::main().now();
        // Reset for each attempt, because only "expect" lowers it to 1, and does so after its
        // argument has been checked.
        failStatus_ = 2;
        if (ui::Application::sharedApplication().keyWindow()) settle();
        if (!run(command, argument, retry, delay, error)) {
            if (retry) {
                // A negative value means that no retry is under way. The deadline is fixed at the
                // first failure and kept through later attempts: a "tap" that first fails at 10
                // seconds is tried every 0.1 seconds until 18, an "expect" until 15, with a
                // patience of 1.
                if (retryUntil_ < 0)
                    retryUntil_ = now + (command == "expect" ? kExpectSeconds : kFindSeconds) * patience();
                if (now < retryUntil_) {
                    schedule(kRetrySeconds);
                    return;
                }
            }
            // Reached at once for errors that cannot mend themselves, such as a bad argument, and
            // after the deadline for the others, with the error of the last attempt.
            finish(failStatus_, "line " + std::to_string(next_ + 1) + " (" + line + "): " + error);
            return;
        }
        // Cleared so that the next command gets a full waiting time of its own.
        retryUntil_ = -1;
        ++next_;
        if (done_) return;
        // Finger commands only queue their steps in run(). playGesture() schedules the next line
        // when they have been sent, so scheduling here as well would start a second chain.
        if (!gesture_.empty()) {
            playGesture();
            return;
        }
        schedule(delay);
        return;
    }
    finish(0, {});
}

bool ScriptRunner::tapText(const std::string& text, bool& retry, std::string& error) {
    auto& d = driver();
    const auto shown = d.findAllByText(text);
    if (shown.empty()) {
        retry = true;
        error = "no view shows \"" + text + "\"";
        return false;
    }
    std::vector<Reach> reachable;
    Reach blocked;
    for (ui::View* v : shown) {
        Reach r = reach(d.window(), v);
        if (r.state != Reach::Reachable) {
            // Keeps a covered view in preference to an off-screen one, so the message names what
            // lies in the way if there is such a view.
            if (blocked.state != Reach::Covered) blocked = r;
            continue;
        }
        // A button and its title are one place to tap.
        const bool same = std::any_of(reachable.begin(), reachable.end(),
                                      [&](const Reach& o) { return o.target == r.target || o.hit == r.hit; });
        // Places with the same control, or whose touch lands on the same view, count once. Without
        // this a button found along with its own title would be reported as two views.
        if (!same) reachable.push_back(r);
    }
    if (reachable.empty()) {
        retry = true;
        error = blocked.state == Reach::Covered
                    ? "\"" + text + "\" is covered by " + (blocked.hit ? blocked.hit->className() : "nothing")
                    : "\"" + text + "\" is off screen (scroll it into view first)";
        return false;
    }
    // Layer 0 is the screens and higher numbers are alerts or sheets shown later. If a text is
    // reachable on both layer 0 and layer 1, only the one on layer 1 is kept.
    std::size_t front = 0;
    for (const auto& r : reachable)
        front = std::max(front, r.layer);
    std::erase_if(reachable, [&](const Reach& r) { return r.layer != front; });
    // retry stays false here: several matches in the front layer end the run at once with their
    // points, which can be copied into "tapat".
    if (reachable.size() > 1) {
        error = std::to_string(reachable.size()) + " views show \"" + text + "\", at";
        for (const auto& r : reachable)
            error += " " + pointText(r.point);
        error += "; use tapat";
        return false;
    }
    gesture_.push_back({0, FingerAction::Down, reachable.front().point});
    gesture_.push_back({0, FingerAction::Up, reachable.front().point});
    return true;
}

bool ScriptRunner::pick(const std::string& text, bool& retry, std::string& error) {
    auto pickers = driver().findAll<ui::PickerView>();
    // The frontmost picker first.
    std::reverse(pickers.begin(), pickers.end());
    for (ui::PickerView* picker : pickers) {
        for (int c = 0; c < picker->numberOfComponents(); ++c) {
            for (int row = 0; row < picker->numberOfRowsInComponent(c); ++row) {
                // The title must match exactly, and the first match wins: lower components first,
                // then lower rows.
                if (picker->titleForRow(row, c) != text) continue;
                // Turn the wheel a finger's reach at a time: moving the finger
                // down brings earlier rows into the band.
                const gfx::Rect wheel = picker->rectForComponent(c);
                const double rowH = picker->rowSizeForComponent(c).height;
                const gfx::Point middle = picker->convertPointTo(wheel.center(), nullptr);
                // Positive when the wanted row lies before the selected one. From row 2 to row 7
                // this is -5, played as drags of -2, -2 and -1 rows, each upwards from the middle
                // of the wheel. If the row is already selected no drag is queued and the command
                // is simply done.
                int rows = picker->selectedRowInComponent(c) - row;
                while (rows != 0) {
                    const int turn = std::clamp(rows, -2, 2);
                    addDrag(middle, {middle.x, middle.y + turn * rowH}, 0.1, true);
                    rows -= turn;
                }
                return true;
            }
        }
    }
    // Both cases are tried again, since a picker may still appear or its rows may still change.
    retry = true;
    error = pickers.empty() ? "no picker is shown" : "no picker row shows \"" + text + "\"";
    return false;
}

bool ScriptRunner::shot(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "shot needs a file";
        return false;
    }
    if (!makeFolderFor(path, error)) return false;
    const bool ok = host_.shot ? host_.shot(path, &error) : driver().renderPng(path, &error);
    // Fills in a message when the host or the renderer failed without giving one, so the run does
    // not end with an empty reason.
    if (!ok && error.empty()) error = "cannot write " + path;
    return ok;
}

bool ScriptRunner::runGesture(const std::string& command, const std::string& argument, std::string& error) {
    std::vector<double> n;
    if (command == "tapat") {
        if (!parseNumbers(argument, 2, n)) {
            error = "tapat needs X and Y";
            return false;
        }
        gesture_.push_back({0, FingerAction::Down, {n[0], n[1]}});
        gesture_.push_back({0, FingerAction::Up, {n[0], n[1]}});
        return true;
    }
    if (command == "drag") {
        // The second attempt clears the vector and reads the text afresh, so n holds exactly four
        // or five numbers afterwards.
        if (!parseNumbers(argument, 4, n) && !parseNumbers(argument, 5, n)) {
            error = "drag needs X1 Y1 X2 Y2 and may take SECONDS";
            return false;
        }
        const double seconds = n.size() == 5 ? n[4] : kDragSeconds;
        if (seconds < 0) {
            error = "drag takes a duration of 0 seconds or more";
            return false;
        }
        // When a bare "hold" comes next, no lift is queued. fingerDown_ then stays true and
        // fingerAt_ stays at the end of the drag for that command to use.
        addDrag({n[0], n[1]}, {n[2], n[3]}, seconds, !nextIsHold());
        return true;
    }
    if (command == "swipe") {
        std::istringstream in(argument);
        std::string direction, rest;
        in >> direction;
        // Takes the remainder of the line after the direction: for "left 100 200" that is the
        // start point, and for "left" alone it is empty and the middle of the window is used.
        std::getline(in, rest);
        gfx::Point from = driver().window().bounds().center();
        if (!trim(rest).empty()) {
            if (!parseNumbers(rest, 2, n)) {
                error = "swipe takes a direction and may take a start X Y";
                return false;
            }
            from = {n[0], n[1]};
        }
        // Directions are those of the finger, and y grows downwards: "up" from (160, 240) ends at
        // (160, 90).
        gfx::Point to = from;
        if (direction == "left")
            to.x -= kSwipeDistance;
        else if (direction == "right")
            to.x += kSwipeDistance;
        else if (direction == "up")
            to.y -= kSwipeDistance;
        else if (direction == "down")
            to.y += kSwipeDistance;
        else {
            error = "swipe takes left, right, up or down";
            return false;
        }
        addDrag(from, to, kSwipeSeconds, !nextIsHold());
        return true;
    }
    // hold
    if (parseNumbers(argument, 1, n)) {
        // One number makes sense only while a drag has left its finger down, which nextIsHold()
        // arranges by the same one-number test.
        if (!fingerDown_) {
            error = "hold SECONDS follows a drag or swipe (or use hold X Y SECONDS)";
            return false;
        }
        // The whole hold is the delay before the lift; no moves are sent meanwhile. A negative
        // time is taken as 0.
        gesture_.push_back({std::max(0.0, n[0]), FingerAction::Up, fingerAt_});
        return true;
    }
    if (parseNumbers(argument, 3, n)) {
        gesture_.push_back({0, FingerAction::Down, {n[0], n[1]}});
        gesture_.push_back({std::max(0.0, n[2]), FingerAction::Up, {n[0], n[1]}});
        return true;
    }
    error = "hold needs SECONDS (after a drag) or X Y SECONDS";
    return false;
}

bool ScriptRunner::run(const std::string& command, const std::string& argument, bool& retry, double& delay,
                       std::string& error) {
    auto& d = driver();
    if (command == "wait") {
        double seconds = 0;
        if (argument.empty()) {
            error = "wait needs a number of seconds or a text";
            return false;
        }
        // An argument that is wholly a number is a time, anything else a text: "wait 3" lets three
        // seconds pass, "wait 3s" looks for a view showing "3s".
        if (!parseNumber(argument, seconds)) {
            if (d.findByText(argument)) return true;
            retry = true;
            error = "no view shows \"" + argument + "\"";
            return false;
        }
        if (seconds < 0) {
            error = "wait needs a number of seconds or a text";
            return false;
        }
        // Nothing sleeps here; step() schedules the next line this much later and the app runs in
        // between.
        delay = seconds;
        return true;
    }
    if (command == "idle") {
        if (!argument.empty()) {
            error = "idle takes nothing";
            return false;
        }
        // The screen stands still first: what comes next (a shot) sees
        // the page arrived, not on its way.
        if (ui::Animation::movingCount() > 0) {
            retry = true;
            error = "the screen is still moving";
            return false;
        }
        if (clientIdle()) return true;
        retry = true;
        error = "the client still waits for a reply";
        return false;
    }
    if (command == "gone") {
        if (argument.empty()) {
            error = "gone needs a text";
            return false;
        }
        if (!d.findByText(argument)) return true;
        retry = true;
        error = "\"" + argument + "\" is still shown";
        return false;
    }
    if (command == "expect") {
        if (argument.empty()) {
            error = "expect needs a text";
            return false;
        }
        if (onScreen(argument)) return true;
        retry = true;
        // A text that never comes is a failed check, not a broken script, so the run ends with 1.
        // An "expect" without a text has returned above and still ends with 2.
        failStatus_ = 1;
        // The cast drops fractions: with a patience of 1.5 the bound is 7.5 seconds and the
        // message says 7.
        error = "expected \"" + argument + "\" on screen within " + std::to_string(int(kExpectSeconds * patience())) +
                " seconds";
        return false;
    }
    if (fingerDown_ && command != "hold") {
        // A finger left down by a drag that was to be held lifts first.
        finger(FingerAction::Up, fingerAt_);
    }
    // A finger waits while the screen moves (a page or a form on its way):
    // what is moving is not hit until it arrives.
    const bool touches = command == "tap" || command == "tapat" || command == "drag" || command == "swipe" ||
                         command == "pick";
    if (touches && ui::Animation::movingCount() > 0) {
        retry = true;
        error = "the screen is still moving";
        return false;
    }
    if (command == "tap") {
        if (argument.empty()) {
            error = "tap needs a text";
            return false;
        }
        return tapText(argument, retry, error);
    }
    if (command == "tapat" || command == "drag" || command == "swipe" || command == "hold")
        return runGesture(command, argument, error);
    if (command == "pick") {
        if (argument.empty()) {
            error = "pick needs the text of a row";
            return false;
        }
        return pick(argument, retry, error);
    }
    if (command == "type") {
        // The text arrives trimmed, and "\n" in it is not turned into a line break, unlike in
        // "tap" or "wait".
        if (!d.type(argument)) {
            retry = true;
            error = "nothing takes typed text";
            return false;
        }
        return true;
    }
    if (command == "clear") {
        // Deletes what the focused field holds, a key at a time as a finger
        // would (a field whose text never empties stops after 1000).
        ui::TextInput* input = d.firstResponderInput();
        if (!input) {
            retry = true;
            error = "nothing takes typed text";
            return false;
        }
        for (int i = 0; i < 1000 && input->hasText(); ++i) {
            input->deleteBackward();
            // Asked for again after each key, because a deletion can run app code that moves the
            // focus or drops it. The loop then goes on with the field that has it now, or stops.
            input = d.firstResponderInput();
            if (!input) break;
        }
        return true;
    }
    if (command == "return") {
        // Does not retry, unlike "type" and "clear": with nothing focused the run ends at once.
        if (!d.pressReturn()) {
            error = "nothing takes the return key";
            return false;
        }
        return true;
    }
    if (command == "alert") {
        double index = 0;
        if (!parseNumber(argument, index) || index < 0) {
            error = "alert needs a button index";
            return false;
        }
        // A missing alert is waited for, but a button the top alert does not have fails at once. A
        // fractional index is cut to a whole number.
        if (!d.topModal()) {
            retry = true;
            error = "no alert or sheet is shown";
            return false;
        }
        if (!d.tapModalButton(static_cast<int>(index))) {
            error = "the top alert has no button " + argument;
            return false;
        }
        return true;
    }
    if (command == "shot") return shot(argument, error);
    if (command == "dump") {
        // With an empty argument the folder is not tried and error is still empty, which is how
        // the inner line tells a missing file name from a folder that could not be made.
        if (argument.empty() || !makeFolderFor(argument, error)) {
            if (error.empty()) error = "dump needs a file";
            return false;
        }
        std::ofstream out(argument);
        if (!out) {
            error = "cannot write " + argument;
            return false;
        }
        out << d.dumpTree();
        return true;
    }
    if (command == "background") {
        d.enterBackground();
        return true;
    }
    if (command == "foreground") {
        d.enterForeground();
        return true;
    }
    if (command == "shake") {
        device::Accelerometer::shared().shake();
        foundation::RunLoop::main().poll();
        return true;
    }
    if (command == "rotate") {
        ui::InterfaceOrientation o;
        if (argument == "left")
            o = ui::InterfaceOrientation::LandscapeLeft;
        else if (argument == "right")
            o = ui::InterfaceOrientation::LandscapeRight;
        else if (argument == "portrait")
            o = ui::InterfaceOrientation::Portrait;
        else {
            error = "rotate takes left, right or portrait";
            return false;
        }
        d.rotate(o);
        return true;
    }
    if (command == "sms") {
        device::SmsResult result;
        if (argument == "sent")
            result = device::SmsResult::Sent;
        else if (argument == "cancelled")
            result = device::SmsResult::Cancelled;
        else if (argument == "failed")
            result = device::SmsResult::Failed;
        else {
            error = "sms takes sent, cancelled or failed";
            return false;
        }
        // The answer goes to a composer that is already waiting; until there is one the command is
        // tried again.
        if (!device::SmsComposer::finishPending(result)) {
            retry = true;
            error = "no message is being composed";
            return false;
        }
        return true;
    }
    if (command == "location") {
        // The device's position ("location LAT LON", which also turns
        // location services on) or location services off.
        if (argument == "off") {
            device::LocationManager::setServicesEnabled(false);
            return true;
        }
        std::istringstream in(argument);
        device::Coordinate2D where;
        std::string rest;
        // Needs two numbers, nothing after them, and a valid coordinate. "31.2 121.5 x" is refused
        // because a third word can be read.
        if (!(in >> where.latitude >> where.longitude) || (in >> rest) || !device::isValidCoordinate(where)) {
            error = "location takes LAT LON or off";
            return false;
        }
        // The position is set before services are turned on, so it is already in place when they
        // start.
        device::LocationManager::setDevicePosition(where);
        device::LocationManager::setServicesEnabled(true);
        return true;
    }
    if (command == "quit") {
        // finish() sets done_, and the true result lets step() leave at its own test of done_
        // without scheduling another line.
        finish(0, {});
        return true;
    }
    // Without a retry this ends the run with status 2 straight away, so a misspelt command does
    // not cost a waiting time.
    error = "unknown command \"" + command + "\"";
    return false;
}
