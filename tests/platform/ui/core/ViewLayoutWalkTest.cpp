// A layout pass walks the subviews without copying the list; these cases
// pin down what it does when a layoutSubviews changes the list mid-pass.
#include "foundation/RunLoop.h"
#include "ui/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ui::View;

// Collects one letter per layoutSubviews call. Building a Tree clears it, so each case starts
// empty.
std::string order;

struct Recorder : View {
    char name;
    // Runs once, during the next layout of this view, and is then dropped.
    std::function<void()> onLayout;
    explicit Recorder(char n) : View(gfx::Rect(0, 0, 10, 10)), name(n) {}
    void layoutSubviews() override {
        order += name;
        if (onLayout) {
            // Moved out and cleared before the call, so that a layout started from inside the
            // action cannot run it again.
            auto f = std::move(onLayout);
            onLayout = nullptr;
            f();
        }
    }
};

struct Tree {
    std::shared_ptr<Recorder> root = View::create<Recorder>('R');
    std::shared_ptr<Recorder> a = View::create<Recorder>('a');
    std::shared_ptr<Recorder> b = View::create<Recorder>('b');
    std::shared_ptr<Recorder> c = View::create<Recorder>('c');
    Tree() {
        order.clear();
        root->addSubview(a);
        root->addSubview(b);
        root->addSubview(c);
    }
};

TEST(ViewLayoutWalk, VisitsEverySubviewInOrder) {
    Tree t;
    t.root->layoutIfNeeded();
    EXPECT_EQ(order, "Rabc");
}

TEST(ViewLayoutWalk, ASiblingRemovedMidPassIsSkipped) {
    Tree t;
    t.a->onLayout = [&] { t.b->removeFromSuperview(); };
    t.root->layoutIfNeeded();
    EXPECT_EQ(order, "Rac");
}

TEST(ViewLayoutWalk, ViewsAddedMidPassWaitForTheNextPass) {
    Tree t;
    auto d = View::create<Recorder>('d');
    t.a->onLayout = [&] {
        // Inserting at the front shifts a, b and c up by one in the middle of the walk, yet none
        // of them may be skipped or visited twice.
        t.root->insertSubview(d, 0);
        t.root->addSubview(View::create<Recorder>('e'));
    };
    t.root->layoutIfNeeded();
    EXPECT_EQ(order, "Rabc");
    order.clear();
    t.root->layoutIfNeeded();
    // Only the two new views still need layout; d comes first because it was inserted at index 0.
    EXPECT_EQ(order, "de");
}

TEST(ViewLayoutWalk, ReorderingMidPassDoesNotChangeThisPass) {
    Tree t;
    t.a->onLayout = [&] {
        // The list becomes c, a, b and then c, b, a, but this pass still follows the old order.
        t.root->sendSubviewToBack(t.c.get());
        t.root->exchangeSubviewAtIndex(1, 2);
    };
    t.root->layoutIfNeeded();
    EXPECT_EQ(order, "Rabc");
}

TEST(ViewLayoutWalk, AViewRemovingItselfLivesUntilTheLoopTurns) {
    Tree t;
    std::weak_ptr<Recorder> weak = t.a;
    Recorder* a = t.a.get();
    // Leaves the parent as the owner. The action captures a raw pointer, because a shared one
    // would keep the view alive.
    t.a.reset();
    a->onLayout = [a] { a->removeFromSuperview(); };
    t.root->layoutIfNeeded();
    EXPECT_EQ(order, "Rabc");
    foundation::RunLoop::main().poll();
    EXPECT_TRUE(weak.expired());
}

TEST(ViewLayoutWalk, ReentrantAndNestedPasses) {
    {
        Tree t;
        t.b->onLayout = [&] {
            t.c->setNeedsLayout();
            t.root->addSubview(View::create<Recorder>('x'));
            // The nested pass starts after x was added, so x is laid out at once instead of
            // waiting. Although c was marked again and two passes overlap, each view appears once.
            t.root->layoutIfNeeded();
            t.a->removeFromSuperview();
        };
        t.root->layoutIfNeeded();
        EXPECT_EQ(order, "Rabcx");
    }
    {
        Tree t;
        auto g = View::create<Recorder>('g'), h = View::create<Recorder>('h');
        t.a->addSubview(g);
        t.a->addSubview(h);
        // Changes two lists that are being walked at the same time: h leaves the inner one and c
        // the outer one, and neither is visited afterwards.
        g->onLayout = [&] {
            h->removeFromSuperview();
            t.c->removeFromSuperview();
        };
        t.root->layoutIfNeeded();
        EXPECT_EQ(order, "Ragb");
    }
}

} // namespace
