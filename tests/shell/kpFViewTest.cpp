/*
 * Checks that the frame setters of kpFView reach setFrame only when a value differs, and that
 * contentInsets shrink the content area.
 */
#include <gtest/gtest.h>

#include "shell/kpFView.h"

namespace {

// Counts frame changes.
struct Watched : kpFView {
    using kpFView::kpFView;
    int changes = 0;
    void setFrame(const gfx::Rect& f) override {
        ++changes;
        kpFView::setFrame(f);
    }
};

TEST(FViewTest, SettersChangeOnlyWhatDiffers) {
    auto v = ui::View::create<Watched>(gfx::Rect{1, 2, 30, 40});
    // Drops any change counted during creation.
    v->changes = 0;
    v->setX(1);
    v->setY(2);
    v->setWidth(30);
    v->setHeight(40);
    v->setOrigin({1, 2});
    v->setSize({30, 40});
    EXPECT_EQ(v->changes, 0);
    v->setX(5);
    v->setHeight(10);
    EXPECT_EQ(v->changes, 2);
    EXPECT_EQ(v->frame(), gfx::Rect(5, 2, 30, 10));
    v->contentInsets = {1, 2, 3, 4};
    // The insets run top, left, bottom, right: 30 - 2 - 4 = 24 wide and 10 - 1 - 3 = 6 high,
    // placed from the view's own origin.
    EXPECT_EQ(v->validWidth(), 24);
    EXPECT_EQ(v->validHeight(), 6);
    EXPECT_EQ(v->getContentRect(), gfx::Rect(2, 1, 24, 6));
    EXPECT_EQ(kpFView::titleFontNum(), 2);
    EXPECT_FALSE(v->backgroundColor() && !v->backgroundColor()->isClear());
}

} // namespace
