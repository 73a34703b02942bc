/*
 * Drives a text field by typing, pasting, deleting, tapping and pressing return, then checks its
 * text, what its delegate was asked and which events went out. The fixture puts one field in a
 * test window with a recording delegate that takes at most six digits; tests that need other input
 * detach or swap that delegate first. Typing counts only once the field is first responder, so
 * most tests start there. The last two tests leave the fixture, render a window and compare
 * pixels.
 */
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Text.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Renderer.h"
#include "gfx/Surface.h"

using namespace ui;

namespace {

// Accepts at most six digits, as a stock-code field does, and records every
// question.
struct CodeRule : TextFieldDelegate {
    std::vector<std::string> asked;
    std::vector<std::string> events;
    bool allowBegin = true;
    bool allowReturn = true;
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        // Logged as "location,length:replacement" before any verdict, so refused edits show up in
        // the list too.
        asked.push_back(std::to_string(r.location) + "," + std::to_string(r.length) + ":" + s);
        // Length after the edit: what is there, less what is replaced, plus what comes in. With
        // "600" in the field, pasting "0000" gives 3 - 0 + 4 = 7 and is refused, while "000" gives
        // 6 and passes. Lengths are in UTF-16 units to match the range.
        if (foundation::text::utf16Length(f.text()) - r.length + foundation::text::utf16Length(s) > 6)
            return false;
        // A deletion brings an empty replacement, so the loop finds nothing to refuse.
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    }
    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    void textFieldDidBeginEditing(TextField&) override { events.push_back("begin"); }
    void textFieldDidEndEditing(TextField&) override { events.push_back("end"); }
    bool textFieldShouldReturn(TextField&) override {
        // Recorded before answering, so a refused return still leaves an event.
        events.push_back("return");
        return allowReturn;
    }
};

struct TextFieldFixture : ::testing::Test {
    uitest::TestWindow window;
    CodeRule rule;
    std::shared_ptr<TextField> field = View::create<TextField>(gfx::Rect{10, 10, 200, 31});
    void SetUp() override {
        field->setDelegate(&rule);
        window->addSubview(field);
    }
    // Members are destroyed in reverse order, so rule goes before window. Detaching here keeps a
    // field the window may still hold from pointing at a dead delegate.
    void TearDown() override { field->setDelegate(nullptr); }
};

} // namespace

TEST_F(TextFieldFixture, TypingAsksOncePerCharacterAndPasteOnceForAll) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("60a0");
    EXPECT_EQ(field->text(), "600");
    // The refused "a" does not move the insertion point, so the next "0" is asked about at
    // location 2 again.
    EXPECT_EQ(rule.asked, (std::vector<std::string>{"0,0:6", "1,0:0", "2,0:a", "2,0:0"}));
    rule.asked.clear();
    // A paste is one question and is taken or refused whole; it is not trimmed to the digits that
    // would still fit.
    field->paste("0000"); // would make seven
    EXPECT_EQ(field->text(), "600");
    field->paste("000");
    EXPECT_EQ(field->text(), "600000");
    EXPECT_EQ(rule.asked, (std::vector<std::string>{"3,0:0000", "3,0:000"}));
    rule.asked.clear();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "60000");
    // Deleting the last of six digits asks to replace one unit at location 5 with nothing.
    EXPECT_EQ(rule.asked, (std::vector<std::string>{"5,1:"}));
}

TEST_F(TextFieldFixture, RangesCountUtf16UnitsAndBackspaceTakesAWholeCharacter) {
    // The digits-only rule would refuse these characters.
    field->setDelegate(nullptr);
    field->becomeFirstResponder();
    field->insertText("中😀");
    // One unit for the first character and a surrogate pair, two units, for the emoji.
    EXPECT_EQ(foundation::text::utf16Length(field->text()), 3u);
    struct Spy : TextFieldDelegate {
        TextRange last;
        bool shouldChangeCharactersInRange(TextField&, TextRange r, const std::string&) override {
            last = r;
            return true;
        }
    } spy;
    field->setDelegate(&spy);
    field->deleteBackward();
    // One backspace covers both halves of the pair; a length of 1 would leave half a character
    // behind.
    EXPECT_EQ(spy.last, (TextRange{1, 2}));
    EXPECT_EQ(field->text(), "中");
    // spy is local and gone before TearDown runs, so the field must let go of it here.
    field->setDelegate(&rule);
}

TEST_F(TextFieldFixture, NumberPadTypesOnlyWhatItsKeysCarry) {
    field->setDelegate(nullptr);
    field->setKeyboardType(KeyboardType::NumberPad);
    field->becomeFirstResponder();
    field->insertText("1.5x2");
    EXPECT_EQ(field->text(), "152");
    field->setExtraKeyboardCharacters(".");
    field->insertText(".5");
    EXPECT_EQ(field->text(), "152.5");
    field->paste("abc"); // a paste is not typed on the keypad
    EXPECT_EQ(field->text(), "152.5abc");
    field->setDelegate(&rule);
}

TEST_F(TextFieldFixture, ATapBeginsEditingUnlessTheDelegateRefuses) {
    rule.allowBegin = false;
    // The point lies inside the field, which spans 10 to 210 across and 10 to 41 down.
    uitest::tap(*window.window, {50, 20});
    EXPECT_FALSE(field->isEditing());
    rule.allowBegin = true;
    uitest::tap(*window.window, {50, 20});
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    // Typing before editing does nothing.
    auto other = View::create<TextField>(gfx::Rect{0, 100, 100, 30});
    other->insertText("1");
    EXPECT_EQ(other->text(), "");
}

TEST_F(TextFieldFixture, ReturnEndsEditingOnlyWithAnEndOnExitTarget) {
    field->becomeFirstResponder();
    field->pressReturn();
    EXPECT_TRUE(field->isEditing()); // nobody asked the keyboard to go
    int exits = 0;
    field->addTarget(
        this, [&](Control*) { ++exits; }, ControlEvents::EditingDidEndOnExit);
    rule.allowReturn = false;
    field->insertText("\n");
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(field->isEditing());
    rule.allowReturn = true;
    // The "1" is typed, the line feed ends editing, and the "2" then arrives at a field no longer
    // editing and is dropped.
    field->insertText("1\n2");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "1");
    // Three returns: the one without a target, the refused one and the one that ended editing.
    // Only the last is followed by "end".
    EXPECT_EQ(rule.events, (std::vector<std::string>{"begin", "return", "return", "return", "end"}));
    field->removeTarget(this);
}

TEST_F(TextFieldFixture, UserChangesSendEventsAndTheNotificationButSetTextDoesNot) {
    int changed = 0, notified = 0;
    field->addTarget(
        this, [&](Control*) { ++changed; }, ControlEvents::EditingChanged);
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, kTextFieldTextDidChangeNotification, field.get(),
        [&](const foundation::Notification&) { ++notified; });
    field->setText("12");
    field->becomeFirstResponder();
    field->insertText("3x"); // x refused: no change reported for it
    // The single change is the "3"; had setText reported "12" as well, both counts would be 2.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(notified, 1);
    // The center is shared between tests and the callback refers to this function's locals, so it
    // must not outlive them.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    field->removeTarget(this);
}

TEST_F(TextFieldFixture, SecureEntryShowsBulletsAndAnotherFieldTakesTheKeyboard) {
    field->setSecureTextEntry(true);
    // setText is not held to the delegate's rule, which would refuse letters.
    field->setText("abc");
    EXPECT_EQ(field->displayedText(), "\u25CF\u25CF\u25CF");
    auto other = View::create<TextField>(gfx::Rect{0, 100, 100, 30});
    window->addSubview(other);
    field->becomeFirstResponder();
    other->becomeFirstResponder();
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(other->isEditing());
    // The second field has no delegate, so its own beginning is not in the list.
    EXPECT_EQ(rule.events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TextFieldFixture, ClearButtonAsksTheDelegate) {
    field->setClearButtonMode(TextFieldViewMode::Always);
    field->setText("600000");
    struct NoClear : CodeRule {
        bool textFieldShouldClear(TextField&) override { return false; }
    } noClear;
    field->setDelegate(&noClear);
    field->clearByUser();
    EXPECT_EQ(field->text(), "600000");
    field->setDelegate(&rule);
    field->clearByUser();
    // CodeRule does not override the clear question, so the delegate's default answer lets this
    // through.
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldFixture, TheKeyboardComesAndGoesWithEditing) {
    int shown = 0, hidden = 0;
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, UIKeyboardWillShowNotification, nullptr,
                       [&](const foundation::Notification&) { ++shown; });
    center.addObserver(this, UIKeyboardWillHideNotification, nullptr,
                       [&](const foundation::Notification&) { ++hidden; });
    field->becomeFirstResponder();
    EXPECT_TRUE(Keyboard::shared().isShown());
    EXPECT_EQ(Keyboard::shared().frame().height(), Keyboard::kHeight);
    field->resignFirstResponder();
    EXPECT_FALSE(Keyboard::shared().isShown());
    // A keypad in place of the keyboard sets the keyboard's height.
    field->setInputView(View::create<View>(gfx::Rect{0, 0, 320, 180}));
    field->becomeFirstResponder();
    EXPECT_EQ(Keyboard::shared().frame().height(), 180);
    // Editing began twice but was resigned once, and the keyboard is still up here.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 1);
    center.removeObserver(this);
}

TEST(TextFieldLook, ARoundedFieldKeepsItsBackgroundInsideItsRoundedBorder) {
    uitest::TestWindow window;
    window->setBackgroundColor(gfx::Color::black());
    auto field = View::create<TextField>(gfx::Rect{20, 20, 200, 40});
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setBackgroundColor(gfx::Color::whiteColor());
    window->addSubview(field);
    Renderer renderer(*window.window);
    renderer.render();
    // Half a point in from the field's top left corner, outside the curve of the border; the later
    // sample is the field's centre.
    const auto corner = renderer.surface().pixelAt({20.5, 20.5});
    EXPECT_LT(corner.r, 0.2); // the window shows through the corner
    const auto inside = renderer.surface().pixelAt({120, 40});
    EXPECT_GT(inside.r, 0.9);
}

TEST(TextFieldLook, AHintTooWideForANarrowFieldShrinksInsteadOfEndingInAnEllipsis) {
    // The same narrow field with the whole hint, and with the hint as it
    // reads when cut: they must not draw alike.
    auto draw = [](const std::string& hint) {
        uitest::TestWindow window;
        window->setBackgroundColor(gfx::Color::black());
        auto field = View::create<TextField>(gfx::Rect{0, 0, 68, 30});
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setFont(gfx::Font::system(14));
        field->setPlaceholder(hint);
        window->addSubview(field);
        Renderer renderer(*window.window);
        renderer.render();
        // Red values sampled at the middle of each point, column by column, 68 by 30.
        std::vector<double> ink;
        for (double x = 0.5; x < 68; x += 1)
            for (double y = 0.5; y < 30; y += 1)
                ink.push_back(renderer.surface().pixelAt({x, y}).r);
        return ink;
    };
    // If the full hint were cut to fit, it would read as the second one and the samples would be
    // equal.
    EXPECT_NE(draw("输入代码"), draw("输入代…"));
}
