/*
 * Checks the small controls by changing their state and reading back text, frames, events or
 * rendered pixels. Tests that need touches put the control in a 320 by 480 test window and send
 * fingers through it, so hit testing and event dispatch take part; the others measure a control on
 * its own. The spinner's time comes from advancing the main run loop by hand. A finger keeps a
 * reference to its window, so the window must be made first, and the window's destructor resets
 * the shared application and keyboard for the next test.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ColorNames.h"
#include "gfx/OneLineText.h"
#include "quote/HeldBytes.h"
#include "support/MeanBrightness.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ProgressView.h"
#include "ui/Renderer.h"
#include "ui/SegmentedControl.h"
#include "ui/Slider.h"
#include "ui/Switch.h"
#include "ui/Toolbar.h"

using namespace ui;

TEST(ButtonTest, PerStateValuesFallBackToNormal) {
    auto b = View::create<Button>(gfx::Rect{0, 0, 100, 40});
    b->setTitle("买入", ControlState::Normal);
    b->setTitle("已选", ControlState::Selected);
    // Only the colour is given for the highlighted state, so while held the title falls back to
    // the normal text and the colour does not.
    b->setTitleColor(gfx::Color::red(), ControlState::Highlighted);
    EXPECT_EQ(b->currentTitle(), "买入");
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle(), "买入");
    EXPECT_EQ(b->currentTitleColor(), gfx::Color::red());
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->displayedText(), "已选");
    b->setHighlighted(true); // selected and highlighted: the selected title
    EXPECT_EQ(b->currentTitle(), "已选");
    // The button is now disabled, selected and highlighted at once. No title was set for the
    // disabled state, and the normal title is expected, not the selected one.
    b->setEnabled(false);
    EXPECT_EQ(b->currentTitle(), "买入");
}

TEST(ButtonTest, TouchUpInsideFiresOnlyForATapThatEndsOnTheButton) {
    uitest::TestWindow window;
    auto b = View::create<Button>(gfx::Rect{10, 10, 100, 40});
    window->addSubview(b);
    int taps = 0;
    // The address of the counter serves as the target's identity, while the lambda does the
    // counting.
    b->addTarget(
        &taps, [&](Control*) { ++taps; }, ControlEvents::TouchUpInside);
    // The button covers x 10 to 110 and y 10 to 50. The tap at {50, 30} counts; the drag starts
    // there but lifts at y 300, outside; the last tap meets a disabled button. That leaves one.
    uitest::tap(*window.window, {50, 30});
    uitest::drag(*window.window, {50, 30}, {50, 300});
    b->setEnabled(false);
    uitest::tap(*window.window, {50, 30});
    EXPECT_EQ(taps, 1);
}

namespace {

// A picture of a rounded blue button: transparent outside its rounded
// corners, stretchable across its middle.
gfx::ImagePtr blueButtonPicture(gfx::Color color = gfx::Color::rgb255(40, 110, 200)) {
    gfx::BitmapContext ctx(40, 40);
    ctx.setFillColor(color);
    ctx.addRoundedRect({0, 0, 40, 40}, 12);
    ctx.fillPath();
    // Caps of 20 points on a 40 point picture hold the whole 12 point corner radius, so stretching
    // leaves the corners their size.
    return ctx.image()->stretchable(20, 20);
}

} // namespace

// A finger held on a button drawn from pictures (我接受, 注册, 登  录, 返回)
// drew the same frame as no finger: a picture without a held picture of its
// own darkens while held, over its own pixels only and stretched as the
// released one is; a held picture of its own is shown as it is, and a
// button that asks for no adjusting stays.
TEST(ButtonTest, APictureButtonDarkensWhileHeld) {
    struct Case {
        const char* what;
        std::function<void(Button&)> setUp;
        bool darkens;
        // The button spans x 100 to 220 and y 100 to 140, so this point is 6 points in from its
        // left edge at half height. The row with a foreground picture samples {120, 120} instead.
        gfx::Point inPicture = {106, 120}; // clear of the title
    };
    const Case cases[] = {
        {"background picture",
         [](Button& b) { b.setBackgroundImage(blueButtonPicture(), ControlState::Normal); }, true},
        {"picture, no background",
         [](Button& b) { b.setImage(blueButtonPicture(), ControlState::Normal); }, true, {120, 120}},
        {"selected background picture",
         [](Button& b) {
             b.setBackgroundImage(blueButtonPicture(), ControlState::Selected);
             b.setSelected(true);
         },
         true},
        {"held picture of its own",
         [](Button& b) {
             b.setBackgroundImage(blueButtonPicture(), ControlState::Normal);
             b.setBackgroundImage(blueButtonPicture(), ControlState::Highlighted);
         },
         false},
        {"no adjusting",
         [](Button& b) {
             b.setBackgroundImage(blueButtonPicture(), ControlState::Normal);
             b.setAdjustsImageWhenHighlighted(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::TestWindow window;
        // The corner check below takes pure white for uncovered window, so the background must be
        // white and the picture must not be.
        window->setBackgroundColor(gfx::Color::whiteColor());
        auto button = Button::buttonWithType(ButtonType::Custom);
        button->setFrame({100, 100, 120, 40});
        button->setTitle(std::string("我接受"), ControlState::Normal);
        c.setUp(*button);
        window->addSubview(button);
        Renderer renderer(*window.window);
        // Renders a frame and returns the colour inside the picture together with one flag per
        // edge pixel, true where the window shows through. Three rows at the top and three at the
        // bottom, 120 columns each, give 720 flags. The half-point coordinates aim at the middle
        // of a point, not at the border between two.
        const auto look = [&] {
            renderer.render();
            // Beside the title inside the picture, and where the window shows
            // along the button's top and bottom edges: the rounded corners
            // of a picture stretched by its caps (a picture scaled whole
            // has them three times as wide).
            std::vector<bool> bare;
            for (double y : {100.5, 101.5, 102.5, 137.5, 138.5, 139.5})
                for (double x = 100.5; x < 220; ++x) {
                    const gfx::Color p = renderer.surface().pixelAt({x, y});
                    // An exact comparison, so a partly covered pixel on a rounded corner counts as
                    // covered.
                    bare.push_back(p.r == 1 && p.g == 1 && p.b == 1);
                }
            return std::make_pair(renderer.surface().pixelAt(c.inPicture), bare);
        };
        // The sum of three channels runs from 0 to 3. The 0.2 margin below keeps a tiny rounding
        // difference from passing as darkening.
        const auto brightness = [](gfx::Color p) { return p.r + p.g + p.b; };
        // Taken before the finger exists, because its constructor already sends the touch that
        // highlights the button.
        const auto released = look();
        uitest::Finger finger(*window.window, {160, 120});
        ASSERT_TRUE(button->isHighlighted());
        const auto held = look();
        if (c.darkens)
            EXPECT_LT(brightness(held.first), brightness(released.first) - 0.2) << "held, the picture darkens";
        else
            EXPECT_EQ(held.first, released.first);
        EXPECT_EQ(held.second, released.second) << "the held picture covers what the released one does";
        finger.moveTo({160, 300}); // well off the button: no longer pressed
        // Compares the colour and all the edge flags while the finger is still down, so leaving
        // the button is enough to restore the picture.
        EXPECT_EQ(look(), released);
        finger.lift();
    }
}

TEST(LabelTest, SizeToFitAndShrinkToFit) {
    auto l = View::create<Label>();
    l->setFont(gfx::Font::system(17));
    l->setText("温馨提示");
    l->sizeToFit();
    // The fitted width is the measured text width rounded up to a whole point.
    EXPECT_EQ(l->frame().width(), std::ceil(gfx::measureText("温馨提示", gfx::Font::system(17)).width));
    // Thirty points are too narrow for four characters at size 17, so the text has to shrink once
    // that is allowed.
    l->setFrame({0, 0, 30, 20});
    EXPECT_EQ(l->effectiveFont().size(), 17); // no shrinking asked
    l->setAdjustsFontSizeToFitWidth(true);
    l->setMinimumFontSize(10);
    // The fitted size must land from 10 up to, but not including, 17: smaller than the font set,
    // never below the minimum.
    EXPECT_LT(l->effectiveFont().size(), 17);
    EXPECT_GE(l->effectiveFont().size(), 10);
    l->setText("");
    EXPECT_EQ(l->sizeThatFits({}), (gfx::Size{0, 0}));
}

// A one-line label (a selector's title, a list row) given a text of
// megabytes from a reply lays out only the start a line can show: it draws
// as that start would and holds a small multiple of the text's bytes.
TEST(LabelTest, AOneLineLabelOfMegabytesLaysOutOnlyItsStart) {
    std::string text;
    while (text.size() < (std::size_t(4) << 20)) text += "Quorvel Holdings 600000 浦发银行 ";
    uitest::TestWindow window;
    Renderer renderer(*window.window);
    // Draws the empty window first, so memory taken for the first frame is already in the baseline
    // and is not charged to the labels.
    renderer.renderAll();
    const std::size_t before = quotetest::heldBytes();
    auto whole = View::create<Label>(gfx::Rect{0, 40, 280, 30});
    whole->setText(text);
    whole->setAdjustsFontSizeToFitWidth(true);
    whole->setMinimumFontSize(12);
    window.window->addSubview(whole);
    // The reference label has the same size, font settings and shrinking as the long one and
    // differs in its text and its place 40 points lower, so the two can be compared directly.
    auto start = View::create<Label>(gfx::Rect{0, 80, 280, 30});
    start->setText(std::string(gfx::oneLineShown(text)));
    start->setAdjustsFontSizeToFitWidth(true);
    start->setMinimumFontSize(12);
    window.window->addSubview(start);
    renderer.render();
    const std::size_t after = quotetest::heldBytes();
    // The byte counts are unsigned, so a drop in held memory is turned into 0 instead of wrapping
    // to a huge number. With a text of about 4 MiB the limit is about 16 MiB for both labels and
    // the drawing.
    EXPECT_LE(after > before ? after - before : 0, 4 * text.size());
    EXPECT_EQ(whole->text().size(), text.size()) << "the text kept whole";
    EXPECT_EQ(whole->sizeThatFits({}), start->sizeThatFits({}));
    EXPECT_EQ(whole->effectiveFont().size(), start->effectiveFont().size());
    EXPECT_EQ(testsupport::meanBrightness(renderer, whole->frame()), testsupport::meanBrightness(renderer, start->frame()));
}

TEST(LabelTest, TwoLineTitlesWrapEvenWithTailTruncation) {
    Label l(gfx::Rect{0, 0, 60, 60});
    l.setFont(gfx::Font::system(16));
    l.setText("融资融券交易查询");
    l.setNumberOfLines(2); // the default tail truncation cuts the second line
    const double line = gfx::Font::system(16).lineHeight();
    // A height of 0 does not limit the result, which is two lines rounded up to a whole point. The
    // text rectangle on the next line is not rounded.
    EXPECT_EQ(l.sizeThatFits({60, 0}).height, std::ceil(2 * line));
    EXPECT_EQ(l.textRectForBounds(l.bounds(), 2).height(), 2 * line);
    // Zero lifts the limit on lines. About three 16 point characters fit in 60 points, so the
    // eight need a third line.
    l.setNumberOfLines(0);
    EXPECT_GT(l.sizeThatFits({60, 0}).height, 2 * line);
    // A box lower than two lines shows the one that fits.
    EXPECT_EQ(l.textRectForBounds({0, 0, 60, line * 1.5}, 2).height(), line);
}

TEST(SmallControlsTest, SwitchSliderAndSegmentsSendValueChangedOnUserChange) {
    uitest::TestWindow window;
    auto sw = View::create<Switch>(gfx::Rect{0, 0, 10, 10});
    auto slider = View::create<Slider>(gfx::Rect{0, 100, 223, 23});
    auto seg = View::create<SegmentedControl>(std::vector<std::string>{"日K", "周K", "月K"});
    seg->setFrame({0, 200, 300, 30});
    window->addSubview(sw);
    window->addSubview(slider);
    window->addSubview(seg);
    // The switch ignores the 10 by 10 frame it was given and takes its fixed size. The tap at x 20
    // below depends on this.
    EXPECT_EQ(sw->frame().size, Switch::kSize);
    int changes = 0;
    for (Control* c : std::initializer_list<Control*>{sw.get(), slider.get(), seg.get()})
        c->addTarget(
            &changes, [&](Control*) { ++changes; }, ControlEvents::ValueChanged);
    sw->setOn(true); // programmatic: no event
    uitest::tap(*window.window, {20, 10});
    EXPECT_FALSE(sw->isOn());
    slider->setMaximumValue(10);
    // The finger ends at x 500, far past the slider's right edge at 223, and the value stops at
    // the maximum of 10.
    uitest::drag(*window.window, {11.5, 111}, {500, 111});
    EXPECT_EQ(slider->value(), 10);
    // Three segments share 300 points, so x 150 falls in the second one, index 1, and x 250
    // further down in the third.
    uitest::tap(*window.window, {150, 210});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    uitest::tap(*window.window, {150, 210}); // the same segment again: no change
    // A tap on a disabled segment must leave the selection where it was.
    seg->setEnabledForSegmentAtIndex(false, 2);
    uitest::tap(*window.window, {250, 210});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    // One change comes from the switch, one from the segments and at least one from the slider,
    // which may report several times during a drag of ten moves.
    EXPECT_GE(changes, 3);
    const int before = changes;
    // Values set from code are clamped, so 1e9 becomes 10, and a NaN leaves the old value. Neither
    // sends an event, which the unchanged count confirms.
    slider->setValue(1e9);
    EXPECT_EQ(slider->value(), 10);
    slider->setValue(std::nan(""));
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(changes, before);
    // The counter is declared after the controls and so is destroyed before them. Removing its
    // targets by the same address leaves no handler with a dangling reference.
    for (Control* c : std::initializer_list<Control*>{sw.get(), slider.get(), seg.get()})
        c->removeTarget(&changes);
}

TEST(SmallControlsTest, SegmentsInsertRemoveAndKeepTheSelection) {
    SegmentedControl seg(gfx::Rect{0, 0, 300, 30});
    seg.insertSegmentWithTitle("a", 0);
    seg.insertSegmentWithTitle("c", 1);
    seg.setSelectedSegmentIndex(1);
    // The selection follows the segment and not the index: "c" was selected at 1, and inserting
    // "b" before it moves it to 2.
    seg.insertSegmentWithTitle("b", 1);
    EXPECT_EQ(seg.selectedSegmentIndex(), 2);
    EXPECT_EQ(seg.titleForSegmentAtIndex(2), "c");
    // Fixing segment 0 at 100 leaves 200 points for the other two, so segment 1 starts at x 100
    // and is 100 wide.
    seg.setWidth(100, 0);
    EXPECT_EQ(seg.rectForSegmentAtIndex(1), (gfx::Rect{100, 0, 100, 30}));
    // Removing the selected segment clears the selection instead of passing it to a neighbour.
    seg.removeSegmentAtIndex(2);
    EXPECT_EQ(seg.selectedSegmentIndex(), SegmentedControl::kNoSegment);
    // Two segments are left, so index 7 is out of range and nothing gets selected. Asking for a
    // title out of range gives no value.
    seg.setSelectedSegmentIndex(7);
    EXPECT_EQ(seg.selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(seg.titleForSegmentAtIndex(9), std::nullopt);
}

TEST(SmallControlsTest, PageControlProgressAndSpinner) {
    uitest::TestWindow window;
    auto pages = View::create<PageControl>(gfx::Rect{0, 0, 320, 36});
    window->addSubview(pages);
    pages->setNumberOfPages(3);
    // A tap on the right side, past the middle at x 160, goes one page forward, from 0 to 1.
    uitest::tap(*window.window, {300, 18});
    EXPECT_EQ(pages->currentPage(), 1);
    // With three pages the last index is 2, so 9 is clamped to it.
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 2);
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());

    ProgressView bar(gfx::Rect{0, 0, 200, 30});
    EXPECT_EQ(bar.frame().height(), ProgressView::kHeight);
    bar.setProgress(1.7);
    EXPECT_EQ(bar.progress(), 1);

    auto spinner = View::create<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    window->addSubview(spinner);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // A quarter of a second gives three steps, which is twelve steps a second.
    foundation::RunLoop::main().advance(0.25);
    EXPECT_EQ(spinner->step(), 3);
    spinner->stopAnimating();
    // Once stopped, the spinner keeps its step however far the clock moves, and it hides again.
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(spinner->step(), 3);
    EXPECT_TRUE(spinner->isHidden());
}

TEST(SmallControlsTest, ToolbarSharesFlexibleSpaceAndTriggersItems) {
    uitest::TestWindow window;
    auto bar = View::create<Toolbar>(gfx::Rect{0, 0, 320, 44});
    window->addSubview(bar);
    int done = 0;
    auto doneItem = BarButtonItem::create(BarButtonSystemItem::Done, &done, [&](BarButtonItem*) { ++done; });
    auto fixed = BarButtonItem::create(BarButtonSystemItem::FixedSpace);
    fixed->setWidth(20);
    // The flexible space takes what the 20 point space and the Done item leave over, which pushes
    // Done to the right, 6 points short of the bar's edge at 320.
    bar->setItems({fixed, BarButtonItem::create(BarButtonSystemItem::FlexibleSpace), doneItem});
    bar->layoutIfNeeded();
    View* doneView = bar->viewForItem(*doneItem);
    ASSERT_NE(doneView, nullptr);
    EXPECT_NEAR(doneView->frame().maxX(), 320 - 6, 0.01);
    // The bar lies at the window's origin, so a point in the bar is the same point in the window
    // and needs no conversion.
    uitest::tap(*window.window, doneView->frame().center());
    EXPECT_EQ(done, 1);
}

TEST(ColorNamesTest, NamesAndHexForms) {
    // Names match without regard to case or spaces and may end in "Color". Hex takes three, six or
    // eight digits after "#" or "0x"; with eight, the last two are alpha, so 80 means 128 of 255.
    // Five digits, letters beyond F, an empty string and unknown names give no colour.
    struct Case {
        const char* text;
        std::optional<gfx::Color> want;
    } cases[] = {
        {"red", gfx::Color::red()},
        {"Dark Gray", gfx::Color::hex(0x555555)},
        {"blueColor", gfx::Color::blue()},
        {"#f00", gfx::Color::red()},
        {"0x00FF00", gfx::Color::green()},
        {"#0000FF80", gfx::Color::rgb255(0, 0, 255, 128 / 255.0)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"chartreuse-ish", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorFromString(c.text), c.want) << c.text;
    // Each channel becomes two upper-case digits, padded with a zero: 157 is 9D, 7 is 07 and 18 is
    // 12.
    EXPECT_EQ(hexStringFromColor(gfx::Color::rgb255(157, 7, 18)), "#9D0712");
    EXPECT_EQ(closestColorName(gfx::Color::rgb255(255, 0, 0)), "red");
}
