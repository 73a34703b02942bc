// The menu cache as a phone holds it, fixed: Documents/MenuData.plist keeps
// the log-on menu answer's record sets byte for byte, and the settings keep
// the configuration it belongs to (config_id, config_version). A change made
// to the record-set writer and reader together passes every round trip; it
// fails here, as it would fail on the caches earlier builds wrote.
#include "QuoteTestState.h"

#include "foundation/AppHome.h"
#include "foundation/Bytes.h"
#include "foundation/UserDefaults.h"
#include "quote/ZELLogonAnswers.h"

#include <filesystem>
#include <fstream>

namespace {

// Four record sets. The menus: cm_menu_name (UTF-16 text, type 101),
// cm_menu_link and cm_menu_image (8-bit text, type 9), cm_menu_id,
// cm_menu_ishide and cm_menu_pid (32-bit, type 4); two rows, "自选"
// (1, top level, "zxhq?field=1", "zx.png") and "排行" (3, hidden, under 2,
// "px?a=1"). Two sets the cache does not read, then the parameters:
// sys_conf_key "sort", sys_conf_value "1^2^".
const char* const kMenuCache =
    "0600000065000000080000000000000009000000080000000800000009000000080000001000000004000000040000"
    "001800000004000000040000001c000000040000000400000020000000020000000000000004000000040000000c00"
    "000010000000060000000100000000000000ffffffff16000000040000001a00000006000000200000000000000003"
    "000000010000000200000057000000300000636d5f6d656e755f6e616d650000636d5f6d656e755f6c696e6b000063"
    "6d5f6d656e755f696d6167650000636d5f6d656e755f69640000636d5f6d656e755f6973686964650000636d5f6d65"
    "6e755f706964000020000000ea8109907a7868713f6669656c643d317a782e706e6792634c8870783f613d31010000"
    "0004000000040000000000000000000000060000003000007800000000000001000000040000000400000000000000"
    "000000000600000030000079000000000000020000000900000008000000000000000900000008000000080000000100"
    "000000000000040000000400000004000000210000003000007379735f636f6e665f6b657900007379735f636f6e66"
    "5f76616c7565000008000000736f7274315e325e";

class MenuCacheGolden : public QuoteStateTest {
protected:
    void SetUp() override {
        QuoteStateTest::SetUp();
        std::filesystem::remove(cacheFile());
        ZELLogonState::shared().config_id = "12";
        ZELLogonState::shared().config_version = "3";
    }
    void TearDown() override {
        std::filesystem::remove(cacheFile());
        for (const char* key : {"config_id", "config_version"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        QuoteStateTest::TearDown();
    }
    static std::vector<std::uint8_t> cache() { return foundation::fromHex(kMenuCache).value(); }
    static std::string cacheFile() { return foundation::AppHome::documentsFile("MenuData.plist"); }
};

} // namespace

TEST_F(MenuCacheGolden, ACacheOfAnEarlierStartIsRead) {
    const auto bytes = cache();
    std::filesystem::create_directories(std::filesystem::path(cacheFile()).parent_path());
    std::ofstream(cacheFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    foundation::UserDefaults::standard().setString("config_id", "12");
    foundation::UserDefaults::standard().setString("config_version", "3");

    ASSERT_TRUE(loadLogonMenuData());
    const auto& tree = ZELMenuTree::shared();
    ASSERT_TRUE(tree.menuAllArray);
    ASSERT_EQ(tree.menuAllArray->size(), 2u);
    const ZELMenuInfo& own = *(*tree.menuAllArray)[0];
    EXPECT_EQ(own.cm_menu_name, "自选");
    EXPECT_EQ(own.cm_menu_link, "zxhq?field=1");
    EXPECT_EQ(own.cm_menu_image, "zx.png");
    EXPECT_EQ(own.cm_menu_id, 1);
    EXPECT_EQ(own.cm_menu_ishide, 0);
    EXPECT_EQ(own.cm_menu_pid, -1);
    const ZELMenuInfo& ranking = *(*tree.menuAllArray)[1];
    EXPECT_EQ(ranking.cm_menu_name, "排行");
    EXPECT_EQ(ranking.cm_menu_link, "px?a=1");
    EXPECT_EQ(ranking.cm_menu_image, "");
    EXPECT_EQ(ranking.cm_menu_id, 3);
    EXPECT_EQ(ranking.cm_menu_ishide, 1);
    EXPECT_EQ(ranking.cm_menu_pid, 2);
    ASSERT_TRUE(tree.paramArray);
    ASSERT_EQ(tree.paramArray->size(), 1u);
    EXPECT_EQ(tree.paramArray->front().sys_conf_key, "sort");
    EXPECT_EQ(tree.paramArray->front().sys_conf_value, "1^2^");
}

TEST_F(MenuCacheGolden, TheAnswerIsKeptAsItCame) {
    saveLogonMenuData(cache());
    std::ifstream in(cacheFile(), std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(foundation::toHex(written), kMenuCache);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("config_id"), "12");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("config_version"), "3");
}
