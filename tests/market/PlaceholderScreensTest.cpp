/*
 * Presents the search screen over an empty root controller in a phone window and taps a button to
 * see it dismiss itself.
 */
#include <gtest/gtest.h>

#include "MarketTestSupport.h"
#include "market/kpSearchController.h"
#include "ui/Button.h"

namespace {

TEST(PlaceholderScreensTest, SearchOpensItsKeyboardAndCloses) {
    markettest::PhoneWindow phone;
    auto root = std::make_shared<ui::ViewController>();
    phone.window->setRootViewController(root);
    auto search = std::make_shared<kpSearchController>();
    EXPECT_EQ(search->SearchBar(), nullptr);
    search->setBForAdd(true);
    root->presentViewController(search, false);
    ASSERT_NE(search->SearchBar(), nullptr);
    ASSERT_TRUE(search->SearchBar()->textField()->becomeFirstResponder());
    phone.window->layoutTree();
    // Layout has run just before, so the button the driver finds already has its place when the
    // tap lands.
    ASSERT_TRUE(phone.driver->tap(phone.driver->find<ui::Button>()));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    phone.window->setRootViewController(nullptr);
}

} // namespace
