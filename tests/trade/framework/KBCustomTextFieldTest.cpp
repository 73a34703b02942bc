/*
 * Types a decimal number into a number-pad field on a simulated phone, then gives the field a
 * delegate and checks that the point can no longer be typed and that the delegate hears one show
 * and one hide.
 */
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/KBCustomTextField.h"

namespace {

struct Watcher : kpCustomTextFieldDelegate {
    std::vector<std::string> calls;
    void keyboardShow(kpCustomTextField&) override { calls.push_back("show"); }
    void keyboardHide(kpCustomTextField&) override { calls.push_back("hide"); }
};

} // namespace

TEST(KBCustomTextFieldTest, PointKeyWithoutDelegateKeyboardLeftAloneWithOne) {
    testsupport::PhoneWindow phone;
    auto field = ui::View::create<KBCustomTextField>(gfx::Rect{10, 100, 200, 30});
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    phone.window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(phone.driver->type("10.5"));
    EXPECT_EQ(field->text(), "10.5");
    field->resignFirstResponder();

    Watcher watcher;
    field->setKbDelegate(&watcher);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->keyboardCanType("."));
    field->resignFirstResponder();
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"show", "hide"}));
    // The watcher is destroyed before the field, which was declared first, so the pointer must go
    // now.
    field->setKbDelegate(nullptr);
}
