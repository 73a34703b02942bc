#include <gtest/gtest.h>

#include "MarketTestSupport.h"
#include "market/kpSearchController.h"
#include "market/kpShowGoodsController.h"
#include "ui/Button.h"

namespace {

TEST(PlaceholderScreensTest, StockPageKeepsWhatTheListHandsIt) {
    markettest::PhoneWindow phone;
    auto stock = stockSelf::stockSelfWithCode("600000", 1, 0, std::string("浦发银行"));
    auto page = kpShowGoodsController::initWithStock(stock);
    page->setStockArray({std::make_shared<ZELStock>(), std::make_shared<ZELStock>()});
    page->setCurrent(1);
    page->setSGroup(12);
    EXPECT_EQ(page->stock(), stock);
    EXPECT_EQ(page->stockArray().size(), 2u);
    EXPECT_EQ(page->current(), 1);
    EXPECT_EQ(page->sGroup(), 12);
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    phone.window->setRootViewController(page);
    EXPECT_NE(phone.driver->findByText("该功能暂未开放"), nullptr);
    phone.window->setRootViewController(nullptr);
}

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
    ASSERT_TRUE(phone.driver->tap(phone.driver->find<ui::Button>()));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    phone.window->setRootViewController(nullptr);
}

} // namespace
