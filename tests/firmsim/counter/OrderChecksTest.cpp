// The demo counter's order checks in the order a firm's counter makes
// them: a quantity over a known maximum is told so before the lot size.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

const char* kSession = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";

class OrderChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo::setFixedTime(1796884200); // a weekday morning in the session
        installTradeCounter(server, counter);
    }
    void TearDown() override { demo::setFixedTime(std::nullopt); }

    // The refusal's message, or "<placed>".
    std::string order(const std::string& pairs) {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=500&TC_SFUNCNO=6&" + std::string(kSession) + pairs);
        const Reply reply = (*server.handlers().find("500", "6"))(Call{envelope, 1, server});
        if (reply.sets.empty() || reply.sets[0].info() != "error") return "<placed>";
        return std::get<std::string>(reply.sets[0].rows().at(0).at(0));
    }

    std::shared_ptr<Counter> counter = Counter::demo();
    Server server;
};

} // namespace

TEST_F(OrderChecksTest, OverTheMaximumIsToldBeforeTheLotSize) {
    const std::string price = formatMoney(limitUp(*findSecurity("600100")));
    const std::string stock = "&secuid=A112233445&market=1&stkcode=600100&bsflag=B&price=" + price + "&qty=";
    const std::string ipo = "&secuid=A112233445&market=1&stkcode=732168&bsflag=B&price=18.66&qty=";
    struct Case {
        std::string pairs;
        const char* answer;
    } cases[] = {
        {stock + "99999999999", "可用资金不足"},
        {stock + "99999999950", "可用资金不足"},
        {stock + "150", "买入数量必须是100的整数倍"},
        {stock + "100", "<placed>"},
        {ipo + "99999", "申购数量超过申购上限"},
        {ipo + "9500", "申购数量超过可申购额度"}, // the Shanghai quota is 9000
        {ipo + "1500", "申购数量必须是1000的整数倍"},
        {ipo + "0", "申购数量必须是1000的整数倍"},
    };
    for (const auto& c : cases) EXPECT_EQ(order(c.pairs), c.answer) << c.pairs;
}

// A cost price at which the shares held would be worth more than the
// counter counts (a trillion) is refused as an incorrect one, and the
// position keeps its cost; at the most it takes, the position is still
// told and sold whole.
TEST_F(OrderChecksTest, ACostPriceBeyondWhatTheCounterCountsIsRefused) {
    auto call = [&](const char* sfunc, const std::string& pairs) {
        Envelope envelope;
        envelope.opened =
            parsePairs("TC_MFUNCNO=500&TC_SFUNCNO=" + std::string(sfunc) + "&" + kSession + pairs);
        return (*server.handlers().find("500", sfunc))(Call{envelope, 1, server});
    };
    // Cost price and floating profit of a position.
    auto costOf = [&](const std::string& code) -> std::string {
        const Reply held = call("3", "&stkcode=" + code);
        if (held.sets.empty() || held.sets[0].rows().empty()) return "<none>";
        const auto& row = held.sets[0].rows().at(0);
        return std::get<std::string>(row.at(5)) + " " + std::get<std::string>(row.at(8));
    };
    auto reset = [&](const std::string& code, const std::string& cost) {
        const Reply answer =
            call("124", "&secuid=A112233445&market=1&stkcode=" + code + "&costprice=" + cost);
        return !answer.sets.empty() && answer.sets[0].info() != "error";
    };
    // 1000 shares of 600100 take at most 1,000,000,000 a share.
    const std::string before = costOf("600100");
    for (const char* cost : {"9999999999999", "1000000000.001"}) {
        EXPECT_FALSE(reset("600100", cost)) << cost;
        EXPECT_EQ(costOf("600100"), before) << cost;
    }
    EXPECT_TRUE(reset("600100", "1000000000"));
    EXPECT_EQ(costOf("600100").substr(0, 19), "1000000000.000 -999");
    // 10000 of 510010 at 100,000,000 each, then sold.
    ASSERT_TRUE(reset("510010", "100000000"));
    EXPECT_EQ(costOf("510010").substr(0, 16), "100000000.000 -9");
    EXPECT_EQ(order("&secuid=A112233445&market=1&stkcode=510010&bsflag=S&qty=10000&price=" +
                    formatMoney(limitDown(*findSecurity("510010")), 3)),
              "<placed>");
    EXPECT_EQ(costOf("510010"), "<none>");
}
