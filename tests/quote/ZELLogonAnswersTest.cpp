#include "QuoteTestState.h"
#include "RecordSetBuilder.h"

#include "foundation/Date.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELRequestsConfig.h"
#include "support/UnopenableFile.h"

#include <filesystem>
#include <functional>

using B = RecordSetBuilder;

namespace {

class LogonAnswersTest : public QuoteStateTest {
protected:
    void SetUp() override {
        QuoteStateTest::SetUp();
        ZELResetLocalKeysForTesting();
        auto& store = foundation::UserDefaults::standard();
        for (const char* key : {"zel_utid", "config_id", "config_version", "ZELPhoneNum", "ZELyybVersion", kMenuCacheDigestKey})
            store.removeObjectForKey(key);
        std::filesystem::remove(ZELMenuCachePath());
        ZELLogonHooks::shared() = ZELLogonHooks{};
        ZELLogonHooks::shared().localTime = [](int& h, int& m, int& s) {
            h = 9;
            m = 5;
            s = 7;
        };
    }

    static ZELTCRS::List parse(const B::Bytes& body) {
        auto list = ZELTCRS::buildMuTableTCRSWithData(body);
        return list ? *list : ZELTCRS::List{};
    }

    static B::Bytes menuBody(std::vector<std::tuple<int, int, std::string>> nodes, bool withParams) {
        B menus;
        menus.column("cm_menu_name", B::Text)
            .column("cm_menu_link", B::Text)
            .column("cm_menu_image", B::Text)
            .column("cm_menu_id", B::Int32)
            .column("cm_menu_ishide", B::Int32)
            .column("cm_menu_pid", B::Int32);
        for (auto& [id, pid, link] : nodes)
            menus.row({"m" + std::to_string(id), link, std::string(), std::int64_t{id}, std::int64_t{0},
                       std::int64_t{pid}});
        if (!withParams) return B::body({menus, B().column("x", B::Int32), B().column("y", B::Int32)});
        return B::body({menus, B().column("x", B::Int32), B().column("y", B::Int32),
                        B().column("sys_conf_key", B::Text)
                            .column("sys_conf_value", B::Text)
                            .row({std::string("sort"), std::string("1^2^")})});
    }
};

} // namespace

TEST_F(LogonAnswersTest, LogonAnswerSetsSessionStateAndSettings) {
    std::string token, servers, phone, regTime;
    ZELLogonHooks::shared().setSessionToken = [&](const std::string& s) { token = s; };
    ZELLogonHooks::shared().resetServerList = [&](const std::string& s) { servers = s; };
    ZELShellBridge::shared().logonAnswered = [&](const std::string& p, const std::string& r) {
        phone = p;
        regTime = r;
    };
    auto request = ZELRequest_LogonServer::requestWithObserver(nullptr);
    auto sets = parse(B::body(
        {B().column("session", B::Text)
             .column("phoneNum", B::Text)
             .column("servdate", B::Text)
             .column("servtime", B::Text)
             .column("cont_id", B::Text)
             .column("servlist", B::Text)
             .column("yyb_ver", B::Text)
             .row({std::string("SESSION1"), std::string("13800001111"), std::string("20130102"),
                   std::string("093000"), std::string("12"), std::string("a:1|b:2"), std::string("5")})}));
    auto result = ZELReadAnswer(*request, sets);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZELResponse_LogonServer>(result));
    const auto& state = ZELLogonState::shared();
    EXPECT_EQ(token, "SESSION1");
    EXPECT_EQ(servers, "a:1|b:2");
    EXPECT_EQ(state.config_id, "12");
    EXPECT_EQ(state.config_version, ""); // missing column
    EXPECT_EQ(state.logonTime, "9:5:7");
    EXPECT_EQ(phone, "13800001111");
    EXPECT_EQ(regTime, "20130102 093000");
    // The phone number is stored sealed, never in the clear.
    auto stored = foundation::UserDefaults::standard().stringForKey("ZELPhoneNum");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("13800001111"), std::string::npos);
    EXPECT_EQ(GetDecryptPhoneNum(), "13800001111");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("ZELyybVersion"), "5");
}

// The log-on answer sets the server's clock from its date (eight digits, or
// with dashes) and time, read in GMT+8; the clock then runs with the run's
// own clock, the time the machine sleeps included, whatever the phone's
// clock is set to. An answer whose date or time does not read tells no
// server time, and leaves one told before as it was.
TEST_F(LogonAnswersTest, TheLogOnAnswerSetsTheServerClock) {
    constexpr double k1430 = 1796884200; // 2026-12-10 14:30:00 in GMT+8
    const struct {
        const char* date;
        const char* time;
        std::optional<double> at;
    } cases[] = {
        {"20261210", "14:30:00", k1430},
        {"2026-12-10", "14:30:00", k1430},
        {" 2026-12-10 ", "143000", k1430},
        {"20261210", "1430", k1430},
        {"20261210", "9:05", k1430 - 5 * 3600 - 25 * 60},
        {"2026-12-10", "23:59:59", k1430 + 9 * 3600 + 29 * 60 + 59},
        {"20261231", "00:00:00", k1430 + 20 * 86400 + 9 * 3600 + 30 * 60},
        {"", "14:30:00", std::nullopt},
        {"2026/12/10", "14:30:00", std::nullopt},
        {"261210", "14:30:00", std::nullopt},
        {"2026121", "14:30:00", std::nullopt},
        {"20261310", "14:30:00", std::nullopt},
        {"20261232", "14:30:00", std::nullopt},
        {"20261210", "", std::nullopt},
        {"20261210", "14", std::nullopt},
        {"20261210", "24:00:00", std::nullopt},
        {"20261210", "14:60:00", std::nullopt},
        {"20261210", "14:30:0x", std::nullopt},
        {"20261210", "14:30:00:00", std::nullopt},
        {"20261210", "14:-3:00", std::nullopt},
    };
    auto answer = [](const char* date, const char* time) {
        auto request = ZELRequest_LogonServer::requestWithObserver(nullptr);
        ZELReadAnswer(*request, parse(B::body({B().column("servdate", B::Text)
                                                   .column("servtime", B::Text)
                                                   .row({std::string(date), std::string(time)})})));
    };
    auto serverNow = [] {
        const auto now = ZELLogonState::shared().serverNow();
        return now ? std::optional<double>(now->timeIntervalSince1970()) : std::nullopt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        ZELLogonState::shared().reset();
        answer(c.date, c.time);
        EXPECT_EQ(serverNow(), c.at);
    }

    ZELLogonState::shared().reset();
    answer("20261210", "14:30:00");
    foundation::RunLoop::main().advance(90);
    foundation::WallClock::useRunLoop(k1430 - 86400); // the phone's clock set a day back
    EXPECT_EQ(serverNow(), k1430 + 90);
    answer("2026-12-1O", "14:31:30");
    EXPECT_EQ(serverNow(), k1430 + 90) << "the time told before stands";
    // A night the machine slept through, its loop and timers standing still.
    foundation::RunLoop::main().sleepForTesting(17 * 3600);
    EXPECT_EQ(serverNow(), k1430 + 90 + 17 * 3600);
    foundation::RunLoop::main().advance(30);
    EXPECT_EQ(serverNow(), k1430 + 120 + 17 * 3600);
}

TEST_F(LogonAnswersTest, EmptySessionIsNotHandedOn) {
    bool called = false;
    ZELLogonHooks::shared().setSessionToken = [&](const std::string&) { called = true; };
    auto request = ZELRequest_LogonServer::requestWithObserver(nullptr);
    ZELReadAnswer(*request, parse(B::body({B().column("session", B::Text).row({std::string("")})})));
    EXPECT_FALSE(called);
}

TEST_F(LogonAnswersTest, RegistrationAnswer) {
    auto request = ZELRequest_Register::requestWithObserver(nullptr);
    auto result = std::dynamic_pointer_cast<ZELResponse_Register>(ZELReadAnswer(
        *request, parse(B::body({B().column("utid", B::Text)
                                     .column("activeCode", B::Text)
                                     .column("prompt", B::Text)
                                     .row({std::string("U9"), std::string("A1"), std::string("send it")}),
                                 B().column("spname", B::Text)
                                     .column("smsnum", B::Text)
                                     .row({std::string("CM"), std::string("10086")})
                                     .row({std::string("CU"), std::string("10010")})}))));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->utid, "U9");
    EXPECT_EQ(result->tips, "send it");
    ASSERT_TRUE(result->smsnum);
    EXPECT_EQ(*result->smsnum, (std::vector<std::string>{"10086", "10010"}));
    EXPECT_EQ(ZELLogonState::shared().utid, "U9");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("zel_utid"), "U9");

    auto single = std::dynamic_pointer_cast<ZELResponse_Register>(
        ZELReadAnswer(*request, parse(B::body({B().column("utid", B::Text).row({std::string("U10")})}))));
    EXPECT_FALSE(single->spname);
}

TEST_F(LogonAnswersTest, MenuCacheIsReusedOnlyForTheSameConfiguration) {
    auto& state = ZELLogonState::shared();
    state.config_id = "12";
    state.config_version = "3";
    auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
    const auto body = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}, {3, 2, "px?a=1"}}, true);
    auto result = ZELReadAnswer(*menuRequest, parse(body), body);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZELResponse_LogonMenu>(result));
    EXPECT_EQ(ZxhqMenuId, 1);
    ASSERT_TRUE(ZELMenuTree::shared().paramArray);
    EXPECT_EQ(ZELMenuTree::shared().paramArray->front().sys_conf_value, "1^2^");

    // A later start with the same configuration reads the cache.
    ZELMenuTree::shared().reset();
    EXPECT_TRUE(loadLogonMenuData());
    ASSERT_TRUE(ZELMenuTree::shared().menuArray);
    EXPECT_EQ(ZELMenuTree::shared().menuArray->size(), 2u);

    struct Case {
        std::optional<std::string> id, version;
    };
    for (const Case& c : {Case{"13", "3"}, Case{"12", "4"}, Case{std::nullopt, "3"}, Case{"", ""}}) {
        state.config_id = c.id;
        state.config_version = c.version;
        EXPECT_FALSE(loadLogonMenuData());
    }
}

TEST_F(LogonAnswersTest, MissingCacheAndThreeSetBodies) {
    auto& state = ZELLogonState::shared();
    state.config_id = "1";
    state.config_version = "1";
    EXPECT_FALSE(loadLogonMenuData());
    ZELMenuTree::shared().loadParamRecords({{"tech", "x"}});
    const auto body = menuBody({{1, -1, "phlist"}}, false);
    saveLogonMenuData(body);
    EXPECT_TRUE(loadLogonMenuData());
    EXPECT_EQ(ZELMenuTree::shared().paramArray->front().sys_conf_key, "tech"); // unchanged
}

// A damaged cache: one larger than any menu answer is not read (the menus
// are asked for again); one that holds a great many menus loads in time
// linear in their number, children found under their parents.
TEST_F(LogonAnswersTest, DamagedMenuCacheIsBoundedByWhatItHolds) {
    auto& state = ZELLogonState::shared();
    state.config_id = "1";
    state.config_version = "1";
    std::vector<std::tuple<int, int, std::string>> nodes;
    constexpr int kMenus = 60000;
    for (int i = 0; i < kMenus / 2; ++i)
        nodes.emplace_back(i + 1, -1, i % 2 ? "px?b=1" : "collist");
    // Every other child names a parent that is not there.
    for (int i = 0; i < kMenus / 2; ++i)
        nodes.emplace_back(kMenus + i, (i % 2 ? i + 1 : kMenus * 4), "px?a=1");
    saveLogonMenuData(menuBody(nodes, false));
    ASSERT_TRUE(loadLogonMenuData());
    const auto& tree = ZELMenuTree::shared();
    ASSERT_EQ(tree.menuAllArray->size(), std::size_t(kMenus));
    EXPECT_EQ(tree.menuArray->size(), std::size_t(kMenus / 2));
    EXPECT_EQ(tree.collist_Array->size(), std::size_t(kMenus / 4));
    EXPECT_EQ((*tree.menuArray)[1]->subMenu.size(), 1u); // menu 2: child 60001
    EXPECT_EQ((*tree.menuArray)[1]->subMenu.front()->cm_menu_id, kMenus + 1);
    EXPECT_TRUE((*tree.menuArray)[0]->subMenu.empty());

    std::filesystem::resize_file(ZELMenuCachePath(), kMaxMenuCacheBytes + 1);
    ZELMenuTree::shared().reset();
    EXPECT_FALSE(loadLogonMenuData());
    EXPECT_FALSE(ZELMenuTree::shared().menuArray);
}

// A damaged cache of the configuration held, whether or not it still reads
// as menus (half a cache keeps some of them; a flipped bit may change a
// link), is deleted with its stored configuration, so that the menus are
// asked for, and nothing else stored is touched. A cache written before
// the digest was kept is still checked for menus.
TEST_F(LogonAnswersTest, DamagedMenuCacheIsDroppedAndAskedForAgain) {
    auto& state = ZELLogonState::shared();
    auto& store = foundation::UserDefaults::standard();
    const auto good = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}, {3, 2, "px?a=1"}}, true);
    auto flipped = good;
    flipped[flipped.size() / 3] ^= 0x10;
    std::vector<std::uint8_t> random(good.size());
    std::uint32_t seed = 12345;
    for (auto& b : random) {
        seed = seed * 1103515245u + 12345u;
        b = std::uint8_t(seed >> 24);
    }
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uintmax_t resizeTo = 0;
    } cases[] = {
        {"empty", {}},
        {"half", std::vector<std::uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"random", random},
        {"bit flipped", flipped},
        {"oversized", good, kMaxMenuCacheBytes + 1},
        {"no menus", menuBody({}, true)},
        {"children only", menuBody({{5, 4, "px?a=1"}}, true)},
    };
    for (const auto& c : cases) {
        state.config_id = "12";
        state.config_version = "3";
        saveLogonMenuData(good);
        store.setString("zel_utid", "U1");
        foundation::writeFileAtomically(ZELMenuCachePath(), c.bytes);
        if (c.resizeTo) std::filesystem::resize_file(ZELMenuCachePath(), c.resizeTo);
        ZELMenuTree::shared().reset();

        const bool loaded = loadLogonMenuData();
        SCOPED_TRACE(c.name);
        if (loaded) {
            ASSERT_TRUE(ZELMenuTree::shared().menuArray) << c.name;
            EXPECT_FALSE(ZELMenuTree::shared().menuArray->empty()) << c.name;
            EXPECT_TRUE(std::filesystem::exists(ZELMenuCachePath())) << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(ZELMenuCachePath())) << c.name;
            EXPECT_FALSE(store.stringForKey("config_id")) << c.name;
            EXPECT_FALSE(store.stringForKey("config_version")) << c.name;
            EXPECT_FALSE(loadLogonMenuData()) << c.name;
        }
        EXPECT_EQ(store.stringForKey("zel_utid"), "U1") << c.name;
        EXPECT_FALSE(loaded) << c.name;
    }
    // Without a stored digest (a cache of an earlier version) the cache is
    // split into record sets as any answer is: one whose menus read is
    // used, whatever follows them; one that gives no menus, or whose menus
    // or parameters set was cut, is dropped.
    auto withTail = good;
    withTail.insert(withTail.end(), {1, 2, 3});
    const auto firstSetOnly = menuBody({{1, -1, "zxhq?field=1"}}, false);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool used;
    } earlier[] = {
        {"good", good, true},
        {"random", random, false},
        {"cut in its parameters set", std::vector<std::uint8_t>(good.begin(), good.end() - 5), false},
        {"bytes after its sets", withTail, true},
        {"menus cut after the menu set",
         std::vector<std::uint8_t>(firstSetOnly.begin(), firstSetOnly.end() - 3), true},
        {"cut inside its menu set", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), false},
        {"no menus", menuBody({}, true), false},
        {"children only", menuBody({{5, 4, "px?a=1"}}, true), false},
    };
    for (const auto& c : earlier) {
        SCOPED_TRACE(c.name);
        state.config_id = "12";
        state.config_version = "3";
        saveLogonMenuData(c.bytes);
        store.removeObjectForKey(kMenuCacheDigestKey);
        ZELMenuTree::shared().reset();
        EXPECT_EQ(loadLogonMenuData(), c.used);
        EXPECT_EQ(std::filesystem::exists(ZELMenuCachePath()), c.used);
        EXPECT_EQ(ZELMenuTree::shared().holdsMenus(), c.used);
    }
    // The answer asked for again is cached and read as before.
    auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
    ZELReadAnswer(*menuRequest, parse(good), good);
    ZELMenuTree::shared().reset();
    EXPECT_TRUE(loadLogonMenuData());
    EXPECT_EQ(ZELMenuTree::shared().menuArray->size(), 2u);
}

// A cache that is there but cannot be opened is no damaged one: it is left
// as it is, the menus are asked for, and their answer is taken as it comes
// (no cache can be written over it).
TEST_F(LogonAnswersTest, AMenuCacheThatCannotBeOpenedIsKeptAndTheAnswerIsUsed) {
    auto& state = ZELLogonState::shared();
    state.config_id = "12";
    state.config_version = "3";
    const auto cached = menuBody({{1, -1, "zxhq?field=1"}}, false);
    saveLogonMenuData(cached);
    {
        testsupport::UnopenableFile unopenable(ZELMenuCachePath());
        if (!unopenable.holds()) GTEST_SKIP() << "this process opens files of mode 000";
        ZELMenuTree::shared().reset();
        EXPECT_FALSE(loadLogonMenuData());
        EXPECT_TRUE(std::filesystem::exists(ZELMenuCachePath()));
        EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("config_id"), "12");

        const auto answer = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}, {3, 2, "px?a=1"}}, true);
        auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
        ZELReadAnswer(*menuRequest, parse(answer), answer);
        ASSERT_TRUE(ZELMenuTree::shared().menuArray);
        EXPECT_EQ(ZELMenuTree::shared().menuArray->size(), 2u);
        EXPECT_EQ(ZxhqMenuId, 1);
    }
    EXPECT_EQ(foundation::readFile(ZELMenuCachePath()), cached) << "left as it was";
}

// A menu answer without menus, or whose menus have no top-level one, is no
// damage: the menus held stay, its parameters are taken, it is cached with
// its configuration, and a later start with the same configuration uses the
// cache instead of asking again.
TEST_F(LogonAnswersTest, MenuAnswerWithoutMenusKeepsTheMenusAndTakesTheParameters) {
    auto& state = ZELLogonState::shared();
    auto& store = foundation::UserDefaults::standard();
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, std::string>> menus;
    } cases[] = {
        {"empty menu set", {}},
        {"no top-level menu", {{5, 4, "phlist"}, {6, 5, "px?a=1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZELMenuTree::shared().reset();
        ZELResetMenuGlobals();
        state.config_id = "12";
        state.config_version = "3";
        auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
        const auto first = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}, {3, 2, "px?a=1"}}, true);
        ZELReadAnswer(*menuRequest, parse(first), first);
        ASSERT_EQ(ZELMenuTree::shared().menuArray->size(), 2u);

        // The server moves to configuration 13, whose answer has no menus.
        state.config_id = "13";
        ASSERT_FALSE(loadLogonMenuData());
        auto body = menuBody(c.menus, false);
        const auto params = B()
                                .column("sys_conf_key", B::Text)
                                .column("sys_conf_value", B::Text)
                                .row({std::string("sort"), std::string("9^")})
                                .bytes();
        body.insert(body.end(), params.begin(), params.end());
        auto result = ZELReadAnswer(*menuRequest, parse(body), body);
        ASSERT_TRUE(std::dynamic_pointer_cast<ZELResponse_LogonMenu>(result));

        const auto& tree = ZELMenuTree::shared();
        ASSERT_TRUE(tree.menuArray);
        EXPECT_EQ(tree.menuArray->size(), 2u);
        EXPECT_EQ(tree.menuAllArray->size(), 3u);
        EXPECT_EQ(PhlistMenuId, 2);
        ASSERT_TRUE(tree.paramArray);
        EXPECT_EQ(tree.paramArray->front().sys_conf_value, "9^");
        EXPECT_EQ(store.stringForKey("config_id"), "13");
        EXPECT_EQ(store.stringForKey("config_version"), "3");
        EXPECT_TRUE(loadLogonMenuData());

        // The next start with configuration 13 holds no menus: the cache
        // gives it none, so it is dropped and the menus are asked for.
        ZELMenuTree::shared().reset();
        EXPECT_FALSE(loadLogonMenuData());
        EXPECT_FALSE(std::filesystem::exists(ZELMenuCachePath()));
        EXPECT_FALSE(store.stringForKey("config_id"));
        EXPECT_FALSE(ZELMenuTree::shared().holdsMenus());
    }
}

// A menu answer that gives no menus while none are held (the first start,
// or any start whose cache was not used) fails with its words, and is not
// kept: the next start asks the server again. Whatever was cached before
// stays as it was.
TEST_F(LogonAnswersTest, AMenuAnswerWithoutMenusFailsWhileNoneAreHeld) {
    auto& state = ZELLogonState::shared();
    auto& store = foundation::UserDefaults::standard();
    const auto good = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}}, true);
    const struct {
        const char* name;
        std::vector<std::uint8_t> body;
    } cases[] = {
        {"empty menu set", menuBody({}, true)},
        {"no top-level menu", menuBody({{5, 4, "phlist"}}, true)},
        {"not even one set", {0, 0, 0}},
    };
    for (const bool cachedBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (cachedBefore ? ", an older cache" : ""));
            std::filesystem::remove(ZELMenuCachePath());
            for (const char* key : {"config_id", "config_version", kMenuCacheDigestKey})
                store.removeObjectForKey(key);
            ZELMenuTree::shared().reset();
            state.config_id = "7";
            state.config_version = "1";
            if (cachedBefore) saveLogonMenuData(good);
            state.config_id = "8";

            auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
            auto result = ZELReadAnswer(*menuRequest, parse(c.body), c.body);
            ASSERT_TRUE(std::dynamic_pointer_cast<ZELResponse_LogonMenu>(result));
            EXPECT_FALSE(result->bsucess);
            EXPECT_EQ(result->error, kNoMenusText);
            EXPECT_FALSE(ZELMenuTree::shared().holdsMenus());
            EXPECT_EQ(store.stringForKey("config_id"),
                      cachedBefore ? std::optional<std::string>("7") : std::nullopt);
            EXPECT_EQ(std::filesystem::exists(ZELMenuCachePath()), cachedBefore);
            EXPECT_FALSE(loadLogonMenuData()) << "the next start asks again";
        }
    }
    // Asked again, the menus come and are kept.
    auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
    auto result = ZELReadAnswer(*menuRequest, parse(good), good);
    EXPECT_TRUE(result->bsucess);
    EXPECT_TRUE(ZELMenuTree::shared().holdsMenus());
    ZELMenuTree::shared().reset();
    EXPECT_TRUE(loadLogonMenuData());
}

// A menu answer is split into record sets as every reply body is: bytes
// after its last set that form no set (1 to 3, or a set's header cut short)
// end the split, and the sets before them are the menus, in the answer and
// in the copy kept of it, at every later start. A kept copy cut short or
// with a bit flipped is told by the digest written with it and asked for
// again; an answer without menus is not kept. A menus set the body ends
// inside of (its names and links in the area left out) gives no menus, and
// a parameters set so cut gives no parameters. An answer whose body came cut
// inside a set is used for its run as far as it goes, but neither it nor
// such a copy of an earlier version (without digest) is used at a later
// start: the menus are asked again. A set that counts no records lacks
// nothing whatever the body ends before: such a body is kept.
TEST_F(LogonAnswersTest, AMenuBodyIsReadAsTheRecordSetSplitReadsIt) {
    auto& state = ZELLogonState::shared();
    auto& store = foundation::UserDefaults::standard();
    const auto good = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}, {3, 2, "px?a=1"}}, true);
    auto trailing = [&](std::vector<std::uint8_t> tail) {
        auto body = good;
        body.insert(body.end(), tail.begin(), tail.end());
        return body;
    };
    auto cutAt = [&](std::size_t length) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + long(length));
    };
    const auto menusSet = B::areasOf(good, 0);
    ASSERT_GT(menusSet.end - menusSet.extWord, 8u);
    ASSERT_GT(menusSet.extWord - menusSet.textWord, 8u);
    const auto secondSet = B::areasOf(good, menusSet.end);
    const auto thirdSet = B::areasOf(good, secondSet.end);
    const auto threeSets = menuBody({{1, -1, "zxhq?field=1"}, {2, -1, "phlist"}, {3, 2, "px?a=1"}}, false);
    // A parameters set of its two columns that counts no records and ends
    // right after its count: it lacks nothing.
    auto paramsWithoutRecords = threeSets;
    {
        auto params = B::body({B().column("sys_conf_key", B::Text).column("sys_conf_value", B::Text)});
        params.resize(4 + 2 * 12 + 4);
        paramsWithoutRecords.insert(paramsWithoutRecords.end(), params.begin(), params.end());
    }
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    const struct {
        const char* name;
        std::vector<std::uint8_t> body;
        bool menus;      // the answer gives them
        bool params;     // and its parameters
        bool kept;       // and is kept for a later start
        Damage damage;   // done to the kept copy before the next start
        bool keptIsUsed; // the next start reads them from it
        bool copyIsUsed; // the body, kept by an earlier version without digest
    } cases[] = {
        {"no byte after the last set", good, true, true, true, {}, true, true},
        {"1 byte after the last set", trailing({0}), true, true, true, {}, true, true},
        {"2 bytes after the last set", trailing({0xff, 0x01}), true, true, true, {}, true, true},
        {"3 bytes after the last set", trailing({1, 2, 3}), true, true, true, {}, true, true},
        {"the kept copy cut inside a set", trailing({1, 2}), true, true, true,
         [](auto& bytes) { bytes.resize(bytes.size() - 9); }, false, true},
        {"the kept copy with a bit flipped", good, true, true, true,
         [](auto& bytes) { bytes[bytes.size() / 3] ^= 0x10; }, false, true},
        {"no menus", menuBody({}, true), false, false, false, {}, false, false},
        {"menus set cut in its extension area",
         cutAt(menusSet.end - 3),
         false,
         false,
         false,
         {},
         false,
         false},
        {"menus set cut after its extension length",
         cutAt(menusSet.extWord + 4),
         false,
         false,
         false,
         {},
         false,
         false},
        {"menus set cut in its text area",
         cutAt(menusSet.extWord - 3),
         false,
         false,
         false,
         {},
         false,
         false},
        {"parameters set cut in its extension area",
         cutAt(good.size() - 2),
         true,
         false,
         false,
         {},
         false,
         false},
        // A set that counts no records lacks nothing, whatever the body
        // ends before.
        {"second set cut in its text area", cutAt(secondSet.textWord + 5), true, false, true, {}, true, true},
        {"third set cut in its text area", cutAt(thirdSet.extWord - 1), true, false, true, {}, true, true},
        // Bytes after the third set that form no set end the answer there.
        {"parameters set cut in its column descriptors",
         cutAt(thirdSet.end + 8),
         true,
         false,
         true,
         {},
         true,
         true},
        {"4 zero bytes after the last set", trailing({0, 0, 0, 0}), true, true, true, {}, true, true},
        {"a whole body of three sets", threeSets, true, false, true, {}, true, true},
        {"a parameters set without records, ending after its count", paramsWithoutRecords, true, false, true, {},
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ZELMenuCachePath());
        for (const char* key : {"config_id", "config_version", kMenuCacheDigestKey})
            store.removeObjectForKey(key);
        ZELMenuTree::shared().reset();
        state.config_id = "12";
        state.config_version = "3";

        auto menuRequest = ZELRequest_LogonMenu::requestWithObserver(nullptr);
        auto result = ZELReadAnswer(*menuRequest, parse(c.body), c.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->bsucess, c.menus);
        if (!c.menus) {
            EXPECT_EQ(result->error, kNoMenusText);
        }
        EXPECT_EQ(ZELMenuTree::shared().holdsMenus(), c.menus);
        EXPECT_EQ(std::filesystem::exists(ZELMenuCachePath()), c.kept);
        EXPECT_EQ(store.stringForKey("config_id").has_value(), c.kept);
        if (c.menus) {
            EXPECT_EQ(ZELMenuTree::shared().menuArray->size(), 2u);
            EXPECT_EQ(ZELMenuTree::shared().menuArray->front()->cm_menu_link, "zxhq?field=1");
        }
        EXPECT_EQ(ZELMenuTree::shared().paramArray.has_value(), c.params);
        if (c.params) EXPECT_EQ(ZELMenuTree::shared().paramArray->front().sys_conf_value, "1^2^");
        if (c.damage) {
            auto kept = foundation::readFile(ZELMenuCachePath()).value_or(std::vector<std::uint8_t>{});
            c.damage(kept);
            foundation::writeFileAtomically(ZELMenuCachePath(), kept);
        }
        // Two later starts: the first reads the kept copy (or asks again),
        // and so does the next.
        auto twoStarts = [&](bool used, const char* copy) {
            for (int start = 0; start < 2; ++start) {
                ZELMenuTree::shared().reset();
                EXPECT_EQ(loadLogonMenuData(), used) << copy << ", start " << start;
                EXPECT_EQ(ZELMenuTree::shared().holdsMenus(), used) << copy << ", start " << start;
                if (used) EXPECT_EQ(ZELMenuTree::shared().menuArray->size(), 2u);
            }
        };
        twoStarts(c.keptIsUsed, "the kept copy");

        // The same body as the copy an earlier version kept, without digest.
        saveLogonMenuData(c.body);
        store.removeObjectForKey(kMenuCacheDigestKey);
        twoStarts(c.copyIsUsed, "a copy without digest");
        EXPECT_EQ(std::filesystem::exists(ZELMenuCachePath()), c.copyIsUsed);
    }
}
