#include "trade/framework/TradeRequesterFixture.h"

using tradetest::TradeResubmitTest;
using tradetest::kInSession;

// The marks stay with the account over a logout and a new login in the same
// run, until their trading day ends; another account never sees them, and
// a session that names no account keeps them only until its logout.
TEST_F(TradeResubmitTest, TheMarksStayWithTheAccountUntilTheTradingDayEnds) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    logIn(zhang);
    lose();
    logIn(
        "fundid=10018888&orgid=0001&logintype=0&trdpwd=654321&netaddr=mdn:b"); // a new password, a new device
    EXPECT_TRUE(asks()) << "the same account after a logout";
    logIn(li);
    EXPECT_FALSE(asks()) << "another account";
    logIn(zhang.substr(0, zhang.find("&logintype")) + "&logintype=1&trdpwd=111111"); // its credit login
    EXPECT_FALSE(asks()) << "another login type of the customer";
    logIn(zhang);
    EXPECT_TRUE(asks());
    foundation::RunLoop::main().advance(10 * 3600); // 00:30 the next day
    EXPECT_FALSE(asks()) << "the next trading day";

    logIn("trdpwd=1&netaddr=mdn:a"); // names no account
    lose();
    EXPECT_TRUE(asks());
    logIn("trdpwd=1&netaddr=mdn:a");
    EXPECT_FALSE(asks()) << "kept only until its logout";
}

// The marks outlive a restart: kept in the home, sealed, holding the order as
// it was entered and no password, read at the account's next login, and
// forgotten with their trading day (the file goes with the last of them).
TEST_F(TradeResubmitTest, TheMarksOutliveARestartUntilTheirTradingDayEnds) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=715533&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    logIn(zhang);
    lose();
    const auto sealed = foundation::readFile(path);
    ASSERT_TRUE(sealed);
    const std::string onDisk(sealed->begin(), sealed->end());
    for (const char* hidden : {"600100", "10018888", "715533"})
        EXPECT_EQ(onDisk.find(hidden), std::string::npos) << hidden;
    const auto plain = ZELDecryptLocalData(*sealed);
    ASSERT_TRUE(plain);
    const auto list = foundation::propertyListFromBytes(*plain);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["outcomes"].at(0)["what"].stringValue(),
              "操作类别:买入委托\n证券代码:600100\n买入数量:100");
    const std::string opened = list->description();
    for (const char* never : {"715533", "trdpwd", "pwd"})
        EXPECT_EQ(opened.find(never), std::string::npos) << never;

    restart();
    logIn(zhang);
    EXPECT_TRUE(asks());
    EXPECT_TRUE(modals.shown().front().message().find("\n提交时间:14:30:00\n") != std::string::npos)
        << modals.shown().front().message();
    EXPECT_FALSE(asks("002111"));
    restart();
    logIn("fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a");
    EXPECT_FALSE(asks()) << "another account";

    restart();
    foundation::RunLoop::main().advance(10 * 3600); // 00:30 the next day
    logIn(zhang);
    EXPECT_FALSE(std::filesystem::exists(path)) << "forgotten as the login read it";
    EXPECT_FALSE(asks());
}

// A marks file that does not open (damaged) counts as none and the next mark
// replaces it; one that is there but cannot be read stops no login and is
// never written over while it cannot be read: no submit goes meanwhile, since
// its mark cannot be kept, and the customer is told why. Once the file can
// be read again its marks count, at the next login or the next submit.
TEST_F(TradeResubmitTest, AMarksFileThatCannotBeReadIsNeverWrittenOverAndNoSubmitGoesMeanwhile) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(foundation::writeFileAtomically(path, foundation::Bytes(40, 0x5a)));
    restart();
    logIn(zhang);
    EXPECT_FALSE(asks());
    lose();
    restart();
    logIn(zhang);
    EXPECT_TRUE(asks()) << "the damaged file was replaced";

    restart();
    const auto before = foundation::readFile(path);
    const std::size_t sent = net.count("Order");
    {
        testsupport::UnopenableFile unopenable(path);
        if (!unopenable.holds()) GTEST_SKIP() << "the file opens whatever its mode";
        logIn(zhang);
        for (const char* code : {"600100", "002111"}) {
            SCOPED_TRACE(code);
            modals.clear();
            EXPECT_FALSE(orders->order(code)) << "its mark cannot be kept";
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::notSentUnkept("没有读写权限"));
            modals.closeAll();
        }
        EXPECT_EQ(net.count("Order"), sent);
    }
    EXPECT_EQ(foundation::readFile(path), before) << "left as it was";
    EXPECT_TRUE(asks()) << "read as the order was looked up";
    EXPECT_FALSE(asks("002111")) << "a later try goes";
    restart();
    logIn(zhang);
    EXPECT_TRUE(asks()) << "read at the next login";
}

// A submit held for the question is remembered by when it went, not when it
// was tapped: held at 23:59:20 GMT+8 and sent again at 00:00:20, its second
// loss belongs to the new day, and the next submit still asks.
TEST_F(TradeResubmitTest, AHeldSubmitIsRememberedByWhenItWent) {
    foundation::WallClock::useRunLoop(kInSession + 34140); // 23:59:00
    lose();
    foundation::RunLoop::main().advance(20);
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    ASSERT_FALSE(modals.question().empty());
    foundation::RunLoop::main().advance(60); // the customer answers at 00:00:20
    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(net.count("Order"), 2u);
    net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown});
    modals.closeAll();
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 2u) << "a third goes only when the customer says so";
    EXPECT_TRUE(modals.question().find("\n提交时间:00:00:20\n") != std::string::npos) << modals.question();
    ASSERT_TRUE(modals.press("取消"));
}
