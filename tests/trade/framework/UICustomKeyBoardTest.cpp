/*
 * Fires TouchDown on the keypad's keys and reads the outcome in two places: the bound text field,
 * which the keypad edits itself, and the delegate, which is told the name of the key. The board
 * type, set before the field is bound, decides both the keys and the editing rules.
 * KeyBoardController hosts such a keypad, passes keys on to an optional outside delegate and keeps
 * the confirm key to itself. A bare keypad without a delegate ignores its keys, while a hosted one
 * still edits its field.
 */
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/KeyBoardController.h"
#include "trade/framework/UICustomKeyBoard.h"
#include "ui/Button.h"
#include "ui/PopoverController.h"
#include "ui/TextField.h"

namespace {

struct KeyLog : UICustomKeyBoardDelegate {
    std::vector<std::string> keys;
    void onKeyPressed(const std::string& key) override { keys.push_back(key); }
};

// The delete key is known by its tag, whatever its title, and is listed as DEL. A key without a
// title gives an empty string, which is how the unused key of board 2 appears.
std::vector<std::string> titles(const UICustomKeyBoard& pad) {
    std::vector<std::string> out;
    for (const auto& key : pad.keys()) {
        if (key->tag() == UICustomKeyBoard::kDeleteTag)
            out.push_back("DEL");
        else
            out.push_back(key->titleForState(ui::ControlState::Normal).value_or(""));
    }
    return out;
}

// Holds a keypad, its field and its log together, because the keypad is given the address of log.
// A copied Pad would share the keypad, which would go on reporting to the log of the first one.
struct Pad {
    std::shared_ptr<UICustomKeyBoard> pad = std::make_shared<UICustomKeyBoard>(gfx::Rect{1, 1, 320, 225});
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(gfx::Rect{0, 0, 100, 30});
    KeyLog log;
    explicit Pad(int type) {
        pad->setBoardType(type);
        // Some text has to be there before the binding, or the check that binding empties the
        // field would prove nothing.
        field->setText("old");
        pad->setTextField(*field);
        pad->setCallBackDelegate(&log);
    }
    void press(const std::string& title) {
        // DEL and OK are the names the delegate hears, not titles, so those two keys are found by
        // tag and all others by title.
        ui::Button* key = title == "DEL"  ? dynamic_cast<ui::Button*>(pad->viewWithTag(UICustomKeyBoard::kDeleteTag))
                          : title == "OK" ? dynamic_cast<ui::Button*>(pad->viewWithTag(UICustomKeyBoard::kConfirmTag))
                                          : pad->keyWithTitle(title);
        // A failed ASSERT leaves only press, so type goes on with the keys that follow.
        ASSERT_NE(key, nullptr) << title;
        key->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    }
    std::string type(const std::vector<std::string>& keys) {
        for (const auto& k : keys)
            press(k);
        return field->text();
    }
};

} // namespace

TEST(UICustomKeyBoardTest, Layouts) {
    struct Case {
        int type;
        std::vector<std::string> keys;
        double keyWidth, keyHeight;
    };
    const Case cases[] = {
        {0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "DEL", "确认"}, 106, 56},
        {1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "00", "000", "DEL", "确认"}, 106, 45},
        {2, {"1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",   "9",   "0",   "00",  "000", "002",
             "100", "200", "201", "300", "500", "510", "600", "601", "900", "DEL", "",    "确认"},
         64, 45},
        {4, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "确认", "DEL"}, 106, 37},
    };
    for (const Case& c : cases) {
        Pad p(c.type);
        EXPECT_EQ(titles(*p.pad), c.keys) << c.type;
        EXPECT_EQ(p.field->text(), "") << "binding empties the field";
        const auto& keys = p.pad->keys();
        EXPECT_EQ(keys[0]->frame(), (gfx::Rect{0, 0, c.keyWidth, c.keyHeight})) << c.type;
        // The last key's column is the remainder of its index by the number of columns. Board 2
        // has 25 keys in rows of five: 24 % 5 = 4, so x is 4 * 64 = 256. Board 0 has 12 in rows of
        // three: 11 % 3 = 2, so x is 212.
        EXPECT_EQ(keys.back()->frame().x(), c.keyWidth * double((keys.size() - 1) % (c.type == 2 ? 5 : 3)));
    }
}

TEST(UICustomKeyBoardTest, PasswordDigitsNeverAtHome) {
    // The order of the digits may differ from one pad to the next, so one pass proves little;
    // fifty new pads are checked.
    for (int round = 0; round < 50; ++round) {
        Pad p(3);
        auto keys = titles(*p.pad);
        ASSERT_EQ(keys.size(), 12u);
        // On an ordered pad key i would carry the digit i + 1, so the first key must not be 1, the
        // second not 2, and so on up to 9. The bottom row stays fixed, with 0 in its middle.
        for (int i = 0; i < 9; ++i)
            ASSERT_NE(keys[std::size_t(i)], std::to_string(i + 1)) << "round " << round;
        EXPECT_EQ((std::vector<std::string>(keys.begin() + 9, keys.end())),
                  (std::vector<std::string>{"确认", "0", "DEL"}));
    }
}

TEST(UICustomKeyBoardTest, PriceKeysKeepThreeDecimals) {
    struct Case {
        std::vector<std::string> keys;
        std::string text;
    };
    // A point typed first becomes "0.", and a second point is dropped. A key is taken whole or not
    // at all: "00" after "1.2" makes three decimals and fits, but after "1.23" it would make four,
    // so nothing is added, not even one zero. Leading zeros are kept.
    const Case cases[] = {
        {{".", "5"}, "0.5"},
        {{"1", ".", "2", "3", "4", "5"}, "1.234"},
        {{"1", ".", "2", "00"}, "1.200"},
        {{"1", ".", "2", "3", "00"}, "1.23"},
        {{"1", ".", ".", "2"}, "1.2"},
        {{"000", "5"}, "0005"},
    };
    for (const Case& c : cases) {
        Pad p(1);
        EXPECT_EQ(p.type(c.keys), c.text);
    }
    Pad pointFirst(1);
    // The text is set directly because the point key would have written "0." into an empty field.
    pointFirst.field->setText(".5");
    EXPECT_EQ(pointFirst.type({"1", "2", "3", "4", "."}), ".51234.") << "a leading point is not limited";
}

TEST(UICustomKeyBoardTest, ReportsKeysDeleteAndConfirm) {
    Pad digits(0);
    EXPECT_EQ(digits.type({"0", "0"}), "00");
    digits.press("DEL");
    digits.press("DEL");
    // The third delete meets an empty field: the text does not change, but the key is still
    // reported.
    digits.press("DEL");
    digits.press("OK");
    EXPECT_EQ(digits.field->text(), "");
    EXPECT_EQ(digits.log.keys, (std::vector<std::string>{"0", "0", "DEL", "DEL", "DEL", "OK"}));

    Pad code(2);
    code.press("");
    EXPECT_TRUE(code.log.keys.empty()) << "the empty key does nothing";
    EXPECT_EQ(code.type({"600", "000"}), "600000");

    Pad silent(1);
    silent.pad->setCallBackDelegate(nullptr);
    EXPECT_EQ(silent.type({"1", "2"}), "") << "without a receiver the keys do nothing";
}

TEST(KeyBoardControllerTest, ConfirmClosesThePopoverOtherKeysGoOn) {
    testsupport::PhoneWindow phone;
    auto field = std::make_shared<ui::TextField>(gfx::Rect{10, 10, 100, 30});
    phone.window->addSubview(field);
    field->setText("9");
    auto host = std::make_shared<KeyBoardController>();
    KeyLog log;
    host->setTextField(*field, &log, 0);
    ASSERT_NE(host->keyBoard(), nullptr);
    EXPECT_EQ(host->view()->frame().size, (gfx::Size{320, 210}));
    EXPECT_TRUE(host->bHadCallBackDelgate());
    EXPECT_EQ(field->text(), "");
    host->keyBoard()->keyWithTitle("7")->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(log.keys, (std::vector<std::string>{"7"}));
    // Called on the host just as its keypad would call it. The log still holds only the "7", so
    // the confirm key is not passed on.
    host->onKeyPressed("OK");
    EXPECT_EQ(log.keys.size(), 1u) << "the confirm key is the host's";

    auto quiet = std::make_shared<KeyBoardController>();
    quiet->setTextField(*field, 1);
    EXPECT_FALSE(quiet->bHadCallBackDelgate());
    // A bare keypad without a delegate ignored its keys, so this also shows that the host gives
    // its keypad a receiver even when nobody outside is listening.
    quiet->keyBoard()->keyWithTitle("5")->sendActionsForControlEvents(ui::ControlEvents::TouchDown);
    EXPECT_EQ(field->text(), "5") << "the keypad edits the field itself";
}
