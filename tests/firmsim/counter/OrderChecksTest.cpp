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
