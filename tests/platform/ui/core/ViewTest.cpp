/*
 * Builds small view trees, changes them and checks what ui::View and Window report back: frames,
 * subview order, callbacks, layout counts, hit results and repaint areas. Recorder turns callbacks
 * into data, so a test can compare their order and number. Views are held by shared pointers, and
 * a superview keeps its subviews alive, which the removal test relies on. The repaint tests first
 * call takeDirtyRects() to drop the areas left over from setup, or those would mix with the ones
 * under test.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Each callback reads superview() or window() as it stands during the call, so an entry tells both
// which callback ran and whether the link was already set or cleared by then. The inherited
// constructors let View::create pass a frame or nothing.
struct Recorder : View {
    using View::View;
    std::vector<std::string> log;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
    void didMoveToSuperview() override { log.push_back(superview() ? "super" : "nosuper"); }
    void didMoveToWindow() override { log.push_back(window() ? "window" : "nowindow"); }
};

TEST(ViewGeometry, FrameBoundsAndCenterStayConsistent) {
    View v({10, 20, 100, 50});
    EXPECT_EQ(v.frame(), gfx::Rect(10, 20, 100, 50));
    EXPECT_EQ(v.bounds(), gfx::Rect(0, 0, 100, 50));
    // The center is in the superview's coordinates: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    EXPECT_EQ(v.center(), gfx::Point(60, 45));
    v.setCenter({0, 0});
    EXPECT_EQ(v.frame(), gfx::Rect(-50, -25, 100, 50));
    // A new bounds size keeps the center at (0, 0), so the frame's origin becomes -20/2 and -10/2.
    // The bounds origin (5, 5) moves the content only and does not show in the frame.
    v.setBounds({5, 5, 20, 10});
    EXPECT_EQ(v.frame(), gfx::Rect(-10, -5, 20, 10));
}

TEST(ViewGeometry, TransformedFrameIsBoundingBoxAndConversionsRoundTrip) {
    auto root = View::create(gfx::Rect(0, 0, 320, 480));
    auto v = View::create(gfx::Rect(100, 100, 100, 50));
    root->addSubview(v);
    // A quarter turn swaps the width and height of the bounding box. The checks allow 1e-9 because
    // the sine and cosine of M_PI / 2 are not exact in doubles.
    v->setTransform(gfx::AffineTransform::rotation(M_PI / 2));
    const gfx::Rect f = v->frame();
    EXPECT_NEAR(f.width(), 50, 1e-9);
    EXPECT_NEAR(f.height(), 100, 1e-9);
    const gfx::Point p = v->convertPointTo({10, 5}, root.get());
    const gfx::Point back = v->convertPointFrom(p, root.get());
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 5, 1e-9);
}

TEST(ViewGeometry, ScrolledBoundsShiftSubviews) {
    auto root = View::create(gfx::Rect(0, 0, 320, 480));
    auto content = View::create(gfx::Rect(0, 0, 100, 100));
    auto child = View::create(gfx::Rect(10, 200, 20, 20));
    root->addSubview(content);
    content->addSubview(child);
    // The bounds origin is subtracted when converting outwards: the child's y of 200 becomes 200 -
    // 190 = 10 in root.
    content->setBounds({0, 190, 100, 100});
    EXPECT_EQ(child->convertPointTo({0, 0}, root.get()), gfx::Point(10, 10));
}

TEST(ViewHierarchy, AddInsertReorderAndRemove) {
    auto root = View::create();
    auto a = View::create(), b = View::create(), c = View::create();
    root->addSubview(a);
    root->addSubview(b);
    // The order runs from back to front. It goes from a, b to c, a, b here, then a, b, c, then b,
    // a, c.
    root->insertSubview(c, 0);
    ASSERT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(root->subviews()[0], c);
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(root->subviews().back(), c);
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(root->subviews().front(), b);
    // a is already a subview, so it is moved, not added twice: b, a, c becomes b, c, a. The size
    // of 2 after its removal confirms that no second entry stayed behind.
    root->insertSubviewAbove(a, c.get());
    EXPECT_EQ(root->subviews().back(), a);
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(root->subviews().size(), 2u);
}

TEST(ViewHierarchy, CyclesAreRefused) {
    auto root = View::create(), child = View::create(), grandchild = View::create();
    root->addSubview(child);
    child->addSubview(grandchild);
    // Either of these calls would make a view its own ancestor. Both return without changing the
    // tree, so child still holds just grandchild.
    grandchild->addSubview(root);
    child->addSubview(child);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(child->subviews().size(), 1u);
}

TEST(ViewHierarchy, MovingBetweenSuperviewsAndWindowsNotifies) {
    Window window({0, 0, 320, 480});
    auto holder = View::create();
    auto v = View::create<Recorder>();
    holder->addSubview(v);
    // Attaching holder also notifies the views below it: v hears "window" now, although its own
    // superview did not change. On removal the window callback comes before the superview one.
    window.addSubview(holder);
    EXPECT_EQ(v->window(), &window);
    v->removeFromSuperview();
    EXPECT_EQ(v->window(), nullptr);
    EXPECT_EQ(v->log, (std::vector<std::string>{"super", "window", "nowindow", "nosuper"}));
}

TEST(ViewHierarchy, ViewWithTagSearchesDepthFirstIncludingSelf) {
    auto root = View::create();
    auto a = View::create(), b = View::create(), deep = View::create();
    a->setTag(1);
    b->setTag(2);
    deep->setTag(2);
    a->addSubview(deep);
    root->addSubview(a);
    root->addSubview(b);
    // deep lies under a, which comes before b, so it is found first. A search level by level would
    // have returned b.
    EXPECT_EQ(root->viewWithTag(2), deep.get());
    EXPECT_EQ(root->viewWithTag(0), root.get());
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST(ViewHierarchy, ViewRemovingItselfStaysAliveUntilTheLoopTurns) {
    struct SelfRemover : View {
        bool alive = true;
        void removeMe() {
            removeFromSuperview();
            alive = isHidden() == false; // touches members after removal
        }
    };
    auto root = View::create();
    std::weak_ptr<SelfRemover> weak;
    {
        // The inner scope drops the local owner, which leaves root's list as the one thing keeping
        // the view alive. The raw pointer taken below owns nothing either.
        auto v = View::create<SelfRemover>();
        weak = v;
        root->addSubview(v);
    }
    SelfRemover* raw = weak.lock().get();
    raw->removeMe();
    EXPECT_FALSE(weak.expired());
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(weak.expired());
}

struct AutoresizeCase {
    AutoresizingMask mask;
    gfx::Rect expected;
};

TEST(ViewLayout, AutoresizingFollowsTheSuperviewsSize) {
    using M = AutoresizingMask;
    // The parent grows by 100 in width and 60 in height, shared among the flexible parts in
    // proportion to their size. Height 50 and top margin 10 split the 60 into 50 and 10, giving
    // height 100 and y 20. Left margin 10 and right margin 90 split the 100 into 10 and 90, giving
    // x 20.
    const AutoresizeCase cases[] = {
        {M::None, {10, 10, 100, 50}},
        {M::FlexibleWidth, {10, 10, 200, 50}},
        {M::FlexibleLeftMargin, {110, 10, 100, 50}},
        {M::FlexibleHeight | M::FlexibleTopMargin, {10, 20, 100, 100}},
        {M::FlexibleLeftMargin | M::FlexibleRightMargin, {20, 10, 100, 50}},
    };
    for (const auto& c : cases) {
        auto parent = View::create(gfx::Rect(0, 0, 200, 100));
        auto child = View::create(gfx::Rect(10, 10, 100, 50));
        child->setAutoresizingMask(c.mask);
        // The child must be in place before the parent's setFrame, since that change of size is
        // what resizes it.
        parent->addSubview(child);
        parent->setFrame({0, 0, 300, 160});
        EXPECT_EQ(child->frame(), c.expected) << unsigned(c.mask);
    }
}

TEST(ViewLayout, LayoutRunsOnceWhenMarked) {
    auto root = View::create<Recorder>(gfx::Rect(0, 0, 100, 100));
    // A new view starts out marked, so the first call lays it out and the second finds nothing to
    // do.
    root->layoutIfNeeded();
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    root->setFrame({0, 0, 50, 50});
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 2);
    root->setFrame({10, 10, 50, 50}); // a move alone needs no layout
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 2);
}

TEST(ViewHitTest, FrontmostVisibleInteractiveViewWins) {
    auto root = View::create(gfx::Rect(0, 0, 320, 480));
    auto back = View::create(gfx::Rect(0, 0, 200, 200));
    auto front = View::create(gfx::Rect(50, 50, 100, 100));
    auto inner = View::create(gfx::Rect(10, 10, 20, 20));
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
    // In front's coordinates the point is (15, 15), inside inner's square from 10 to 30. The next
    // point, (100, 100), is (50, 50) there and misses inner.
    EXPECT_EQ(root->hitTest({65, 65}, nullptr), inner.get());
    EXPECT_EQ(root->hitTest({100, 100}, nullptr), front.get());
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), back.get());
    // Switching front off takes its whole subtree out of the search, so inner is not hit either.
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({65, 65}, nullptr), back.get());
    front->setUserInteractionEnabled(true);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({65, 65}, nullptr), back.get());
    front->setHidden(false);
    front->setAlpha(0);
    EXPECT_EQ(root->hitTest({65, 65}, nullptr), back.get());
    front->setAlpha(1);
    back->layer().setZPosition(1); // now drawn, and hit, above front
    EXPECT_EQ(root->hitTest({65, 65}, nullptr), back.get());
}

TEST(ViewHitTest, SubviewOutsideItsSuperviewIsNotHit) {
    auto root = View::create(gfx::Rect(0, 0, 320, 480));
    auto box = View::create(gfx::Rect(0, 0, 50, 50));
    auto outside = View::create(gfx::Rect(60, 0, 20, 20));
    root->addSubview(box);
    box->addSubview(outside);
    // The point lies inside the subview's own area, 60 to 80, but box ends at 50 and its subviews
    // are not tried for points beyond it.
    EXPECT_EQ(root->hitTest({65, 5}, nullptr), root.get());
}

TEST(WindowRepaint, AreasMergeAndStayInsideTheWindow) {
    Window window({0, 0, 320, 480});
    window.takeDirtyRects();
    window.invalidateRect({10, 10, 10, 10});
    // The gap is 2 points, from 20 to 22, and the merged area runs from 10 to 32, hence the width
    // of 22.
    window.invalidateRect({22, 10, 10, 10}); // near: merged
    window.invalidateRect({200, 400, 10, 10});
    window.invalidateRect({300, -10, 100, 20}); // cut to the window
    const auto dirty = window.takeDirtyRects();
    ASSERT_EQ(dirty.size(), 3u);
    EXPECT_EQ(dirty[0], gfx::Rect(10, 10, 22, 10));
    EXPECT_EQ(dirty[2], gfx::Rect(300, 0, 20, 10));
    // Taking the areas also empties the list.
    EXPECT_FALSE(window.needsRepaint());
}

TEST(WindowRepaint, ChangesOfAViewReportItsArea) {
    Window window({0, 0, 320, 480});
    auto holder = View::create(gfx::Rect(100, 100, 100, 100));
    auto v = View::create(gfx::Rect(10, 10, 20, 20));
    holder->addSubview(v);
    window.addSubview(holder);
    window.takeDirtyRects();
    v->setBackgroundColor(gfx::Color::red());
    // The area is in window coordinates: holder's 100 plus v's 10 gives 110.
    EXPECT_EQ(window.takeDirtyRects(), std::vector<gfx::Rect>{gfx::Rect(110, 110, 20, 20)});
    v->setFrame({50, 10, 20, 20}); // old and new place
    const auto moved = window.takeDirtyRects();
    // Uniting the areas accepts one merged rectangle or two separate ones. x runs from 110 to 170,
    // a width of 60. It relies on united() ignoring the empty starting rectangle, or the result
    // would reach back to (0, 0).
    gfx::Rect all;
    for (const auto& r : moved)
        all = all.united(r);
    EXPECT_EQ(all, gfx::Rect(110, 110, 60, 20));
}

} // namespace
} // namespace ui
