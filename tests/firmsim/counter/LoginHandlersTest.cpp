// The counter's login functions: captcha, login, unlock and the reserved
// information.
#include <gtest/gtest.h>

#include "firmsim/Server.h"
#include "firmsim/counter/CaptchaPicture.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/TradeCounter.h"

using namespace firmsim;
using namespace firmsim::counter;

namespace {

// Requests go straight to the handlers that installTradeCounter put on the server, looked up by
// their two function numbers, so the tests read replies as record sets and no connection is
// opened. A login is a chain: captcha() has a code issued, logIn() spends it, and the unlock is
// then held against that login's code. gtest builds a new fixture for each test, so issued codes,
// failed logons and a locked account do not carry over from one test to the next.
class LoginHandlersTest : public ::testing::Test {
protected:
    Server server;
    // Declared after server because members are initialised in that order and the installation
    // needs a built Server.
    std::shared_ptr<Counter> counter = installTradeCounter(server);

    // The pairs go into the envelope already opened. A missing handler fails the test but still
    // returns an empty Reply, so callers that index its sets must check them or use at().
    Reply call(const std::string& mfunc, const std::string& sfunc, const std::string& text) {
        Envelope envelope;
        envelope.opened = parsePairs(text);
        auto handler = server.handlers().find(mfunc, sfunc);
        EXPECT_TRUE(handler) << mfunc << "/" << sfunc;
        return handler ? (*handler)(Call{envelope, 1, server}) : Reply{};
    }
    std::string captcha() {
        Reply reply = call("181", "1", "format=png&width=64&height=18&needcheck=1");
        EXPECT_EQ(reply.sets.size(), 1u);
        return std::get<std::string>(reply.sets.at(0).rows().at(0).at(0));
    }
    // A refusal is a first set marked "error" with its message in the first cell. A reply without
    // sets also gives an empty string, so tests that need data check the sets as well.
    static std::string errorOf(const Reply& reply) {
        if (reply.sets.empty() || reply.sets[0].info() != "error") return {};
        return std::get<std::string>(reply.sets[0].rows().at(0).at(0));
    }
    Reply logIn(const std::string& code, const std::string& password = "111111") {
        return call("500", "500",
                    "operway=B&soft_name=400&logintype=0&checkword=" + code + "&trdpwd=" + password +
                        "&inputtype=Z&orgid=0008&inputid=001210018888");
    }
};

} // namespace

TEST_F(LoginHandlersTest, CaptchaIsAPngOfItsCode) {
    auto png = captchaPng("4821", 64, 18, 7);
    ASSERT_GT(png.size(), 40u);
    EXPECT_EQ(png[0], 0x89);
    // The eight signature bytes and the four of the chunk length come first, so the chunk's type
    // starts at offset 12.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // Width and height are big-endian at offsets 16 and 20. Their low bytes, 19 and 23, hold the
    // whole value only for sizes below 256.
    EXPECT_EQ(png[19], 64);
    EXPECT_EQ(png[23], 18);
    EXPECT_EQ(captchaPng("4821", 64, 18, 7), png) << "the same seed draws the same picture";
    EXPECT_EQ(captcha().size(), 4u);
}

TEST_F(LoginHandlersTest, LoginNeedsAFreshCaptchaAndAnswersThreeSets) {
    // No captcha has been issued on this server yet, so the code is refused although the password
    // is right.
    EXPECT_EQ(errorOf(logIn("0000")), "验证码错误或已失效，请重新获取");
    const std::string code = captcha();
    Reply reply = logIn(code);
    ASSERT_EQ(errorOf(reply), "");
    ASSERT_EQ(reply.sets.size(), 3u);
    EXPECT_EQ(std::get<std::string>(reply.sets[0].rows()[0][0]),
              "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111");
    EXPECT_EQ(reply.sets[1].rows().size(), 5u);
    EXPECT_EQ(reply.sets[2].rows().size(), 3u);
    EXPECT_EQ(errorOf(logIn(code)), "验证码错误或已失效，请重新获取") << "a code is good for one attempt";

    // The unlock repeats the login's check code.
    const std::string unlock =
        "operway=B&soft_name=400&inputtype=Z&orgid=0008&inputid=001210018888&logintype=0&trdpwd=111111&checkword=";
    // The code was spent by the login and refused once more since, yet the unlock takes it: it
    // compares with the login's code and does not need a fresh one.
    EXPECT_EQ(errorOf(call("500", "501", unlock + code)), "");
    EXPECT_EQ(errorOf(call("500", "501", unlock + "9999")), "校验码不符，请重新登录");
    EXPECT_EQ(errorOf(call("500", "501",
                           "inputtype=Z&orgid=0008&inputid=001210018888&trdpwd=222222&checkword=" + code)),
              "交易密码错误");
}

TEST_F(LoginHandlersTest, FiveWrongPasswordsLockTheAccount) {
    // The loop stops one short of the limit, so the next wrong password is the one that locks.
    // Each attempt fetches its own captcha, since a reused code would be refused for the code and
    // not for the password.
    for (int i = 1; i < Counter::kMaxFailedLogons; ++i) EXPECT_EQ(errorOf(logIn(captcha(), "1")), "交易密码错误");
    EXPECT_EQ(errorOf(logIn(captcha(), "1")), "交易密码连续错误5次，账户已被锁定");
    // The right password with a fresh code no longer helps once the account is locked.
    EXPECT_EQ(errorOf(logIn(captcha())), "账户已被锁定，请到营业部办理解锁");
    counter->with([](Counter& c) { EXPECT_TRUE(c.customers()[0].locked); });
}

TEST_F(LoginHandlersTest, ReservedInformationIsKeptForTheNextLogin) {
    // No login runs in this test: these two pairs, sent with the request, are enough to pass as
    // logged in.
    const std::string session = "fundid=001210018888&trdpwd=111111";
    EXPECT_EQ(errorOf(call("500", "704", "prompt=%E7%A7%8B%E6%9C%88")), "请先登录交易");
    Reply reply = call("500", "704", session + "&prompt=%E7%A7%8B%E6%9C%88");
    ASSERT_EQ(errorOf(reply), "");
    EXPECT_EQ(std::get<std::string>(reply.sets[0].rows()[0][0]), "0");
    counter->with([](Counter& c) { EXPECT_EQ(c.customers()[0].prompt, "秋月"); });
    EXPECT_EQ(errorOf(call("500", "704", session + "&prompt=a%20b")), "预留信息包含非法字符");
    // E7 opens a three-byte UTF-8 character whose other two bytes are absent, while the %G1 below
    // is not a hexadecimal escape at all and gets a different refusal.
    EXPECT_EQ(errorOf(call("500", "704", session + "&prompt=%E7")), "预留信息编码有误");
    EXPECT_EQ(errorOf(call("500", "704", session + "&prompt=%G1")), "请输入预留信息");
}

// A plain TEST, because the fixture builds its Server with default options and the fixed code has
// to be in the Options before the Server is constructed.
TEST(LoginHandlersFixedCaptchaTest, AFixedCaptchaIsIssuedEveryTimeAndStillGoodForOneAttempt) {
    Options options;
    options.captcha = "1234";
    Server server(options);
    installTradeCounter(server);
    auto call = [&](const std::string& mfunc, const std::string& sfunc, const std::string& text) {
        Envelope envelope;
        envelope.opened = parsePairs(text);
        return (*server.handlers().find(mfunc, sfunc))(Call{envelope, 1, server});
    };
    auto logIn = [&] {
        Reply reply = call("500", "500",
                           "operway=B&logintype=0&checkword=1234&trdpwd=111111&inputtype=Z&orgid=0008&"
                           "inputid=001210018888");
        return reply.sets.empty() || reply.sets[0].info() != "error";
    };
    EXPECT_FALSE(logIn()) << "a code never issued is refused";
    // The second round shows that issuing the same code again makes it good again after the first
    // round used it up.
    for (int i = 0; i < 2; ++i) {
        Reply reply = call("181", "1", "format=png&width=64&height=18");
        ASSERT_EQ(reply.sets.size(), 1u);
        EXPECT_EQ(std::get<std::string>(reply.sets[0].rows().at(0).at(0)), "1234");
        EXPECT_TRUE(logIn());
        EXPECT_FALSE(logIn()) << "used up by the login";
    }
}
