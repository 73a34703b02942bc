// The share-transfer orders on the demo counter: which quotes a deal
// confirmation may trade with, and the refusals that leave the books alone.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

const char* kSession = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";

class ShareTransferHandlersTest : public ::testing::Test {
protected:
    std::shared_ptr<Counter> counter = Counter::demo();
    Server server;

    void SetUp() override { installTradeCounter(server, counter); }

    Reply call(const std::string& sfunc, const std::string& pairs) {
        Envelope envelope;
        envelope.opened = parsePairs("TC_MFUNCNO=500&TC_SFUNCNO=" + sfunc + "&" + kSession + pairs);
        auto handler = server.handlers().find("500", sfunc);
        EXPECT_TRUE(handler);
        return handler ? (*handler)(Call{envelope, 1, server}) : Reply{};
    }
    // An accepted request gives the empty text, so the tests can compare one string for both
    // outcomes.
    std::string error(const Reply& reply) {
        if (reply.sets.empty() || reply.sets[0].info() != "error") return "";
        return std::get<std::string>(reply.sets[0].rows().at(0).at(0));
    }
    // Places an order through 111 with the share-transfer market and account fixed, so a case
    // varies only what it tests. extra is appended as it stands and starts with "&" when it is not
    // empty.
    std::string order(const std::string& bsflag, const std::string& price, const std::string& qty,
                      const std::string& extra = "", const std::string& code = "430518") {
        return error(call("111", "&stkcode=" + code + "&price=" + price + "&qty=" + qty +
                                     "&market=6&secuid=0611223344&bsflag=" + bsflag + extra));
    }
    Money available() {
        return counter->with([](Counter& c) { return c.customers().front().mainFund().cash["0"].available; });
    }
};

TEST_F(ShareTransferHandlersTest, DealConfirmationsMustFitTheirQuote) {
    struct Case {
        const char* what;
        const char* bsflag;
        const char* price;
        const char* qty;
        const char* extra;
        const char* error;
    };
    // The deal that fits agreement 100001 is 1I at 8.40 with seat 000128, and the refused ones
    // around it depart in one point: 000219 in the seat, 1J in the side, 8.30 in the price, 5100
    // in the quantity. The expected text thus shows which check spoke.
    const Case cases[] = {
        {"unknown agreement", "1I", "8.40", "100", "&promiseno=1&targetseat=000128", "约定号不存在"},
        {"another seat", "1I", "8.40", "100", "&promiseno=100001&targetseat=000219", "约定号不存在"},
        {"no agreement", "1I", "8.40", "100", "", "请输入对方席位和约定号"},
        {"selling into a sell quote", "1J", "8.40", "100", "&promiseno=100001&targetseat=000128",
         "成交确认方向与报价不符"},
        {"another price", "1I", "8.30", "100", "&promiseno=100001&targetseat=000128", "成交价格与报价不符"},
        {"more than quoted", "1I", "8.40", "5100", "&promiseno=100001&targetseat=000128", "成交数量超过报价数量"},
        {"no shares to sell", "1J", "8.30", "100", "&promiseno=100002&targetseat=000219", "可卖数量不足"},
        {"zero quantity", "1G", "8.30", "0", "", "委托数量不正确"},
        {"no price", "1G", "", "100", "", "委托价格不正确"},
        {"intention sell without shares", "1F", "8.30", "100", "", "可卖数量不足"},
    };
    // Read once around all the cases: they share one counter, so a refusal that kept back cash
    // would show as a difference at the end.
    const Money before = available();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(order(c.bsflag, c.price, c.qty, c.extra), c.error);
    }
    EXPECT_EQ(available(), before);
    EXPECT_EQ(order("1G", "8.30", "100", "", "600100"), "证券代码不存在");
    // The account must be one of the share-transfer market.
    EXPECT_EQ(error(call("111", "&stkcode=430518&price=8.30&qty=100&market=0&secuid=0011223344&bsflag=1G")),
              "股东账号不存在");

    // A customer's own quote is not answered by the customer.
    ASSERT_EQ(order("1E", "8.10", "100"), "");
    const Reply quotes = call("130", "&qryrec=9999&qryflag=1&posstr=");
    // Relies on the newest quote being listed last and on promiseno standing at index 8, so a
    // column put in before it would break this.
    const auto& last = quotes.sets.at(0).rows().back();
    const std::string promiseno = std::get<std::string>(last.at(8));
    // Side, price, quantity and seat are meant to fit the quote, so only its owner is left to
    // object to. The customer lacks shares to sell, as the 1J case above shows, so the owner has
    // to be checked before the holding.
    EXPECT_EQ(order("1J", "8.10", "100", "&promiseno=" + promiseno + "&targetseat=000699"), "不能与本人的报价成交");
}

} // namespace
