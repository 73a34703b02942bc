/*
 * Exercises the shell's small widgets and the phone number filter. The widget tests put a view
 * into a simulated phone window, drive it through taps, typing, appearance calls or a moved clock,
 * and then read back frames, state or rendered pixels. Device overrides and user defaults are
 * shared by the whole process, so the tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "device/DeviceInfo.h"
#include "foundation/UserDefaults.h"
#include "gfx/Surface.h"
#include "shell/MyColor.h"
#include "shell/UIPopupWindow.h"
#include "shell/filterPhoneNumber.h"
#include "shell/kpCustomTextField.h"
#include "shell/kpGradientView.h"
#include "shell/kpMCSegmentControl.h"
#include "shell/kpUITableViewCell.h"
#include "shell/kpWebViewContoller.h"
#include "ui/Renderer.h"

namespace {

// Compares red, green and blue only; alpha is ignored. The bound is strict and applies to each
// channel by itself: the default 0.03 allows a difference of about 7 steps out of 255.
bool near(gfx::Color a, gfx::Color b, double tolerance = 0.03) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

TEST(FilterPhoneNumberTest, KeepsOnlyAsciiDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {"12-34 5x", "12345"},
        {"", ""},
        {"(021) 6888-0000", "02168880000"},
        {"１２３", ""}, // full-width digits are not '0' to '9'
        {"tel:+86 138\n0013\t8000", "8613800138000"},
    };
    // Digits of a country code are kept like any others, so "+86 138..." yields a number that
    // starts with 86; the plus sign, spaces, tab and line break go.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(filterPhoneNumber(in), out) << in;
}

class SegmentTest : public ::testing::Test {
protected:
    // Declared before the control, so the phone window exists when the control is created and is
    // destroyed after the fixture's reference to it is released.
    widgettest::PhoneWindow phone;
    std::shared_ptr<kpMCSegmentControl> control =
        ui::View::create<kpMCSegmentControl>(std::vector<std::string>{"普通", "信用", "融资"});

    // Renders the whole window afresh on every call, so a colour read after a tap shows the new
    // state. The point is given in the control's coordinates and converted before the surface is
    // read: with the control at (10, 100), the point (10, 25) is read at (20, 125).
    gfx::Color pixelAt(double x, double y) {
        ui::Renderer renderer(*phone.window);
        renderer.renderAll();
        const gfx::Point p = control->convertPointTo({x, y}, nullptr);
        return renderer.surface().pixelAt(p);
    }
};

TEST_F(SegmentTest, SegmentsAreTheWidthOverTheCountRoundedUp) {
    control->setFrame({10, 100, 100, 30});
    // 100 over three segments is 33.3, which rounds up to 34; together they claim 102, slightly
    // more than the control's width.
    EXPECT_EQ(control->segmentWidth(), 34);
    EXPECT_TRUE(control->mustCustomize());
    control->setSegmentedControlStyle(ui::SegmentedControlStyle::Bordered);
    EXPECT_TRUE(control->mustCustomize());
    control->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
    EXPECT_FALSE(control->mustCustomize());
}

TEST_F(SegmentTest, TheChosenSegmentTakesTheSelectedGradient) {
    ui::Application::sharedApplication().setStatusBarHidden(true);
    control->setFrame({10, 100, 150, 30});
    // Each background colour equals its gradient's bottom colour, which leaves a flat fill that a
    // single sampled pixel can be compared with.
    control->setUnselectedBackgroundColor(gfx::Color::rgb255(200, 0, 0));
    control->setUnselectedGradientBottomColor(gfx::Color::rgb255(200, 0, 0));
    control->setSelectedBackgroundColor(gfx::Color::rgb255(0, 0, 200));
    control->setSelectedGradientBottomColor(gfx::Color::rgb255(0, 0, 200));
    // Three segments across 150 are 50 wide each, so index 1 covers x from 50 to 100; the samples
    // at 10, 60 and 140 fall into segments 0, 1 and 2.
    control->setSelectedSegmentIndex(1);
    phone.window->addSubview(control);
    // Away from text, shadows and edges.
    EXPECT_TRUE(near(pixelAt(10, 25), gfx::Color::rgb255(200, 0, 0)));
    EXPECT_TRUE(near(pixelAt(60, 25), gfx::Color::rgb255(0, 0, 200)));
    EXPECT_TRUE(near(pixelAt(140, 25), gfx::Color::rgb255(200, 0, 0)));
    // The top of the chosen segment is shaded darker.
    const gfx::Color top = pixelAt(75, 0.6);
    // The fill's blue is 200 of 255, so a value under 190 shows shading beyond the fill itself.
    EXPECT_LT(top.b, 190.0 / 255);
    // A tap chooses another segment.
    ASSERT_TRUE(phone.driver->tapAt(control.get(), {130, 15}));
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_TRUE(near(pixelAt(140, 25), gfx::Color::rgb255(0, 0, 200)));
}

// Records the delegate calls in the order they arrive, so a test can check the sequence as well as
// the fact of each call.
struct KeyboardWatcher : kpCustomTextFieldDelegate {
    std::vector<std::string> calls;
    void keyboardShow(kpCustomTextField&) override { calls.push_back("show"); }
    void keyboardHide(kpCustomTextField&) override { calls.push_back("hide"); }
};

TEST(CustomTextFieldTest, TheNumberPadGainsADecimalPointWhileEditing) {
    widgettest::PhoneWindow phone;
    auto field = ui::View::create<kpCustomTextField>(gfx::Rect{10, 100, 200, 30});
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    phone.window->addSubview(field);
    EXPECT_FALSE(field->keyboardCanType("."));
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->keyText(kpCustomTextField::kNumberPadEmptyKey), ".");
    // The pad has no key for "x", so that character is dropped while the call still reports
    // success; the point gets through only because the spare key now carries it.
    EXPECT_TRUE(phone.driver->type("12.5x"));
    EXPECT_EQ(field->text(), "12.5");
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->keyboardCanType("."));
    // With editing over, there is no key to change, and the call reports that by returning false.
    EXPECT_FALSE(field->modifyKeyView("NumberPad-Return", ".", ".", "String"));
}

TEST(CustomTextFieldTest, WithADelegateTheKeysAreLeftAlone) {
    widgettest::PhoneWindow phone;
    auto field = ui::View::create<kpCustomTextField>(gfx::Rect{10, 100, 200, 30});
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    KeyboardWatcher watcher;
    field->setKpDelegate(&watcher);
    phone.window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->keyboardCanType("."));
    EXPECT_EQ(field->keyText(kpCustomTextField::kNumberPadEmptyKey), std::nullopt);
    field->resignFirstResponder();
    // The field must resign before the delegate is cleared, or "hide" would not be recorded.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"show", "hide"}));
    // The watcher is declared after the field and so is destroyed first; clearing the pointer
    // keeps the field from holding a dangling one.
    field->setKpDelegate(nullptr);
}

TEST(SettingsCellTest, LayoutByStyle) {
    widgettest::PhoneWindow phone;
    struct Case {
        std::int32_t style;
        gfx::Rect title, detail;
        gfx::Color detailColor;
        ui::TextAlignment alignment;
    };
    // Style 1 puts the detail on the title's line, right-aligned and ending at x 310. Style 3
    // stacks them: the title ends at y 24 and the detail starts at y 30.
    const Case cases[] = {
        {1, {10, 4, 310, 36}, {170, 15, 140, 16}, MyColor::rgbBlue(), ui::TextAlignment::Right},
        {3, {10, 4, 300, 20}, {10, 30, 300, 14}, MyColor::rgbMemo(), ui::TextAlignment::Left},
    };
    for (const Case& c : cases) {
        auto cell = kpUITableViewCell::initWithKTStyle(c.style, "param");
        cell->setFrame({0, 0, 320, 50});
        cell->layoutIfNeeded();
        const double x0 = cell->contentView().frame().x();
        const double w = cell->contentView().frame().width();
        // The expected rectangles hold only for a content width of 320, so any other width stops
        // the test here. They are then shifted by the content view's own x offset.
        ASSERT_EQ(w, 320) << c.style;
        EXPECT_EQ(cell->textLabel().frame(), c.title.offsetBy(x0, 0)) << c.style;
        EXPECT_EQ(cell->detailTextLabel().frame(), c.detail.offsetBy(x0, 0)) << c.style;
        EXPECT_EQ(cell->detailTextLabel().textColor(), c.detailColor);
        EXPECT_EQ(cell->detailTextLabel().textAlignment(), c.alignment);
        EXPECT_EQ(cell->textLabel().superview(), &cell->contentView());
    }
    EXPECT_EQ(kpUITableViewCell(1, "x").detailTextLabel().font(), gfx::Font::boldSystem(14));
}

TEST(PopupWindowTest, ZoomsInCentredOverADimmedBackdropAndFadesOut) {
    struct Case {
        const char* system;
        // The scale the popup is left with when it goes away, which depends on the system version:
        // it shrinks to 0.2 on 6.1 and grows to 1.3 on 3.1.3.
        double endScale;
    };
    for (const Case& c : {Case{"6.1", 0.2}, Case{"3.1.3", 1.3}}) {
        widgettest::PhoneWindow phone;
        device::DeviceInfo::current().setOverrideSystemVersion(c.system);
        auto content = ui::View::create(gfx::Rect{0, 0, 200, 100});
        auto popup = UIPopupWindow::popupWindowWithView(content);
        EXPECT_EQ(popup->frame(), gfx::Rect());
        popup->show();
        EXPECT_EQ(popup->superview(), phone.window.get());
        EXPECT_EQ(popup->frame(), gfx::Rect(0, 0, 320, 480));
        EXPECT_EQ(popup->bgView()->frame(), gfx::Rect(0, 0, 320, 480));
        // Centred in the 320 by 480 window: (320 - 200) / 2 = 60 and (480 - 100) / 2 = 190.
        EXPECT_EQ(content->frame(), gfx::Rect(60, 190, 200, 100));
        EXPECT_EQ(popup->subviews().back(), content);
        // The properties hold their final values as soon as an animation starts, so alpha reads 1
        // here although the fade-in has only begun; the same goes for the scale and alpha after
        // the dismissal.
        EXPECT_DOUBLE_EQ(popup->alpha(), 1);
        ASSERT_NE(ui::Animation::findAnimation("fadeIn"), nullptr);
        EXPECT_DOUBLE_EQ(ui::Animation::findAnimation("fadeIn")->duration, 0.35);

        popup->popupWindowDisappear();
        EXPECT_DOUBLE_EQ(popup->transform().a, c.endScale) << c.system;
        EXPECT_DOUBLE_EQ(popup->alpha(), 0);
        EXPECT_EQ(popup->superview(), phone.window.get()); // until the fade ends
        // Removal waits for the end of the fade, so only moving the clock on by its 0.35 seconds
        // takes the popup out of the window.
        phone.advance(0.35);
        EXPECT_EQ(popup->superview(), nullptr) << c.system;
        // The override sits on the shared device object and would otherwise carry over into later
        // tests.
        device::DeviceInfo::current().resetOverrides();
    }
}

TEST(PopupWindowTest, NothingWithoutAView) {
    widgettest::PhoneWindow phone;
    auto popup = UIPopupWindow::popupWindowWithView(ui::View::create(gfx::Rect{0, 0, 10, 10}));
    // Without a host view the call does nothing, and the popup stays unattached.
    popup->showInView(nullptr);
    EXPECT_EQ(popup->superview(), nullptr);
}

TEST(WebPageTest, LoadsThePublicSiteEachTimeItAppearsAndFillsTheScreen) {
    widgettest::PhoneWindow phone;
    auto& defaults = foundation::UserDefaults::standard();
    // A value left in the shared defaults would replace the built-in address that the first load
    // is checked against.
    defaults.removeObjectForKey(kpWebViewContoller::kPublicWebSiteSetting);
    auto page = std::make_shared<kpWebViewContoller>();
    phone.window->setRootViewController(page);
    phone.window->layoutTree();
    ASSERT_NE(page->webView(), nullptr);
    EXPECT_EQ(page->webView()->url(), kpWebViewContoller::kDefaultPublicWebSite);
    EXPECT_TRUE(page->webView()->scalesPageToFit());
    EXPECT_EQ(page->webView()->frame(), page->view()->bounds());

    defaults.setString(kpWebViewContoller::kPublicWebSiteSetting, "http://m.example.com/");
    // The new address is stored while the page is showing, so the page is made to disappear and
    // appear again: the setting is read on appearance.
    page->beginAppearanceTransition(false, false);
    page->endAppearanceTransition();
    page->beginAppearanceTransition(true, false);
    page->endAppearanceTransition();
    EXPECT_EQ(page->webView()->url(), "http://m.example.com/");
    defaults.removeObjectForKey(kpWebViewContoller::kPublicWebSiteSetting);
    phone.window->setRootViewController(nullptr);
}

TEST(GradientViewTest, GlossOnlyWithABackgroundColour) {
    widgettest::PhoneWindow phone;
    ui::Application::sharedApplication().setStatusBarHidden(true);
    auto gloss = ui::View::create<kpGradientView>(gfx::Rect{0, 100, 320, 40});
    gloss->setBackgroundColor(gfx::Color::red());
    auto clear = ui::View::create<kpGradientView>(gfx::Rect{0, 200, 320, 40});
    clear->setBackgroundColor(gfx::Color::clear());
    phone.window->addSubview(gloss);
    phone.window->addSubview(clear);
    ui::Renderer renderer(*phone.window);
    renderer.renderAll();
    const gfx::Color upper = renderer.surface().pixelAt({50, 105});
    // The gloss falls from 0.406 at the top edge to 0.142 at 20 points, half the view's height.
    // The sample at y 105 lies 5 points down, a quarter of the way: 0.406 - 0.264 / 4 = 0.34.
    EXPECT_TRUE(near(upper, gfx::Color::white(0.406 - (0.406 - 0.142) * 5 / 20), 0.05));
    EXPECT_TRUE(near(renderer.surface().pixelAt({50, 220}), gfx::Color::whiteColor()));
}

} // namespace
