/*
 * Checks the on-screen keyboard: it appears with a field's focus, takes its keys from the field's
 * keyboard type, types into the focused field and finds its place among alerts. Focus drives
 * everything here, since the shared keyboard makes or drops its view as fields gain and lose it.
 * Keys are pressed by finding their label, converting the key's centre to window coordinates and
 * tapping there, so a key that is covered or absent fails the test. Drawing must be switched on
 * before a field takes the focus.
 */
#include "ui/KeyboardView.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TextField.h"

using namespace ui;

namespace {

// Counts presses of the return key and lets the field carry on with its own handling.
struct ReturnLog : TextFieldDelegate {
    int returns = 0;
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return true;
    }
};

struct KeyboardFixture : ::testing::Test {
    uitest::TestWindow window;
    ReturnLog log;
    std::shared_ptr<TextField> field = View::create<TextField>(gfx::Rect{10, 10, 200, 31});
    void SetUp() override {
        // Without this the keyboard still counts as shown, but it has no view and so no keys to
        // press.
        Keyboard::shared().setDrawsKeyboard(true);
        field->setDelegate(&log);
        window->addSubview(field);
    }
    // The window still holds the field after the log is destroyed, so the field must let go of its
    // delegate first.
    void TearDown() override { field->setDelegate(nullptr); }
    // Asked for anew each time, because the view comes and goes with the focus. It is null while
    // no keyboard is drawn.
    KeyboardView* keyboard() const { return Keyboard::shared().view(); }
    // Taps a key by its label through the window, as a finger (the mouse).
    void press(const std::string& label) {
        // A failed ASSERT here ends this helper and not the test that called it, so later lines of
        // the test still run.
        ASSERT_NE(keyboard(), nullptr);
        const KeyboardView::Key* key = keyboard()->keyLabelled(label);
        ASSERT_NE(key, nullptr) << label;
        // Converting to a null view gives window coordinates, which is what the tap expects.
        uitest::tap(*window.window, keyboard()->convertPointTo(key->frame.center(), nullptr));
    }
};

} // namespace

TEST_F(KeyboardFixture, AFocusedFieldGetsTheKeyboardAtTheBottomAndLosesItWithTheFocus) {
    EXPECT_EQ(keyboard(), nullptr);
    // Not drawn, the keyboard still makes its announcements and typing
    // still goes into the field.
    Keyboard::shared().setDrawsKeyboard(false);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isShown());
    EXPECT_EQ(keyboard(), nullptr);
    field->resignFirstResponder();
    Keyboard::shared().setDrawsKeyboard(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_EQ(keyboard()->superview(), window.window.get());
    EXPECT_EQ(keyboard()->frame(), (gfx::Rect{0, 480 - Keyboard::kHeight, 320, Keyboard::kHeight}));
    EXPECT_EQ(keyboard()->frame(), Keyboard::shared().frame()); // where the notifications said
    // It covers the page: a touch there lands on a key, not under it.
    auto under = View::create<Button>(gfx::Rect{0, 400, 320, 40});
    window->addSubview(under); // added later, still below the keyboard
    // The hit view is the keyboard itself: keys are frames inside it, not views of their own. The
    // button spans y 400 to 440, so it would get this touch if the keyboard did not stay on top.
    EXPECT_EQ(window->hitTest({100, 420}, nullptr), keyboard());
    field->resignFirstResponder();
    EXPECT_EQ(keyboard(), nullptr);
    EXPECT_EQ(window->hitTest({100, 420}, nullptr), under.get());
}

TEST_F(KeyboardFixture, KeysTypeIntoTheFocusedField) {
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(keyboard()->keyboardLayout(), KeyboardView::Layout::Letters);
    // The text grows as "Q", "Qw", "Qw ", "Qw 7", then delete takes the 7 away and "e" gives "Qw
    // e". Shift changes the labels too: "Q" is found while it holds, and finding "w" right after
    // shows that it has let go.
    press("shift");
    press("Q");
    press("w");
    press("space");
    press("123");
    press("7");
    press("ABC");
    press("delete");
    press("e");
    EXPECT_EQ(field->text(), "Qw e") << "shift holds for one letter";
    press("return");
    EXPECT_EQ(log.returns, 1);
    // A drag that leaves the key it began on and lifts on another types
    // the one it lifts on; a finger lifted off the keyboard types nothing.
    const auto* r = keyboard()->keyLabelled("r");
    const auto* t = keyboard()->keyLabelled("t");
    // This finger starts on "r" and lifts on "t", which adds "t". The next one starts on "r" and
    // lifts above the keyboard, which adds nothing, so "Qw e" becomes "Qw et".
    uitest::Finger f(*window.window, keyboard()->convertPointTo(r->frame.center(), nullptr));
    f.moveTo(keyboard()->convertPointTo(t->frame.center(), nullptr));
    f.lift();
    uitest::Finger g(*window.window, keyboard()->convertPointTo(r->frame.center(), nullptr));
    g.moveTo({100, 100});
    g.lift();
    EXPECT_EQ(field->text(), "Qw et");
}

TEST_F(KeyboardFixture, NumericFieldsGetTheNumberPad) {
    struct Case {
        KeyboardType type;
        KeyboardView::Layout layout;
        bool point;
    };
    const Case cases[] = {{KeyboardType::NumberPad, KeyboardView::Layout::NumberPad, false},
                          {KeyboardType::PhonePad, KeyboardView::Layout::NumberPad, false},
                          {KeyboardType::DecimalPad, KeyboardView::Layout::DecimalPad, true},
                          {KeyboardType::NumbersAndPunctuation, KeyboardView::Layout::Symbols, true},
                          {KeyboardType::ASCIICapable, KeyboardView::Layout::Letters, false}};
    auto other = View::create<TextField>(gfx::Rect{10, 50, 200, 31});
    window->addSubview(other);
    for (const Case& c : cases) {
        // Moving the focus between fields keeps the keyboard and changes its keys.
        TextField& f = (&c - cases) % 2 ? *other : *field;
        // The type is set before the field takes the focus, since that is when the keyboard
        // chooses its layout.
        f.setKeyboardType(c.type);
        ASSERT_TRUE(f.becomeFirstResponder());
        ASSERT_NE(keyboard(), nullptr);
        EXPECT_EQ(keyboard()->keyboardLayout(), c.layout) << int(c.type);
        EXPECT_EQ(keyboard()->keyLabelled(".") != nullptr, c.point) << int(c.type);
    }
    // The last row, index 4, left the focus on this field. It gives the focus up so that taking it
    // again brings up the new type.
    field->resignFirstResponder();
    field->setText("");
    field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Typing gives 6, 60 and 601; delete leaves 60, and the last 0 makes 600.
    for (const char* key : {"6", "0", "1", "delete", "0"})
        press(key);
    EXPECT_EQ(field->text(), "600");
    EXPECT_EQ(keyboard()->keyLabelled("return"), nullptr) << "a number pad has no return key";
}

TEST_F(KeyboardFixture, AnAlertShowsOverTheKeyboardUnlessItHoldsTheField) {
    ASSERT_TRUE(field->becomeFirstResponder());
    auto alert = View::create<AlertView>("提示", "确认?", nullptr, "确定");
    ASSERT_TRUE(alert->show());
    const auto& subs = window->subviews();
    // Gives a view's place among the window's subviews, where a later one lies above an earlier
    // one. The list is held by reference because the second half looks up an alert added later.
    auto index = [&](const View* v) {
        return std::find_if(subs.begin(), subs.end(), [&](const auto& s) { return s.get() == v; }) - subs.begin();
    };
    EXPECT_LT(index(keyboard()), index(alert.get()));
    alert->dismissWithClickedButtonIndex(0, false);

    // A field inside the alert types with the keyboard above it.
    auto inAlert = View::create<AlertView>("参考成本", "", nullptr, "确定");
    auto cost = View::create<TextField>(gfx::Rect{12, 50, 200, 30});
    cost->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    inAlert->addSubview(cost);
    ASSERT_TRUE(inAlert->show());
    // The focus moves from the field on the page to the one in the alert, and the keyboard has to
    // rise above that alert.
    ASSERT_TRUE(cost->becomeFirstResponder());
    EXPECT_GT(index(keyboard()), index(inAlert.get()));
    // The tap goes through the window, so it reaches the key only if the alert does not cover it.
    press("1");
    EXPECT_EQ(cost->text(), "1");
    inAlert->dismissWithClickedButtonIndex(0, false);
}
