/*
 * Checks how a server list's text is split into name and address pairs, and how a list saved to
 * disk is read back. An entry is written as name:address:port and commas part the entries; the
 * parser joins the last two fields into one host. The first group of tests works on text alone.
 * The file tests go through one path under the app's documents, so their fixture clears that path
 * around each of them.
 */
#include "kit/ZELServerList.h"

#include "foundation/AppHome.h"
#include "kit/ZELLocalCrypt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string listFile() {
    return foundation::AppHome::documentsFile(ZELServerListFileName);
}

// Puts bytes in the list's place without sealing them, which lets a test store contents that
// saving a list would not produce.
void writeRaw(const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(listFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file is removed before a test as well as after it: one left by a run that broke off would
// otherwise be found by the test that expects none. Removing a file that isn't there is no error.
class ZELServerListFile : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(listFile()); }
    void TearDown() override { std::filesystem::remove(listFile()); }
};

} // namespace

TEST(ZELServerList, ParsesEntriesInOrderAndSkipsMalformedOnes) {
    struct Case {
        std::string text;
        std::vector<ZELServerPair> pairs;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"北京联通:10.1.2.3:8002", {{"北京联通", "10.1.2.3:8002"}}},
        {"a:1.1.1.1:1,b:2.2.2.2:2", {{"a", "1.1.1.1:1"}, {"b", "2.2.2.2:2"}}},
        // Not three fields, or no address: left out, the rest still read.
        {"bad,a:1.1.1.1:1,x:y,c:3.3.3.3:3:9,d::4", {{"a", "1.1.1.1:1"}}},
        {",,a:1.1.1.1:1,", {{"a", "1.1.1.1:1"}}},
    };
    for (const auto& c : cases) {
        const ZELServerDic dic = ZELMakeServerDicFromString(c.text);
        // Automatic choice is on even when the text gives no entry at all.
        EXPECT_TRUE(dic.autoSelectServer) << c.text;
        EXPECT_EQ(dic.serverList, c.pairs) << c.text;
    }
}

// A damaged or hostile list cannot make the client probe thousands of
// servers (one thread each): the list keeps its first 64, and a list file
// larger than any list is not read.
TEST(ZELServerList, ListsAreBounded) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "s" + std::to_string(i) + ":10.0.0.1:" + std::to_string(1000 + i % 60000) + ",";
    const ZELServerDic dic = ZELMakeServerDicFromString(text);
    ASSERT_EQ(dic.serverList.size(), ZELMaxServerListEntries);
    // Names count from s0, so a last name of s63 shows that the first 64 entries were kept and not
    // the last ones.
    EXPECT_EQ(dic.serverList.back().name, "s63");
}

TEST(ZELServerList, BuiltInListHasSixSitesOnPort8002) {
    const ZELServerDic dic = ZELMakeServerDicFromString(ZELBuiltInServerListText());
    // A fatal check, because the loop below indexes the list by the six expected names.
    ASSERT_EQ(dic.serverList.size(), 6u);
    const std::vector<std::string> names = {"北京联通", "北京移动", "北京电信",
                                            "杭州联通", "杭州移动", "杭州电信"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(dic.serverList[i].name, names[i]);
        EXPECT_TRUE(dic.serverList[i].host.ends_with(":8002")) << dic.serverList[i].host;
    }
}

TEST_F(ZELServerListFile, SavedListIsSealedAndReadsBack) {
    const std::string text = "甲:10.0.0.1:8002,乙:10.0.0.2:9000";
    ASSERT_TRUE(ZELSaveServerListFile(text));
    std::ifstream in(listFile(), std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(raw.find("10.0.0.1"), std::string::npos) << "the file must not hold the list in the clear";

    auto dic = ZELLoadServerListFile();
    ASSERT_TRUE(dic);
    EXPECT_EQ(dic->serverList,
              (std::vector<ZELServerPair>{{"甲", "10.0.0.1:8002"}, {"乙", "10.0.0.2:9000"}}));
    // No temporary file may stay beside the list once it is saved.
    EXPECT_FALSE(std::filesystem::exists(listFile() + ".tmp"));
}

TEST_F(ZELServerListFile, OversizedFileIsNotRead) {
    std::string text = "甲:10.0.0.1:8002,";
    // Ends with the first text longer than the limit. Saving it still succeeds; the size is
    // refused on loading.
    while (text.size() <= ZELMaxServerListFileBytes)
        text += "乙:10.0.0.2:9000,";
    ASSERT_TRUE(ZELSaveServerListFile(text));
    EXPECT_FALSE(ZELLoadServerListFile());
    // A short list saved over the long one loads again, so the refusal hangs on the file's size
    // and leaves nothing behind.
    ASSERT_TRUE(ZELSaveServerListFile("甲:10.0.0.1:8002"));
    EXPECT_TRUE(ZELLoadServerListFile());
}

TEST_F(ZELServerListFile, UnreadableFilesGiveNoList) {
    EXPECT_FALSE(ZELLoadServerListFile()) << "missing";
    writeRaw({});
    EXPECT_FALSE(ZELLoadServerListFile()) << "empty";
    writeRaw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_FALSE(ZELLoadServerListFile()) << "not sealed with the device key";
    // Sealed properly, so that opening succeeds and the refusal comes from the parsed text: "junk"
    // has one field and gives no entry.
    auto sealed = ZELEncryptLocalData(std::vector<std::uint8_t>{'j', 'u', 'n', 'k'});
    ASSERT_TRUE(sealed);
    writeRaw(*sealed);
    EXPECT_FALSE(ZELLoadServerListFile()) << "opens, but holds no usable entry";
}
