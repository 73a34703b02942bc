/*
 * Compares request texts, literally and in pair order, with what the request factories and text
 * builders produce. A requestWithObserver factory makes a request, makeURL writes its own pairs,
 * and ZELCompletedRequestText adds cont_id and cont_version; a refused request is null, while a
 * request whose text cannot be built gives an empty optional. Results also depend on shared state,
 * namely the menu tree with its global ids, the logon state and the shell bridge callbacks, so
 * this must be set before a text is built. The last test covers plain functions that build
 * registration and logon texts from device values.
 */
#include "QuoteTestState.h"

#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"

#include <functional>
#include <memory>

namespace {

class RequestTextTest : public QuoteStateTest {
protected:
    void SetUp() override {
        // The base set-up runs first so that it cannot overwrite the values set below.
        QuoteStateTest::SetUp();
        ZELShellBridge::shared().userName = [] { return std::optional<std::string>("13800001111"); };
        auto& state = ZELLogonState::shared();
        state.config_id = "77";
        state.config_version = "v3";
    }
};

// One row of the table. make is a callable, so nothing is built until the loop runs, after the
// menus are loaded. An empty expected value means that the factory gives a request but no text can
// be built for it.
struct TextCase {
    const char* name;
    std::function<std::shared_ptr<ZELBaseRequest>()> make;
    std::optional<std::string> expected; // the completed text
};

} // namespace

// Menu-based requests start from the part of the menu link after the '?'. Menu 41 gives its four
// pairs and then &size=24; menu 33, other?a=1, gives just a=1 before the configuration pairs.
TEST_F(RequestTextTest, CompletedTexts) {
    // The news and F10 menus the info requests need.
    ZELMenuTree::shared().loadMenuRecords(
        {menu(40, -1, "infolist"), menu(41, 40, "newslist?tc_mfuncno=504&tc_sfuncno=3&cont_sfunc=4&lmdm=yw"),
         menu(30, -1, "f10"), menu(31, 30, "newslist?tc_mfuncno=504&tc_sfuncno=10&lmdm=x"),
         menu(32, 30, "newscontent?tc_mfuncno=504&tc_sfuncno=12"), menu(33, 30, "other?a=1"),
         menu(60, -1, "fundco?tc_mfuncno=31000&tc_sfuncno=50")});
    const std::string cfg77 = "&cont_id=77&cont_version=v3";
    // Some requests send the fixed id 10 in place of the logon state's 77, while the version still
    // comes from the state.
    const std::string cfg10 = "&cont_id=10&cont_version=v3";
    const TextCase cases[] = {
        {"search", [] { return ZELRequest_Search::requestWithObserver(nullptr, "600"); },
         "tc_mfuncno=31000&tc_sfuncno=10&type=1&offset=0&count=100&pattern=600" + cfg77},
        {"mini intraday of a sector",
         [] {
             // This factory takes only the observer, so the stock is set afterwards. Market 99
             // puts BK before the code: 0001 becomes BK0001.99, whereas 000001 on market 2 stays
             // 000001.2.
             auto r = ZELRequest_Simplekmins::requestWithObserver(nullptr);
             r->strCode = "0001";
             r->market = 99;
             return r;
         },
         "tc_mfuncno=31000&tc_sfuncno=100&code=BK0001.99&time=0&date=0&freq=1&maxvol=999999999" + cfg10},
        {"ticks", [] { return ZELRequest_StockCJMX::requestWithObserver(nullptr, "600000", 1, 20, 40); },
         "tc_mfuncno=31000&tc_sfuncno=39&code=600000.1&direct=1&count=20&offset=40" + cfg77},
        {"ticks of a sector",
         [] { return ZELRequest_StockCJMX::requestWithObserver(nullptr, "0001", 99, 20, 0); },
         "tc_mfuncno=31000&tc_sfuncno=39&code=BK0001.99&direct=1&count=20&offset=0" + cfg77},
        {"current quote", [] { return ZELRequest_StockCurData::requestWithObserver(nullptr, "000001", 2); },
         "tc_mfuncno=31000&tc_sfuncno=40&code=000001.2&date=0" + cfg77},
        {"intraday",
         [] { return ZELRequest_StockFschart::requestWithObserver(nullptr, "0001", 99, 0, 999999999); },
         "tc_mfuncno=31000&tc_sfuncno=1&code=BK0001.99&time=0&date=0&freq=1&maxvol=999999999" + cfg77},
        {"download", [] { return ZELRequest_DownLoad::requestWithObserver(nullptr); },
         "tc_mfuncno=100&tc_sfuncno=34" + cfg10},
        {"upload of an empty list", [] { return ZELRequest_UpLoad::requestWithObserver(nullptr); },
         "tc_mfuncno=100&tc_sfuncno=33&code=" + cfg10},
        {"menu list", [] { return ZELRequest_List::requestWithObserver(nullptr, 60); },
         "tc_mfuncno=31000&tc_sfuncno=50" + cfg10},
        {"menu list of an unknown menu", [] { return ZELRequest_List::requestWithObserver(nullptr, 61); },
         std::nullopt},
        {"news column", [] { return ZELRequest_News::requestWithObserver(nullptr, 40, 41, 24); },
         "tc_mfuncno=504&tc_sfuncno=3&cont_sfunc=4&lmdm=yw&size=24" + cfg10},
        {"favourites", [] { return ZELRequest_News_Favorited::requestWithObserver(nullptr); },
         "tc_mfuncno=504&tc_sfuncno=95&customerid=13800001111&index=1&size=100" + cfg10},
        {"score", [] { return ZELRequest_News_Score::requestWithObserver(nullptr, "88", 2); },
         "tc_mfuncno=504&tc_sfuncno=91&zixunid=88&dp=2&customerid=13800001111" + cfg10},
        {"add favourite with a Chinese title",
         [] {
             // The title is escaped as UTF-8 bytes: each Chinese character becomes three %XX
             // groups, 新 giving %E6%96%B0, and the space becomes %20.
             return ZELRequest_News_AddFavorited::requestWithObserver(nullptr, "88", "新闻 A", "2013-01-02");
         },
         "tc_mfuncno=504&tc_sfuncno=92&zixunid=88&title=%E6%96%B0%E9%97%BB%20A&time=2013-01-02"
         "&customerid=13800001111" +
             cfg10},
        {"delete favourite", [] { return ZELRequest_News_DelFavorited::requestWithObserver(nullptr, "88"); },
         "tc_mfuncno=504&tc_sfuncno=93&zixunid=88&customerid=13800001111" + cfg10},
        {"F10 news list",
         [] { return ZELRequest_F10::requestWithObserver(nullptr, 30, 31, "600000", 1, "20130102"); },
         "tc_mfuncno=504&tc_sfuncno=10&lmdm=xxld&isform=1&stockcode=600000.1&stkcode=600000&market=1"
         "&date=20130102" +
             cfg10},
        {"F10 content",
         [] { return ZELRequest_F10::requestWithObserver(nullptr, 30, 32, "600000", 1, "20130102"); },
         "tc_mfuncno=504&tc_sfuncno=12&isform=1&stockcode=600000.1&stkcode=600000" + cfg10},
        {"F10 other link",
         [] { return ZELRequest_F10::requestWithObserver(nullptr, 30, 33, "600000", 1, "d"); },
         "a=1" + cfg10},
        {"F10 unknown sub-menu",
         [] { return ZELRequest_F10::requestWithObserver(nullptr, 30, 39, "600000", 1, "d"); }, std::nullopt},
        {"information mine, menu form",
         [] {
             // Menu 31's link has tc_sfuncno=10 and lmdm=x, but the content text must carry 11 and
             // xxld. The list request on the same menu keeps 10 and replaces just lmdm.
             return ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, 30, 31, "600000", 1, "9", "d");
         },
         "tc_mfuncno=504&tc_sfuncno=11&lmdm=xxld&isform=1&stockcode=600000.1&stkcode=600000&id=9&date=d" +
             cfg10},
        {"information mine, short form",
         [] { return ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9", "d"); },
         "tc_mfuncno=504&tc_sfuncno=11&lmdm=xxld&&isform=1&stockcode=600000&market=1&id=9&date=d" + cfg10},
        // Ids and dates come from replies: escaped, never cut off or dropped.
        {"information mine, id and date escaped",
         [] {
             // Left raw, the & and = in this id would read as id=a/b followed by a separate pair
             // c=d.
             return ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, 30, 31, "600000", 1, "a/b&c=d",
                                                                     "2026-12-10 09:30");
         },
         "tc_mfuncno=504&tc_sfuncno=11&lmdm=xxld&isform=1&stockcode=600000.1&stkcode=600000&id=a%2Fb%26c%3Dd"
         "&date=2026-12-10%2009%3A30" +
             cfg10},
        {"information mine, short form escaped",
         [] { return ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, "600000", 1, "9?x", "d#1"); },
         "tc_mfuncno=504&tc_sfuncno=11&lmdm=xxld&&isform=1&stockcode=600000&market=1&id=9%3Fx&date=d%231" + cfg10},
        {"F10 news list, date escaped",
         [] { return ZELRequest_F10::requestWithObserver(nullptr, 30, 31, "600000", 1, "2013/01/02"); },
         "tc_mfuncno=504&tc_sfuncno=10&lmdm=xxld&isform=1&stockcode=600000.1&stkcode=600000&market=1"
         "&date=2013%2F01%2F02" +
             cfg10},
        {"stock news", [] { return ZELRequest_StockNews::requestWithObserver(nullptr, 60, "600000"); },
         "tc_mfuncno=504&tc_sfuncno=60&cont_sfunc=61&gpdm=600000" + cfg10},
        {"research list", [] { return ZELRequest_StockReports::requestWithObserver(nullptr, "600000"); },
         "tc_mfuncno=504&tc_sfuncno=52&cont_sfunc=26&stockcode=600000" + cfg10},
        {"research text", [] { return ZELRequest_StockReportsNews::requestWithObserver(nullptr, 27, "5"); },
         "tc_mfuncno=504&tc_sfuncno=27&newsid=5&phonenum=13800001111" + cfg10},
        {"diagnosis", [] { return ZELRequest_StockZhenduan::requestWithObserver(nullptr, "600000"); },
         "tc_mfuncno=504&tc_sfuncno=82&stockcode=600000" + cfg10},
        {"diagnosis detail",
         [] { return ZELRequest_StockZhenduanDetailed::requestWithObserver(nullptr, "600000", "x?a=1&b=2"); },
         "a=1&b=2&stockcode=600000" + cfg10},
    };
    for (const auto& c : cases) {
        auto request = c.make();
        // A null request would be dereferenced below, so this must stop the test. The next check
        // compares optionals, and two empty ones are equal, which is how the nullopt rows pass.
        ASSERT_TRUE(request) << c.name;
        EXPECT_EQ(ZELCompletedRequestText(*request), c.expected) << c.name;
    }
}

TEST_F(RequestTextTest, ConfigurationPairsBeforeLogonReadNull) {
    // Drops the 77 and v3 from SetUp. Unset values are written as the literal text (null), not
    // left out.
    ZELLogonState::shared().reset();
    auto search = ZELRequest_Search::requestWithObserver(nullptr, "1");
    EXPECT_EQ(ZELCompletedRequestText(*search),
              "tc_mfuncno=31000&tc_sfuncno=10&type=1&offset=0&count=100&pattern=1&cont_id=(null)"
              "&cont_version=(null)");
    auto kline = ZELRequest_kline::requestWithObserver(nullptr);
    EXPECT_NE(ZELCompletedRequestText(*kline)->find("&cont_id=10&cont_version=(null)"), std::string::npos);
    EXPECT_EQ(ZELLogonMenuText(std::nullopt, std::nullopt),
              "TC_MFUNCNO=100&TC_SFUNCNO=2&cont_id=(null)&cont_version=(null)&curver=(null)&tc_packageid=2");
}

// The tech parameter holds entries split by #, each a definition, a comma and a label. For ind 3
// the KDJ entry matches, and its part before the comma, KDJ|9|3|3, is appended after a colon. For
// ind 1 the added AVOLMA|0 is not in the parameter at all. The other rows keep just the USEMA
// part.
TEST_F(RequestTextTest, KlineTechname) {
    struct Case {
        std::int32_t ind;
        bool withTech;
        const char* tail;
    };
    const Case cases[] = {
        {-1, true, "&techname=USEMA|3|5|10|30"}, {1, true, "&techname=USEMA|3|5|10|30:AVOLMA|0"},
        {2, false, "&techname=USEMA|3|5|10|30"}, {3, true, "&techname=USEMA|3|5|10|30:KDJ|9|3|3"},
        {4, true, "&techname=USEMA|3|5|10|30"}, // no RSI piece
        {0, true, "&techname=USEMA|3|5|10|30"}, // no label
    };
    for (const auto& c : cases) {
        // Without the reset, the case with ind 2 could still see the tech parameter of the case
        // before it.
        ZELMenuTree::shared().reset();
        if (c.withTech) setParams({{"tech", "MACD|12|26|9,MACD指标#KDJ|9|3|3,KDJ指标"}});
        auto r = ZELRequest_kline::requestWithObserver(nullptr);
        r->strCode = "600000";
        r->market = 1;
        r->klnPeriod = 5;
        r->direct = 0;
        r->count = 100;
        r->ind = c.ind;
        EXPECT_EQ(
            *r->makeURL(),
            std::string("tc_mfuncno=31000&tc_sfuncno=22&code=600000.1&date=0&type=5&direct=0&count=100") +
                c.tail)
            << c.ind;
    }
}

TEST_F(RequestTextTest, NewsAndF10ConstructorsRefuseOtherMenus) {
    // No records are loaded, so sub-menu 1 is unknown, yet menu 40 still yields a request: the
    // factories check the first menu id, and an unknown sub-menu shows only when the text is
    // built.
    InfolistMenuId = 40;
    F10MenuId = 30;
    EXPECT_FALSE(ZELRequest_News::requestWithObserver(nullptr, 41, 1, 12));
    EXPECT_TRUE(ZELRequest_News::requestWithObserver(nullptr, 40, 1, 12));
    EXPECT_FALSE(ZELRequest_F10::requestWithObserver(nullptr, 31, 1, "1", 1, "d"));
    EXPECT_FALSE(ZELRequest_F10_XXLD_Content::requestWithObserver(nullptr, 31, 1, "1", 1, "9", "d"));
}

TEST_F(RequestTextTest, NewsAndResearchSetTheArticleFunction) {
    ZELMenuTree::shared().loadMenuRecords(
        {menu(40, -1, "infolist"), menu(41, 40, "newslist?tc_mfuncno=504&tc_sfuncno=3&cont_sfunc=4")});
    // The text is thrown away; what counts is the global left behind. ArticleFuncNo takes 4 from
    // cont_sfunc in the menu link, and the research list then overwrites it with 26, so the later
    // request decides.
    ZELRequest_News::requestWithObserver(nullptr, 40, 41, 12)->makeURL();
    EXPECT_EQ(ArticleFuncNo, 4);
    ZELRequest_StockReports::requestWithObserver(nullptr, "1")->makeURL();
    EXPECT_EQ(ArticleFuncNo, 26);
}

TEST_F(RequestTextTest, UploadWritesEveryStockWithItsMarket) {
    // Both entries end in |, the last one too, and market 99 gets no BK prefix here, unlike in the
    // quote requests.
    ZELShellBridge::shared().watchList = [] {
        return std::vector<stockSelf>{{"600000", 1, 0}, {"0001", 99, 0}};
    };
    EXPECT_EQ(*ZELRequest_UpLoad::requestWithObserver(nullptr)->makeURL(),
              "tc_mfuncno=100&tc_sfuncno=33&code=600000.1|0001.99|");
}

TEST_F(RequestTextTest, IdentifierKeysAndEncryption) {
    // Equal arguments still give different keys, so a key stands for one request object and not
    // for its content.
    auto a = ZELRequest_Price::requestWithObserver(nullptr, 1);
    auto b = ZELRequest_Price::requestWithObserver(nullptr, 1);
    EXPECT_NE(a->idkey, b->idkey);
    // With start 0, rfind can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(a->idkey.rfind("ZELRequestPrice[", 0), 0u);
    EXPECT_EQ(a->idkey.back(), ']');
    EXPECT_EQ(a->time, 3u);
    EXPECT_EQ(ZELRequest_StockReportsNews::requestWithObserver(nullptr, 1, "x")
                  ->idkey.rfind("ZELRequestStockReports[", 0),
              0u);
    // The decision rests on the key alone, so changing a key's prefix can change whether its
    // request counts as encrypted.
    EXPECT_TRUE(ZELRequestIsEncrypted(ZELRequest_LogonMenu::requestWithObserver(nullptr)->idkey));
    EXPECT_TRUE(ZELRequestIsEncrypted(ZELRequest_UpLoad::requestWithObserver(nullptr)->idkey));
    EXPECT_FALSE(ZELRequestIsEncrypted(a->idkey));
}

TEST_F(RequestTextTest, ManagerBuiltTexts) {
    ZELDeviceTexts device;
    device.userKey = "ABCD";
    // The brackets make visible which pairs pass through seal: utid up to osid are inside, userKey
    // and hwID outside.
    device.seal = [](const std::string& plain) { return "<" + plain + ">"; };
    device.model = "iPhone";
    device.systemVersion = "6.1";
    EXPECT_EQ(ZELRegisterText(device, std::string("00:11")),
              "TC_MFUNCNO=100&TC_SFUNCNO=20&userKey=ABCD&DIRECTENC=<utid=&imei=&imsi=&soft_name=400"
              "&soft_version=1.3.9&model=iPhone&osid=6.1>&hwID=00:11");
    // A missing hardware id drops the whole pair instead of writing (null) as the logon menu text
    // does.
    EXPECT_EQ(ZELRegisterText(device, std::nullopt).find("hwID"), std::string::npos);
    EXPECT_EQ(ZELLogonServerText(device, std::string("U1"), std::string("INV")),
              "TC_MFUNCNO=100&TC_SFUNCNO=1&userKey=ABCD&DIRECTENC=<utid=U1&imei=&imsi=&soft_name=400"
              "&soft_version=1.3.9&model=iPhone&osid=6.1&ivcode=INV>");
    // This text does not use seal, so the device pairs stand without brackets, and HW is written
    // twice, as udid and as hwid.
    EXPECT_EQ(
        ZELRegBackgroundText(device, std::string("138"), std::string("HW")),
        "TC_MFUNCNO=100&TC_SFUNCNO=21&userKey=ABCD&soft_name=400&soft_version=1.3.9&phonenum=138&udid=HW"
        "&model=iPhone&osid=6.1&hwid=HW");
}
