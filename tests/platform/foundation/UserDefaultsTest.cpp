#include "foundation/UserDefaults.h"
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using foundation::UserDefaults;
using foundation::Value;

namespace {
// A fresh home folder, and the standard store read from it.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = foundation::AppHome::root();
        foundation::AppHome::setRoot(folder_.string());
        UserDefaults::resetForTesting();
    }
    void TearDown() override {
        UserDefaults::standard().setUnavailable(false);
        foundation::AppHome::setRoot(savedRoot_);
        UserDefaults::resetForTesting();
    }
    testsupport::TemporaryFolder folder_;
    std::string savedRoot_;
};
} // namespace

TEST_F(UserDefaultsTest, TypedValuesSurviveARestart) {
    auto& defaults = UserDefaults::standard();
    EXPECT_EQ(defaults.stringForKey("userName"), std::nullopt);
    defaults.setString("userName", "张三");
    defaults.setBool("DisclaimerShowSign", true);
    defaults.setInteger("refresh_frequency", 5);
    defaults.setDouble("limit", 2.5);
    defaults.setData("zel_utid", foundation::Bytes{1, 2, 3});
    defaults.setObject("zxg_countNewE", Value::array({"000001", "399001"}));
    defaults.setObject("ZELDefaultServer", Value::dictionary({{"ip", "10.0.0.1"}, {"port", 8001}}));
    ASSERT_TRUE(defaults.synchronize());

    UserDefaults::resetForTesting(); // as a restart would
    EXPECT_EQ(defaults.stringForKey("userName"), "张三");
    EXPECT_TRUE(defaults.boolForKey("DisclaimerShowSign"));
    EXPECT_EQ(defaults.integerForKey("refresh_frequency"), 5);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("limit"), 2.5);
    EXPECT_EQ(defaults.dataForKey("zel_utid"), (foundation::Bytes{1, 2, 3}));
    EXPECT_EQ(defaults.arrayForKey("zxg_countNewE")->size(), 2u);
    EXPECT_EQ(Value(*defaults.dictionaryForKey("ZELDefaultServer"))["port"].integerValue(), 8001);
    EXPECT_TRUE(std::filesystem::exists(defaults.path()));
    EXPECT_EQ(defaults.path().rfind(folder_.string(), 0), 0u);
}

TEST_F(UserDefaultsTest, ChangesReachTheFileOnTheNextLoopTurn) {
    auto& defaults = UserDefaults::standard();
    defaults.setInteger("limit", 3);
    foundation::RunLoop::main().poll();
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.integerForKey("limit"), 3);

    defaults.removeObjectForKey("limit");
    foundation::RunLoop::main().poll();
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.objectForKey("limit"), std::nullopt);
}

TEST_F(UserDefaultsTest, ReadsConvertAsThePlatformDoes) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("refreshinterfal", "12abc");
    defaults.setString("flow_wifi", "YES");
    defaults.setInteger("hasSaveList", 7);
    EXPECT_EQ(defaults.integerForKey("refreshinterfal"), 12);
    EXPECT_TRUE(defaults.boolForKey("flow_wifi"));
    EXPECT_EQ(defaults.stringForKey("hasSaveList"), "7");
    EXPECT_EQ(defaults.dataForKey("flow_wifi"), std::nullopt); // wrong type gives nothing
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
    EXPECT_FALSE(defaults.boolForKey("absent"));

    defaults.registerDefaults({{"ind_type", 2}});
    EXPECT_EQ(defaults.integerForKey("ind_type"), 2);
    defaults.setInteger("ind_type", 4);
    EXPECT_EQ(defaults.integerForKey("ind_type"), 4);
}

TEST_F(UserDefaultsTest, AValueThatCannotBeStoredIsRefusedAndOthersStillSave) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("good", "kept");
    defaults.setObject("bad", Value::array({Value()}));
    EXPECT_EQ(defaults.objectForKey("bad"), std::nullopt);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.stringForKey("good"), "kept");
}

TEST_F(UserDefaultsTest, UnavailableStoreGivesNothingAndDropsWrites) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("userName", "kept");
    defaults.setUnavailable(true);
    EXPECT_EQ(defaults.stringForKey("userName"), std::nullopt);
    EXPECT_EQ(defaults.integerForKey("userName"), 0);
    defaults.setString("userName", "dropped");
    EXPECT_FALSE(defaults.synchronize());
    defaults.setUnavailable(false);
    EXPECT_EQ(defaults.stringForKey("userName"), "kept");
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmptyAndIsReplaced) {
    auto& defaults = UserDefaults::standard();
    ASSERT_TRUE(foundation::writeFileAtomically(defaults.path(), foundation::bytesOf("bplist00garbage")));
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.objectForKey("anything"), std::nullopt);
    defaults.setBool("is_first_login", true);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::resetForTesting();
    EXPECT_TRUE(defaults.boolForKey("is_first_login"));
}
