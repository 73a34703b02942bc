// Every page the fund, listed-fund, ETF and tender-offer sub-menus name is
// built by the fund pages' registration with the initialiser the menu uses.
#include <gtest/gtest.h>

#include "trade/framework/SubViewMethod.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/FundTradePages.h"

namespace {

// No fixture registers the pages here, so the test does so itself and resets the registry at its
// end; otherwise the registrations would stay for later tests in the same process.
TEST(FundTradePagesTest, TheMenusPagesAreRegistered) {
    RegisterFundTradePages();
    // A page is looked up by name and initialiser together. The two entries with a type are forms
    // that serve several operations, told apart by the number passed after the frame.
    const std::pair<const char*, const char*> pages[] = {
        {"FundDTView", SubViewMethod::kInitWithFrame},
        {"FundDTListView", SubViewMethod::kInitWithFrame},
        {"InnerFundBSRSGView", SubViewMethod::kInitWithFrameWithType},
        {"InnerFundBSSHView", SubViewMethod::kInitWithFrame},
        {"InnerFundBSZHView", SubViewMethod::kInitWithFrame},
        {"InnerFundBSFHView", SubViewMethod::kInitWithFrameWithType},
        {"EtfBSCashRGView", SubViewMethod::kInitWithFrame},
        {"EtfBsStockRGView", SubViewMethod::kInitWithFrame},
        {"EtfBSMutilMarketStockRGView", SubViewMethod::kInitWithFrame},
        {"EtfCancelView", SubViewMethod::kInitWithFrame},
        {"OfferApplyView", SubViewMethod::kInitWithFrame},
        {"OfferDeleteView", SubViewMethod::kInitWithFrame},
    };
    // EXPECT lets the loop go on, so one run names each page that is missing.
    for (const auto& [name, initialiser] : pages) EXPECT_TRUE(TradePageRegistry::isRegistered(name, initialiser)) << name;
    TradePageRegistry::resetForTesting();
}

} // namespace
