/*
 * Tests the settings store through its one process-wide instance and a real file under a temporary
 * home folder. Values are set in memory, written by synchronize or by a turn of the main run loop,
 * and then dropped by resetForTesting, so what is read after a reset came from the file. The
 * file's path follows the root of AppHome, which must therefore be changed before the reset. The
 * later tests put oversized, corrupt, unopenable or partly unwritable files in that place and
 * check that loading and saving go on around them.
 */
#include "foundation/UserDefaults.h"
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"

#include "support/TestHome.h"
#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using foundation::UserDefaults;
using foundation::Value;

namespace {
// A fresh home folder, and the standard store read from it.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root is taken before it is replaced, and the reset comes last because it is what
        // reads the file: reset first, and the store would hold the settings of the previous home.
        savedRoot_ = foundation::AppHome::root();
        foundation::AppHome::setRoot(folder_.string());
        UserDefaults::resetForTesting();
    }
    void TearDown() override {
        // The store outlives the test, so the switch is turned back here instead of relying on a
        // reset to clear it for the next test.
        UserDefaults::standard().setUnavailable(false);
        // Same order as in SetUp: with the root back first, the reset leaves the store on the
        // process's own home and not on this test's folder.
        foundation::AppHome::setRoot(savedRoot_);
        UserDefaults::resetForTesting();
    }
    testsupport::TemporaryFolder folder_;
    std::string savedRoot_;
};
} // namespace

TEST_F(UserDefaultsTest, TypedValuesSurviveARestart) {
    auto& defaults = UserDefaults::standard();
    // Shows that the fresh home really is empty, so the later reads cannot pass on a value left by
    // another test.
    EXPECT_EQ(defaults.stringForKey("userName"), std::nullopt);
    defaults.setString("userName", "张三");
    defaults.setBool("DisclaimerShowSign", true);
    defaults.setInteger("refresh_frequency", 5);
    defaults.setDouble("limit", 2.5);
    defaults.setData("zel_utid", foundation::Bytes{1, 2, 3});
    defaults.setObject("zxg_countNewE", Value::array({"000001", "399001"}));
    defaults.setObject("ZELDefaultServer", Value::dictionary({{"ip", "10.0.0.1"}, {"port", 8001}}));
    ASSERT_TRUE(defaults.synchronize());

    // The reference taken above stays good: a reset empties and reloads the same object and does
    // not make a new one.
    UserDefaults::resetForTesting(); // as a restart would
    EXPECT_EQ(defaults.stringForKey("userName"), "张三");
    EXPECT_TRUE(defaults.boolForKey("DisclaimerShowSign"));
    EXPECT_EQ(defaults.integerForKey("refresh_frequency"), 5);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("limit"), 2.5);
    EXPECT_EQ(defaults.dataForKey("zel_utid"), (foundation::Bytes{1, 2, 3}));
    EXPECT_EQ(defaults.arrayForKey("zxg_countNewE")->size(), 2u);
    // Wrapped in a Value again so that [] can be used for the lookup; a lost entry then gives a
    // null Value and a failed comparison.
    EXPECT_EQ(Value(*defaults.dictionaryForKey("ZELDefaultServer"))["port"].integerValue(), 8001);
    EXPECT_TRUE(std::filesystem::exists(defaults.path()));
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: 0 means the path lies under the temporary folder, and anything else gives npos.
    EXPECT_EQ(defaults.path().rfind(folder_.string(), 0), 0u);
}

// Nothing calls synchronize here. A setter leaves its write to the main run loop, and a single
// poll has to be enough to carry it out.
TEST_F(UserDefaultsTest, ChangesReachTheFileOnTheNextLoopTurn) {
    auto& defaults = UserDefaults::standard();
    defaults.setInteger("limit", 3);
    foundation::RunLoop::main().poll();
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.integerForKey("limit"), 3);

    // A removal must schedule a write just as a set does, or the reset would bring the old 3 back
    // from the file.
    defaults.removeObjectForKey("limit");
    foundation::RunLoop::main().poll();
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.objectForKey("limit"), std::nullopt);
}

TEST_F(UserDefaultsTest, ReadsConvertAsThePlatformDoes) {
    auto& defaults = UserDefaults::standard();
    // A text read as an integer gives its leading digits and stops at the first other character,
    // so "12abc" reads as 12.
    defaults.setString("refreshinterfal", "12abc");
    defaults.setString("flow_wifi", "YES");
    defaults.setInteger("hasSaveList", 7);
    EXPECT_EQ(defaults.integerForKey("refreshinterfal"), 12);
    EXPECT_TRUE(defaults.boolForKey("flow_wifi"));
    EXPECT_EQ(defaults.stringForKey("hasSaveList"), "7");
    EXPECT_EQ(defaults.dataForKey("flow_wifi"), std::nullopt); // wrong type gives nothing
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
    EXPECT_FALSE(defaults.boolForKey("absent"));

    // A registered default answers only while the key has no value of its own: ind_type reads 2
    // here, and 4 once it has been set.
    defaults.registerDefaults({{"ind_type", 2}});
    EXPECT_EQ(defaults.integerForKey("ind_type"), 2);
    defaults.setInteger("ind_type", 4);
    EXPECT_EQ(defaults.integerForKey("ind_type"), 4);
}

TEST_F(UserDefaultsTest, AValueThatCannotBeStoredIsRefusedAndOthersStillSave) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("good", "kept");
    // A property list has no form for a null inside an array. The value is refused in the setter,
    // so the key is absent at once and the save below has nothing to fail on.
    defaults.setObject("bad", Value::array({Value()}));
    EXPECT_EQ(defaults.objectForKey("bad"), std::nullopt);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.stringForKey("good"), "kept");
}

// Settings that take a server's texts whole never make a file the next
// start would read as none: a value larger than a setting may be is
// refused, so that two of megabytes leave every other setting in the file;
// and one in a file an earlier version wrote is dropped as it is read, the
// other settings kept and written back without it.
TEST_F(UserDefaultsTest, AValueLargerThanASettingMayBeNeverCostsTheOthers) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("userName", "张三");
    // 9u << 20 is 9,437,184 bytes. The setter itself refuses it, as the lookup before the first
    // save shows.
    defaults.setString("config_id", std::string(9u << 20, 'v'));
    defaults.setString("config_version", std::string(9u << 20, 'w'));
    EXPECT_EQ(defaults.objectForKey("config_id"), std::nullopt);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.stringForKey("userName"), "张三");

    const std::string large(2u << 20, 'v');
    // Written directly to the file, past the setter that would refuse it, to stand for a file that
    // already holds a value of 2,097,152 bytes.
    ASSERT_TRUE(foundation::writePropertyList(
        defaults.path(), Value::dictionary({{"userName", "张三"}, {"config_id", large}, {"limit", 500}}),
        foundation::PlistFormat::Binary));
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.stringForKey("config_id"), std::nullopt);
    EXPECT_EQ(defaults.stringForKey("userName"), "张三");
    // A change gives the store something to save. The file must then be rewritten without the
    // large value, so its size falls from over 2 MiB to under 65,536 bytes.
    defaults.setBool("is_first_login", true);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_LT(std::filesystem::file_size(defaults.path()), std::size_t(64u << 10));
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.integerForKey("limit"), 500);
    EXPECT_TRUE(defaults.boolForKey("is_first_login"));
}

TEST_F(UserDefaultsTest, UnavailableStoreGivesNothingAndDropsWrites) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("userName", "kept");
    defaults.setUnavailable(true);
    EXPECT_EQ(defaults.stringForKey("userName"), std::nullopt);
    EXPECT_EQ(defaults.integerForKey("userName"), 0);
    // A write in this state is dropped and not queued: once the store is available again, the
    // value set before the switch is read, still held in memory.
    defaults.setString("userName", "dropped");
    EXPECT_FALSE(defaults.synchronize());
    defaults.setUnavailable(false);
    EXPECT_EQ(defaults.stringForKey("userName"), "kept");
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmptyAndIsReplaced) {
    auto& defaults = UserDefaults::standard();
    // The first eight bytes are the signature of a binary property list, so the file passes for
    // one by its start and fails only in what follows.
    ASSERT_TRUE(foundation::writeFileAtomically(defaults.path(), foundation::bytesOf("bplist00garbage")));
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.objectForKey("anything"), std::nullopt);
    defaults.setBool("is_first_login", true);
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::resetForTesting();
    EXPECT_TRUE(defaults.boolForKey("is_first_login"));
}

// The settings file intact but out of reach (mode 000): the run starts from
// the defaults and keeps what it sets in memory, but never writes over the
// file, so that registration, watch list and accounts are there again once
// it can be read.
TEST_F(UserDefaultsTest, ASettingsFileThatCannotBeOpenedIsNotReplaced) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("userName", "sealed 13800001111");
    defaults.setInteger("zxg_countNewE", 3);
    defaults.setString("cy_account_ptjy", "10018888");
    ASSERT_TRUE(defaults.synchronize());
    // The whole file is kept as bytes, so that the comparison further down notices any rewrite,
    // even one that would store equal settings.
    const auto stored = foundation::readFile(defaults.path());
    ASSERT_TRUE(stored);
    {
        // The inner block limits how long the file is out of reach; the checks after it open the
        // file again.
        testsupport::UnopenableFile unopenable(defaults.path());
        // Some processes, such as those run as root, open files whatever their mode. The condition
        // under test cannot be made there, so the test is skipped.
        if (!unopenable.holds()) GTEST_SKIP() << "this process opens files of mode 000";
        // The level is set to Warn for the reset, whatever it was before, so that the warning is
        // sure to be printed, and is put back afterwards.
        const foundation::LogLevel level = foundation::logLevel();
        foundation::setLogLevel(foundation::LogLevel::Warn);
        ::testing::internal::CaptureStderr();
        UserDefaults::resetForTesting(); // a launch
        // Splitting a text on a phrase gives one piece more than the phrase occurs, so the two
        // pieces expected below mean exactly one warning.
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        foundation::setLogLevel(level);
        // Said once.
        EXPECT_EQ(foundation::text::split(warnings, "cannot be opened").size(), 2u) << warnings;
        EXPECT_EQ(defaults.stringForKey("userName"), std::nullopt);
        EXPECT_FALSE(defaults.boolForKey("DisclaimerShowSign"));
        defaults.setBool("DisclaimerShowSign", true);
        defaults.setString("userName", "sealed 13900002222");
        EXPECT_TRUE(defaults.boolForKey("DisclaimerShowSign"));
        // Gives the write scheduled by the setters its chance to run, so that both ways to the
        // file, the loop and synchronize, have been tried before the bytes are compared.
        foundation::RunLoop::main().poll();
        EXPECT_FALSE(defaults.synchronize());
    }
    EXPECT_EQ(foundation::readFile(defaults.path()), stored);
    UserDefaults::resetForTesting();
    EXPECT_EQ(defaults.stringForKey("userName"), "sealed 13800001111");
    EXPECT_EQ(defaults.integerForKey("zxg_countNewE"), 3);
    EXPECT_EQ(defaults.stringForKey("cy_account_ptjy"), "10018888");
    // This was set only in memory while the file was out of reach, so it is gone after the reset.
    EXPECT_FALSE(defaults.boolForKey("DisclaimerShowSign"));
    // In reach again, saving works as before.
    defaults.setBool("DisclaimerShowSign", true);
    EXPECT_TRUE(defaults.synchronize());
}

// A damaged file that still reads but holds an entry the writer refuses (a
// key of control bytes and broken UTF-8, found by fuzzing): that entry alone
// is dropped, so that saving keeps working and the other settings stay.
TEST_F(UserDefaultsTest, AnEntryThatCannotBeWrittenBackIsDroppedAndSavingGoesOn) {
    auto& defaults = UserDefaults::standard();
    static const char damaged[] =
        "\x3c\x3f\x78\x6d\x6c\x20\x76\x65\x72\x73\x69\x6f\x6e\x3d\x22\x31\x2e\x30\x22\x20\x65\x6e\x63\x6f"
        "\x64\x69\x6e\x67\x3d\x22\x55\x54\x46\x2d\x38\x22\x3f\x3e\x0a\x3c\x21\x44\x4f\x43\x54\x59\x50\x45"
        "\x20\x70\x6c\x69\x73\x74\x20\x50\x55\x42\x4c\x49\x43\x20\x22\x2d\x2f\x2f\x41\x70\x70\x6c\x65\x2f"
        "\x2f\x44\x54\x44\x20\x50\x4c\x49\x53\x54\x20\x31\x2e\x30\x2f\x2f\x45\x4e\x22\x20\x22\x68\x74\x74"
        "\x70\x3a\x2f\x2f\x77\x77\x77\x2e\x61\x70\x70\x6c\x65\x2e\x63\x6f\x6d\x2f\x44\x54\x44\x73\x2f\x50"
        "\x72\x6f\x70\x65\x72\x74\x79\x4c\x69\x73\x74\x2d\x31\x2e\x30\x2e\x64\x74\x64\x22\x3e\x0a\x3c\x70"
        "\x6c\x69\x73\x74\x20\x76\x65\x72\x73\x69\x6f\x6e\x3d\x22\x31\x2e\x30\x22\x3e\x0a\x3c\x64\x69\x63"
        "\x74\x3e\x0a\x09\x3c\x6b\x65\x79\x3e\x5a\x45\x4c\x55\x73\x65\x41\x75\x74\x6f\x53\x62\x70\x6c\x69"
        "\x73\x74\x30\x30\xd7\x01\x03\x05\x09\x0b\x0d\x0f\x02\x04\x06\x0b\x0c\x0e\x10\x5f\x10\x15\x5a\x45"
        "\x4c\x55\x73\x65\x74\x41\x6f\x75\x53\x65\x6c\x65\x63\x74\x53\x65\x76\x65\x53\x5f\x10\x11\x72\x65"
        "\x66\x72\x65\x73\x68\x5f\x66\x72\x65\x71\x75\x65\x6e\x63\x79\x10\x05\x58\x75\x53\x65\x72\x4e\x61"
        "\x6d\x75\x73\x65\x72\x65\x62\x5f\x20\x4e\x09\x5d\x7a\x78\x67\x5f\x63\x6f\x75\x6e\x74\x4e\x65\x77"
        "\x45\x10\x02\x5d\x7a\x78\x67\x5f\x64\x61\x74\x61\x4e\x65\x77\x45\x30\x43\x01\x02\x03\x08\x17\x2f"
        "\x30\x3a\x40\x45\x48\x4d\x51\x65\x67\x70\x75\x83\x85\x93\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00"
        "\x00\x00\x00\x00\x00\x11\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x97\x65\x79"
        "\x3e\x75\x73\x65\x72\x4e\x61\x6d\x65\x3c\x2f\x6b\x65\x79\x3e\x0a\x09\x3c\x73\x74\x72\x69\x6e\x67"
        "\x3e\xe5\xbc\x07\x00\xb8\x89\x3c\x2f\x73\x74\x72\x69\x6e\x67\x3e\x0a\x09\x3c\x6b\x65\x79\x3e\x7a"
        "\x78\x67\x5f\x63\x6f\x75\x6e\x74\x4e\x65\x77\x45\x3c\x2f\x6b\x65\x79\x3e\x0a\x09\x3c\x69\x6e\x74"
        "\x65\x67\x65\x72\x3e\x30\x3c\x2f\x69\x6e\x74\x65\x67\x65\x72\x3e\x0a\x09\x3c\x6b\x65\x79\x3e\x7a"
        "\x78\x67\x5f\x64\x61\x74\x61\x4e\x65\x77\x45\x30\x3c\x2f\x6b\x65\x79\x3e\x0a\x09\x3c\x64\x61\x74"
        "\x61\x3e\x0a\x09\x41\x51\x49\x44\x0a\x09\x3c\x2f\x64\x61\x74\x61\x3e\x0a\x3c\x2f\x64\x69\x63\x74"
        "\x3e\x0a\x3c\x2f\x70\x6c\x69\x73\x74\x3e";
    // The length is given because the data contains zero bytes, at which a string built from the
    // pointer alone would end. The 1 taken off is the terminator the compiler adds to the literal.
    const std::string file(damaged, sizeof damaged - 1);
    ASSERT_TRUE(foundation::writeFileAtomically(defaults.path(), foundation::bytesOf(file)));
    UserDefaults::resetForTesting();
    // A missing key reads as 0 too, so this line alone would not show that the file was read; the
    // data entry checked next does.
    EXPECT_EQ(defaults.integerForKey("zxg_countNewE"), 0);
    EXPECT_TRUE(defaults.dataForKey("zxg_dataNewE0"));
    defaults.setBool("is_first_login", true);
    // This is the real check: had the refused entry been kept in memory, the whole save would fail
    // with it.
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults::resetForTesting();
    EXPECT_TRUE(defaults.boolForKey("is_first_login"));
    EXPECT_TRUE(defaults.dataForKey("zxg_dataNewE0"));
}
