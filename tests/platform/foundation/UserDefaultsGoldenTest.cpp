// The settings file as a phone holds it (Library/Preferences/quorvel.plist, a
// binary property list), fixed: the bytes below come from another writer of
// the format (Python's plistlib), with the kinds of values the app reads back.
// Round trips through our own writer cannot see a change made to both sides.
#include "foundation/UserDefaults.h"

#include "foundation/AppHome.h"
#include "foundation/Bytes.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using foundation::UserDefaults;

namespace {

const char* const kSettingsFile =
    "62706c6973743030d90102030405060708090a0b0c0d0e0f1011125f1012446973636c61696d657253686f775369"
    "676e5f10125a454c436f6d707265737349734e6f744f6e59636f6e6669675f6964556c696d69745f10117265667265"
    "73685f6672657175656e63795e73746f636b6c6973745f7479706558757365724e616d655d7a78675f636f756e744e"
    "6577455d7a78675f646174614e65774530535945530952313223400400000000000010051002625f204e0910014801"
    "02030405060708081b30454f556978818f9da1a2a5aeb0b2b7b90000000000000101000000000000001300000000000"
    "0000000000000000000c2";

class UserDefaultsGolden : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = foundation::AppHome::root();
        foundation::AppHome::setRoot(folder_.string());
        UserDefaults::resetForTesting();
    }
    void TearDown() override {
        foundation::AppHome::setRoot(savedRoot_);
        UserDefaults::resetForTesting();
    }
    testsupport::TemporaryFolder folder_;
    std::string savedRoot_;
};

} // namespace

TEST_F(UserDefaultsGolden, ValuesTheAppReadsBack) {
    const auto path =
        std::filesystem::path(foundation::AppHome::libraryPath()) / "Preferences" / "quorvel.plist";
    std::filesystem::create_directories(path.parent_path());
    const auto bytes = foundation::fromHex(kSettingsFile).value();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    UserDefaults::resetForTesting(); // as a start would

    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.integerForKey("stocklist_type"), 2);
    EXPECT_EQ(defaults.integerForKey("refresh_frequency"), 5);
    EXPECT_TRUE(defaults.boolForKey("ZELCompressIsNotOn"));
    EXPECT_TRUE(defaults.boolForKey("DisclaimerShowSign")); // "YES", as the platform reads it
    EXPECT_EQ(defaults.stringForKey("userName"), "张三");
    EXPECT_EQ(defaults.stringForKey("config_id"), "12");
    EXPECT_EQ(defaults.integerForKey("zxg_countNewE"), 1);
    EXPECT_EQ(defaults.dataForKey("zxg_dataNewE0"), (foundation::Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("limit"), 2.5);
}
