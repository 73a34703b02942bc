/*
 * Feeds synthetic touches into a window and checks which view or control hears them, and in what
 * order. The driver sends each touch to the window, which dispatches it to the view under the
 * finger; from there it may climb to a parent or turn into a control action. The window and the
 * views keep their own logs, so a test can tell a touch that was dropped from one that merely
 * found no view. Several cases remove views in the middle of a touch and then poll the run loop,
 * because the last release may wait for that.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Event.h"
#include "ui/TestDriver.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace ui {
namespace {

// A window that, like the shell's, watches every event before dispatching.
struct WatchingWindow : Window {
    using Window::Window;
    std::vector<TouchPhase> seen;
    // The base class dispatches first and the phase is noted afterwards. It is noted whether or
    // not a view took the touch, which the released view case relies on.
    void sendEvent(const Event& event) override {
        Window::sendEvent(event);
        if (Touch* t = event.anyTouch()) seen.push_back(t->phase());
    }
};

struct TouchLog : View {
    using View::View;
    std::vector<std::string> log;
    std::vector<gfx::Point> locations;
    // The location is taken in this view's own coordinates, and only at the start of a touch.
    void touchesBegan(const TouchSet& t, const Event&) override {
        log.push_back("began");
        locations.push_back(t.front()->locationInView(this));
    }
    void touchesMoved(const TouchSet&, const Event&) override { log.push_back("moved"); }
    // The tap count becomes part of the entry, so a double tap reads ended1 and then ended2.
    void touchesEnded(const TouchSet& t, const Event&) override {
        log.push_back("ended" + std::to_string(t.front()->tapCount()));
    }
    void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
};

class TouchRouting : public ::testing::Test {
protected:
    void SetUp() override {
        Application::sharedApplication().resetForTesting();
        window = std::make_unique<WatchingWindow>(gfx::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    std::unique_ptr<WatchingWindow> window;
};

TEST_F(TouchRouting, WindowSeesEveryPhaseAndTheTouchedViewGetsLocalLocations) {
    auto v = View::create<TouchLog>(gfx::Rect(100, 100, 50, 50));
    window->addSubview(v);
    TestDriver driver(window.get());
    // Two steps produce two moves between the touch down and the lift.
    driver.drag({110, 120}, {300, 400}, 2); // leaves the view: it keeps the touch
    EXPECT_EQ(v->log, (std::vector<std::string>{"began", "moved", "moved", "ended1"}));
    // The view's origin is subtracted: 110 - 100 = 10 and 120 - 100 = 20.
    EXPECT_EQ(v->locations.front(), gfx::Point(10, 20));
    EXPECT_EQ(window->seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                     TouchPhase::Ended}));
}

TEST_F(TouchRouting, UnhandledTouchesClimbTheResponderChain) {
    auto parent = View::create<TouchLog>(gfx::Rect(0, 0, 200, 200));
    // A plain view with no touch handlers of its own. The tap at (20, 20) lands inside it, since
    // it spans 10 to 60 both ways, and so has to climb to the parent.
    auto child = View::create(gfx::Rect(10, 10, 50, 50));
    parent->addSubview(child);
    window->addSubview(parent);
    TestDriver(window.get()).tapAt(gfx::Point{20, 20}, 2);
    EXPECT_EQ(parent->log, (std::vector<std::string>{"began", "ended1", "began", "ended2"}));
}

TEST_F(TouchRouting, TapRefusesCoveredOrHiddenViews) {
    auto target = View::create<TouchLog>(gfx::Rect(0, 0, 100, 100));
    auto cover = View::create(gfx::Rect(0, 0, 100, 100));
    window->addSubview(target);
    // Added last, the cover lies on top and wins the hit test over the whole area of the target,
    // so tap reports false instead of delivering elsewhere.
    window->addSubview(cover);
    TestDriver driver(window.get());
    EXPECT_FALSE(driver.tap(target.get()));
    cover->removeFromSuperview();
    EXPECT_TRUE(driver.tap(target.get()));
    target->setHidden(true);
    EXPECT_FALSE(driver.tap(target.get()));
}

TEST_F(TouchRouting, AViewReleasedDuringATouchHearsNoMore) {
    std::weak_ptr<TouchLog> weak;
    {
        // The inner scope drops the local reference, which leaves the window as the owner of the
        // view.
        auto v = View::create<TouchLog>(gfx::Rect(0, 0, 100, 100));
        weak = v;
        window->addSubview(v);
    }
    TestDriver driver(window.get());
    driver.touchDown({10, 10});
    // Removing the view takes it out of the window, but it may be kept alive until the run loop
    // turns. Hence the poll before the expiry check.
    weak.lock()->removeFromSuperview();
    foundation::RunLoop::main().poll(); // the page is gone now
    ASSERT_TRUE(weak.expired());
    driver.touchMove({20, 20});
    driver.touchUp({20, 20});
    // Began, moved and ended make three, although the last two had no view left to go to.
    EXPECT_EQ(window->seen.size(), 3u); // the window still saw every phase
}

TEST_F(TouchRouting, IgnoredInteractionDropsTouches) {
    auto v = View::create<TouchLog>(gfx::Rect(0, 0, 100, 100));
    window->addSubview(v);
    auto& app = Application::sharedApplication();
    app.beginIgnoringInteractionEvents();
    // The tap has to fall between the begin and end calls to be dropped.
    TestDriver(window.get()).tapAt(gfx::Point{10, 10});
    app.endIgnoringInteractionEvents();
    EXPECT_TRUE(v->log.empty());
}

struct ControlCase {
    const char* name;
    gfx::Point up;
    ControlEvents expected;
};

TEST_F(TouchRouting, ControlSendsTouchUpInsideOrOutsideByWhereTheFingerLifts) {
    // The control spans 0 to 100 across. Lifting at x = 150 is 50 points past its edge and still
    // counts as inside, while (300, 400) is 200 points to the right and 360 below and counts as
    // outside.
    const ControlCase cases[] = {
        {"inside", {20, 20}, ControlEvents::TouchUpInside},
        {"within slop", {150, 20}, ControlEvents::TouchUpInside},
        {"far outside", {300, 400}, ControlEvents::TouchUpOutside},
    };
    for (const auto& c : cases) {
        auto control = View::create<Control>(gfx::Rect(0, 0, 100, 40));
        window->addSubview(control);
        std::vector<ControlEvents> got;
        // Each event gets its own action, so got shows the order as well as the choice: a touch
        // down first, then exactly one of the two lift events.
        control->addTarget(
            nullptr, [&](Control*) { got.push_back(ControlEvents::TouchDown); }, ControlEvents::TouchDown);
        control->addTarget(
            nullptr, [&](Control*) { got.push_back(ControlEvents::TouchUpInside); },
            ControlEvents::TouchUpInside);
        control->addTarget(
            nullptr, [&](Control*) { got.push_back(ControlEvents::TouchUpOutside); },
            ControlEvents::TouchUpOutside);
        TestDriver driver(window.get());
        driver.touchDown({20, 20});
        EXPECT_TRUE(control->isHighlighted()) << c.name;
        driver.touchUp(c.up);
        EXPECT_FALSE(control->isHighlighted()) << c.name;
        EXPECT_EQ(got, (std::vector<ControlEvents>{ControlEvents::TouchDown, c.expected})) << c.name;
        // The next pass puts a new control on the same spot, and this one's actions refer to the
        // got of this pass, so it must leave the window first.
        control->removeFromSuperview();
    }
}

TEST_F(TouchRouting, DisabledControlTakesNoTouch) {
    auto control = View::create<Control>(gfx::Rect(0, 0, 100, 40));
    window->addSubview(control);
    int taps = 0;
    control->addTarget(
        nullptr, [&](Control*) { ++taps; }, ControlEvents::TouchUpInside);
    control->setEnabled(false);
    TestDriver driver(window.get());
    driver.tapAt(gfx::Point{10, 10});
    EXPECT_EQ(taps, 0);
    // Enabling the control again is enough: the target added earlier is still registered and
    // counts the next tap.
    control->setEnabled(true);
    EXPECT_TRUE(driver.tap(control.get()));
    EXPECT_EQ(taps, 1);
}

// Stands for a page that tears down its own button from inside the button's action. After pressed
// the page holds no reference, so the control has to survive until it has finished sending.
struct Screen1 {
    std::shared_ptr<Control> button;
    int calls = 0;
    void pressed(Control* sender) {
        ++calls;
        EXPECT_EQ(sender, button.get());
        sender->removeFromSuperview(); // the page closes from its own button
        button.reset();
    }
};

TEST_F(TouchRouting, ActionMayRemoveTheControlAndOtherTargets) {
    Screen1 screen;
    screen.button = View::create<Control>(gfx::Rect(0, 0, 100, 40));
    window->addSubview(screen.button);
    int other = 0;
    int victim = 0;
    screen.button->addTarget(&screen, &Screen1::pressed, ControlEvents::TouchUpInside);
    // The page resets its pointer during the event, so the later calls go through a raw pointer
    // taken beforehand.
    Control* raw = screen.button.get();
    raw->addTarget(
        &other,
        [&](Control* c) {
            ++other;
            // Targets are found by address. The victim was added last and its turn has not come
            // yet, so removing it here must keep its action from running.
            c->removeTarget(&victim);
        },
        ControlEvents::TouchUpInside);
    raw->addTarget(
        &victim, [&](Control*) { ++victim; }, ControlEvents::TouchUpInside);
    TestDriver(window.get()).tapAt(gfx::Point{10, 10});
    EXPECT_EQ(screen.calls, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(victim, 0); // removed during the event: not called
    // Lets a release that was put off happen while the locals captured by the actions still exist.
    foundation::RunLoop::main().poll();
}

TEST_F(TouchRouting, TargetsAreRemovedPerEventMask) {
    Control c;
    int n = 0;
    // One registration covers two events, and n serves both as the target's key and as the
    // counter. Removing the TouchUpInside part leaves ValueChanged, so the two sends below raise n
    // only to 1.
    c.addTarget(
        &n, [&](Control*) { ++n; }, ControlEvents::TouchUpInside | ControlEvents::ValueChanged);
    c.removeTarget(&n, ControlEvents::TouchUpInside);
    c.sendActionsForControlEvents(ControlEvents::TouchUpInside);
    c.sendActionsForControlEvents(ControlEvents::ValueChanged);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(c.hasTarget(&n, ControlEvents::ValueChanged));
    // A null target matches whatever is registered, so nothing remains for n either.
    c.removeTarget(nullptr);
    EXPECT_FALSE(c.hasTarget(&n));
}

} // namespace
} // namespace ui
