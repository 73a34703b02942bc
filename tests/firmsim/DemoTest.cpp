/*
 * Runs the demo server on a port and talks to it as a client does, from log-on to parsed record
 * sets. The fixture's SetUp starts the server, logs on with a session key wrapped for the server's
 * RSA key, and keeps the token that later requests carry. Requests go through call, which numbers
 * them, checks that the reply echoes the number, and undoes encryption and compression. The demo
 * clock is shared by the whole process, so a test that sets it must have it released afterwards.
 */
#include "firmsim/Server.h"

#include "firmsim/RawClient.h"
#include "firmsim/charts/DemoPricePath.h"

#include "kit/ZELTCRS.h"

#include <gtest/gtest.h>

using namespace firmsim;
using namespace firmsim::test;

namespace {

// The session key: sent to the server inside userKey at log-on, then used on both sides to seal
// messages.
const std::string kKey = "DemoKey_12345678";

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options options;
        options.demo = true;
        options.clock = clock;
        server = std::make_unique<Server>(options);
        ASSERT_TRUE(server->start());
        client = std::make_unique<RawClient>(server->port());
        // The log-on itself goes unsealed with a still empty token, because the server learns the
        // session key from this very request. The port in the line above is read after start has
        // succeeded.
        logon = call("TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=" + server->key().userKeyFor(kKey), false);
        token = firstUnicodeCell(logon);
        ASSERT_EQ(token.size(), 16u);
    }
    // Without this a server started with a clock would leave its time to the tests that follow.
    void TearDown() override { demo::runClockFrom(std::nullopt); }

    // The plain body of a successful reply.
    Bytes call(const std::string& text, bool encrypted = false) {
        // The number is raised before sending, so the first request is 1 and id still holds the
        // number that the reply must echo.
        client->send(httpPost(envelope(text, ++id, encrypted ? kKey : "", token)));
        auto reply = client->read();
        EXPECT_TRUE(reply);
        // A function that returns a value cannot use ASSERT, so a lost reply is recorded above and
        // answered with an empty body.
        if (!reply) return {};
        const std::string etag = reply->etag().value_or("");
        // A good reply's etag is a zero, the request number and the flags: "0,2,18,36" for request
        // 2 leaves "18,36".
        const std::string head = "0," + std::to_string(id) + ",";
        EXPECT_EQ(etag.substr(0, head.size()), head) << text;
        // The minimum matters when the etag is shorter than expected, since substr throws if its
        // start lies past the end.
        const std::string flags = etag.substr(std::min(head.size(), etag.size()));
        Bytes body = reply->body;
        // 36 marks a sealed body and 18 a compressed one. The seal is the outer layer, so it has
        // to be opened before inflating. If either step fails the body becomes empty, which the
        // callers check for.
        if (flags == "18,36" || flags == "0,36") body = codec::open(body, kKey).value_or(Bytes{});
        if (flags == "18,36" || flags == "18,0") body = codec::inflate(body).value_or(Bytes{});
        return body;
    }

    std::unique_ptr<Server> server;
    std::unique_ptr<RawClient> client;
    std::string clock; // the server's --clock
    Bytes logon;       // the log-on reply
    std::string token;
    int id = 0;
};

class DemoClockTest : public DemoTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which passes it on in the options and starts the
        // server.
        clock = "10:01";
        DemoTest::SetUp();
    }
};

} // namespace

TEST_F(DemoTest, EveryDemoRequestAnswersWellFormedSets) {
    struct Case {
        std::string text;
        bool encrypted;
        int sets;
    };
    // The field names come in upper and lower case on purpose, as both must be understood. The
    // chart request with three indicators expects 6 sets: three fixed ones and one for each
    // indicator.
    const Case cases[] = {
        {"TC_MFUNCNO=100&TC_SFUNCNO=2&cont_id=(null)&cont_version=(null)&curver=(null)&tc_packageid=2", true,
         4},
        {"TC_MFUNCNO=100&TC_SFUNCNO=4&userKey=" + server->key().userKeyFor(kKey), false, 1},
        {"TC_MFUNCNO=100.1&TC_SFUNCNO=1&userKey=" + server->key().userKeyFor(kKey), false, 1},
        {"TC_MFUNCNO=100&TC_SFUNCNO=20&userKey=" + server->key().userKeyFor(kKey), false, 2},
        {"tc_mfuncno=100&tc_sfuncno=99", false, 1},
        {"TC_MFUNCNO=100&TC_SFUNCNO=35&soft_name=400&soft_version=1.3.9", true, 1},
        {"tc_mfuncno=31000&tc_sfuncno=2&type=5&direct=0&field=1|2|3|4|5|16|17&count=3&code=600100.2|000001.2|"
         "BK0001.99",
         false, 1},
        {"tc_mfuncno=31000&tc_sfuncno=2&market=1|2&class=00000&type=5&direct=1&count=15&offset=15&field=1|2|"
         "3",
         false, 1},
        {"tc_mfuncno=31000&tc_sfuncno=10&type=1&offset=0&count=100&pattern=600", false, 1},
        {"tc_mfuncno=31000&tc_sfuncno=100&code=600100.2&time=0&date=0&freq=1&maxvol=999999999", false, 2},
        {"tc_mfuncno=31000&tc_sfuncno=1&code=BK0002.99&time=0&date=0&freq=1&maxvol=999999999", false, 4},
        {"tc_mfuncno=31000&tc_sfuncno=40&code=399001.1&date=0", false, 1},
        {"tc_mfuncno=31000&tc_sfuncno=39&code=600100.2&direct=1&count=20&offset=0", false, 3},
        {"tc_mfuncno=31000&tc_sfuncno=22&code=600100.2&date=0&type=5&direct=0&count=120&"
         "techname=USEMA|3|5|10|30:USEMACD|12|26|9:AVOLMA|0",
         false, 6},
        {"tc_mfuncno=504&tc_sfuncno=1&cont_sfunc=2&lmdm=yw&size=24", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=2&newsid=1001&phonenum=13800000000", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=20&lmdm=gsgk&isform=1&stockcode=600100.2&stkcode=600100", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=10&lmdm=xxld&isform=1&stockcode=600100.2&stkcode=600100&market=2&date="
         "20261212",
         false, 1},
        {"tc_mfuncno=504&tc_sfuncno=52&cont_sfunc=26&stockcode=600100", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=82&stockcode=600100", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=36", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=37&taname=x&count=15&poststr=", false, 1},
        {"tc_mfuncno=504&tc_sfuncno=95&customerid=13800000000&index=1&size=100", false, 1},
    };
    for (const auto& c : cases) {
        const Bytes body = call(c.text, c.encrypted);
        ASSERT_FALSE(body.empty()) << c.text;
        EXPECT_EQ(countSets(body), c.sets) << c.text;
        // An error answer is a well-formed set too, so the count alone would let it pass where one
        // set is expected.
        EXPECT_NE(firstInfo(body), "error") << c.text;
    }
}

TEST_F(DemoTest, WatchListUploadThenDownload) {
    const Bytes up =
        call("tc_mfuncno=100&tc_sfuncno=33&code=600100.2|000001.2|&cont_id=10&cont_version=1", true);
    EXPECT_EQ(firstUnicodeCell(up), "OK");
    const Bytes down = call("tc_mfuncno=100&tc_sfuncno=34&cont_id=10&cont_version=1", true);
    // The list comes back exactly as uploaded, closing bar included, behind the prefix "zxg=".
    EXPECT_EQ(firstUnicodeCell(down), "zxg=600100.2|000001.2|");
}

TEST_F(DemoTest, UnknownStockIsAnErrorSet) {
    // An unknown code is still a successful reply at the etag level, which call checks; the error
    // shows only in the body's first set.
    const Bytes body = call("tc_mfuncno=31000&tc_sfuncno=40&code=999999.1&date=0");
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(firstInfo(body), "error");
}

// Numbers a client may send anywhere in the int range (and beyond it): the
// pages come back empty or short, and the server keeps answering.
TEST_F(DemoTest, ExtremePagingNumbersAnswerShortPages) {
    // The values sit at the edges of 32-bit arithmetic: 2147483600 + 200 passes the largest int by
    // 153, the 14-digit offset does not fit an int at all, and -2147483648 has no positive
    // counterpart.
    const char* cases[] = {
        "tc_mfuncno=31000&tc_sfuncno=2&market=1|2&class=00000&field=1|2|3&offset=2147483600&count=200",
        "tc_mfuncno=31000&tc_sfuncno=2&market=1|2&class=00000&field=1|2|3&offset=99999999999999&count=-5",
        "tc_mfuncno=31000&tc_sfuncno=2&market=1|2&class=2147483647&field=1|2|3&offset=-2147483648&count=15",
        "tc_mfuncno=31000&tc_sfuncno=39&code=600100.2&direct=1&count=20&offset=2147483647",
        "tc_mfuncno=504&tc_sfuncno=1&cont_sfunc=2&lmdm=yw&size=-2147483648",
    };
    for (const char* text : cases) {
        const Bytes body = call(text);
        ASSERT_FALSE(body.empty()) << text;
        // Even a page without rows has to carry its set, so a reader can tell it from a lost
        // answer.
        EXPECT_GE(countSets(body), 1) << text;
    }
    // Still answering.
    EXPECT_EQ(countSets(call("tc_mfuncno=31000&tc_sfuncno=40&code=399001.1&date=0")), 1);
}

// A mini chart's first set names its stock the way every quote row does:
// the code (with "BK" for a sector) and the market in "exchid", so that a
// reader that drops a sector's first two characters gets the sector's code.
TEST_F(DemoTest, MiniChartRowNamesItsStockByCodeAndExchid) {
    struct Case {
        const char* wire;
        const char* code;
        int market;
    };
    for (const Case& c : {Case{"600100.2", "600100", 2}, Case{"BK0001.99", "BK0001", 99}}) {
        const Bytes body =
            call(std::string("tc_mfuncno=31000&tc_sfuncno=100&code=") + c.wire + "&time=0&date=0&freq=1");
        // The kit's own table reader parses the reply, so the field names are checked as that
        // reader looks them up.
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        ASSERT_TRUE(sets && sets->size() == 2) << c.wire;
        auto& head = *(*sets)[0];
        EXPECT_EQ(head.toStringWithFieldName("code"), c.code);
        EXPECT_EQ(head.toIntWithFieldName("exchid"), c.market) << c.wire;
        // The chart scales by the previous close and the day's range.
        for (const char* name : {"zrsp", "zgcj", "zdcj", "precision"})
            EXPECT_FALSE(head.toStringWithFieldName(name).empty()) << c.wire << " " << name;
        EXPECT_GT((*sets)[1]->rowsAffected(), 0) << c.wire;
    }
}

// "--clock HH:MM[:SS]" is a time of today in GMT+8; any other text is none.
TEST(DemoClockTimeTest, ATimeOfDayIsTodayInGmt8) {
    const std::time_t wall = 1796884200;     // 2026-12-10 14:30:00 GMT+8
    const std::time_t midnight = 1796832000; // 2026-12-10 00:00:00 GMT+8
    EXPECT_EQ(demo::todayAtGmt8("10:01", wall), midnight + 10 * 3600 + 60);
    EXPECT_EQ(demo::todayAtGmt8("00:00:00", wall), midnight);
    // The result may lie after the given time; only the day is taken from it.
    EXPECT_EQ(demo::todayAtGmt8("23:59:59", midnight + 1), midnight + 86399);
    // One second before midnight belongs to December 9, so 09:30 lands on that day.
    EXPECT_EQ(demo::todayAtGmt8("09:30", midnight - 1), midnight - 86400 + 9 * 3600 + 1800)
        << "the day before";
    // Every field needs exactly two digits within its range, seconds may be left out but not left
    // unfinished, and no blanks are allowed around the text.
    for (const char* bad : {"", "9:30", "09:3", "24:00", "10:60", "10:01:60", "10-01", "10:01:", "ab:cd",
                            "10:01:00 ", " 10:01", "10:01:0"})
        EXPECT_EQ(demo::todayAtGmt8(bad, wall), std::nullopt) << bad;
}

// A server started with a clock stands at that time of today in GMT+8 and
// runs on from there: the log-on reply's server time, and the demo market
// inside its morning session.
TEST_F(DemoClockTest, TheServerStandsAtItsClock) {
    const auto target = demo::todayAtGmt8("10:01", std::time(nullptr));
    ASSERT_TRUE(target);
    // The clock keeps running after start, so the checks allow up to a minute for the log-on and
    // the test itself.
    EXPECT_GE(demo::now(), *target);
    EXPECT_LE(demo::now(), *target + 60);
    auto sets = ZELTCRS::buildMuTableTCRSWithData(logon);
    ASSERT_TRUE(sets && !sets->empty());
    EXPECT_TRUE((*sets)[0]->toStringWithFieldName("servtime").starts_with("10:0")) << "10:01 or a minute on";
    // 10:01 is 31 minutes after the 9:30 opening; 32 covers a minute that turns over meanwhile.
    EXPECT_GE(demo::sessionMinute(), 31);
    EXPECT_LE(demo::sessionMinute(), 32);

    Options wrong;
    wrong.clock = "25:00";
    // A clock text that cannot be read makes start return false, with a message that names the
    // expected form.
    Server refused(wrong);
    std::string error;
    EXPECT_FALSE(refused.start(&error));
    EXPECT_NE(error.find("HH:MM"), std::string::npos) << error;
}
