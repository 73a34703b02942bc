/*
 * Exercises the lookup of keypad keys by name, the placing of a caller's button over a key, and
 * the change the empty number pad key goes through while its field is being edited. The lookup is
 * tried first on a hand-built view tree; the other tests then reach the field's own keys by name.
 */
#include <gtest/gtest.h>

#include "shell/kpCustomTextField.h"
#include "support/PhoneWindow.h"
#include "ui/Button.h"

TEST(CustomTextFieldKeysTest, FindsKeyViewsDepthFirst) {
    ui::View root;
    auto box = std::make_shared<ui::View>();
    auto inner = std::make_shared<ui::View>();
    auto first = std::make_shared<kpCustomTextField::KeyView>(gfx::Rect{0, 0, 10, 10}, "Key-A");
    auto second = std::make_shared<kpCustomTextField::KeyView>(gfx::Rect{0, 0, 10, 10}, "Key-B");
    inner->addSubview(first);
    root.addSubview(box); // an empty container first: the search goes on past it
    root.addSubview(inner);
    root.addSubview(second);
    EXPECT_EQ(kpCustomTextField::findKeyView("Key-B", root), second.get());
    // With no name, the first key view met is the answer: Key-A, nested in inner, comes before
    // Key-B, though Key-B hangs directly from the root.
    EXPECT_EQ(kpCustomTextField::findKeyView(std::nullopt, root), first.get());
    EXPECT_EQ(kpCustomTextField::findKeyView("Key-C", root), nullptr);
}

TEST(CustomTextFieldKeysTest, ACustomButtonOverTheEmptyKey) {
    kpCustomTextField field(gfx::Rect{0, 0, 100, 30});
    int taps = 0;
    auto* key = field.addCustomButton(kpCustomTextField::kNumberPadEmptyKey, "完成", [&] { ++taps; });
    ASSERT_NE(key, nullptr);
    ui::Button* button = key->customButton();
    ASSERT_NE(button, nullptr);
    // The button is a sibling of the key with the same frame, not a child of it.
    EXPECT_EQ(button->frame(), key->frame());
    EXPECT_EQ(button->superview(), key->superview());
    EXPECT_EQ(button->currentTitle(), "完成");
    button->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(taps, 1);

    EXPECT_EQ(field.delCustomButton(kpCustomTextField::kNumberPadEmptyKey), key);
    EXPECT_EQ(key->customButton(), nullptr);
    // A name that matches no key here gives null from both calls, so callers must check the
    // result.
    EXPECT_EQ(field.addCustomButton("NumberPad-Return", "x", nullptr), nullptr);
    EXPECT_EQ(field.delCustomButton("NumberPad-Return"), nullptr);
}

TEST(CustomTextFieldKeysTest, TheEmptyKeyShowsAndTypesThePoint) {
    testsupport::PhoneWindow phone;
    auto field = ui::View::create<kpCustomTextField>(gfx::Rect{10, 100, 200, 30});
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    phone.window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    auto* key = field->findKeyView(kpCustomTextField::kNumberPadEmptyKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->displayString(), ".");
    EXPECT_EQ(key->interactionType(), "String");
    // Ending the edit undoes the point on the same key view, which outlives the editing session.
    field->resignFirstResponder();
    EXPECT_EQ(key->displayString(), std::nullopt);
    EXPECT_EQ(key->interactionType(), "None");
}
