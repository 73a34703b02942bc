// The news read state: read ids per column and the "ktnews.data" file.
#include <gtest/gtest.h>

#include "news/KTNewsCenter.h"

#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "shell/kpBaseController.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<KTMainTitle> column(std::string name, std::int32_t unread, std::vector<std::string> reads) {
    auto c = std::make_shared<KTMainTitle>();
    c->setText(std::move(name));
    c->setUnread(unread);
    for (auto& id : reads)
        c->addRead(id);
    return c;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void le(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void text(Bytes& out, const std::string& s) {
    le(out, std::uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

class NewsCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        KTNewsCenter::uninitNewsCenter();
        std::filesystem::remove(KTNewsCenter::filePath());
    }
    void TearDown() override {
        KTNewsCenter::uninitNewsCenter();
        std::filesystem::remove(KTNewsCenter::filePath());
    }
    // The store as a fresh process sees the file.
    KTNewsCenter& reopened() {
        KTNewsCenter::uninitNewsCenter();
        return KTNewsCenter::sharedNewsCenter();
    }
};

TEST(MainTitleTest, KeepsTheSixteenNewestReadIdsOnceEach) {
    KTMainTitle c;
    for (int i = 1; i <= 16; ++i)
        c.addRead("n" + std::to_string(i));
    c.addRead("n5");
    EXPECT_EQ(c.readsID().size(), 16u);
    EXPECT_EQ(c.readsID().front(), "n1");
    EXPECT_EQ(c.readsID()[4], "n5");
    c.addRead("n17");
    ASSERT_EQ(c.readsID().size(), 16u);
    EXPECT_EQ(c.readsID().front(), "n2");
    EXPECT_EQ(c.readsID().back(), "n17");
    EXPECT_FALSE(c.isRead("n1"));
    c.removeRead("n9");
    c.removeRead("absent");
    EXPECT_FALSE(c.isRead("n9"));
    EXPECT_EQ(c.readsID().size(), 15u);
}

// The file's layout, byte for byte, from an independent writer of it.
TEST_F(NewsCenterTest, GoldenFileOfOneColumn) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"a1", "b2"})});
    center.saveNewsCenter();
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0xE8, 0xA6, 0x81, 0xE9, 0x97,
                            0xBB, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                            'a',  '1',  0x02, 0x00, 0x00, 0x00, 'b',  '2'};
    EXPECT_EQ(readFile(KTNewsCenter::filePath()), expected);
}

TEST_F(NewsCenterTest, SavedColumnsComeBackInAFreshStore) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    EXPECT_FALSE(center.bFile());
    EXPECT_FALSE(center.oldMainTitle());
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 3, {"1001", "1002"}), column("公司动态", 0, {})});
    center.saveNewsCenter();

    auto& again = reopened();
    EXPECT_TRUE(again.bFile());
    ASSERT_TRUE(again.oldMainTitle());
    ASSERT_EQ(again.oldMainTitle()->size(), 2u);
    EXPECT_EQ((*again.oldMainTitle())[0]->readsID(), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(again.loadUnReadsCount("要闻"), 3);
    EXPECT_EQ(again.loadUnReadsCount("市场评论"), 0);
    // A live column takes the saved read ids of its name, and shares them.
    KTMainTitle live;
    live.setText("要闻");
    live.loadRead();
    EXPECT_TRUE(live.isRead("1002"));
    live.addRead("1003");
    EXPECT_TRUE((*again.oldMainTitle())[0]->isRead("1003"));
}

TEST_F(NewsCenterTest, TheFirstColumnListStays) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {})});
    center.setMainTitle(KTNewsCenter::Columns{column("其他", 0, {}), column("更多", 0, {})});
    ASSERT_TRUE(center.mainTitle());
    ASSERT_EQ(center.mainTitle()->size(), 1u);
    EXPECT_EQ((*center.mainTitle())[0]->text(), "要闻");
    center.setMainTitle(std::nullopt);
    EXPECT_FALSE(center.mainTitle());
}

TEST_F(NewsCenterTest, NothingToSaveWritesNothing) {
    KTNewsCenter::sharedNewsCenter().saveNewsCenter();
    KTNewsCenter::sharedNewsCenter().setMainTitle(KTNewsCenter::Columns{});
    KTNewsCenter::sharedNewsCenter().saveNewsCenter();
    EXPECT_FALSE(std::filesystem::exists(KTNewsCenter::filePath()));
}

TEST_F(NewsCenterTest, GoingToTheBackgroundSaves) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"1001"})});
    foundation::NotificationCenter::defaultCenter().post(QuorvelApplicationDidEnterBackground);
    ASSERT_TRUE(reopened().oldMainTitle());
    EXPECT_TRUE((*KTNewsCenter::sharedNewsCenter().oldMainTitle())[0]->isRead("1001"));
}

TEST_F(NewsCenterTest, SavingMakesAMissingCachesFolder) {
    std::filesystem::remove_all(foundation::AppHome::cachesPath());
    auto& center = KTNewsCenter::sharedNewsCenter();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"7"})});
    center.saveNewsCenter();
    EXPECT_TRUE(std::filesystem::exists(KTNewsCenter::filePath()));
}

// Damaged files give no saved columns at all; a file of zero columns gives
// an empty list; one without even a count changes nothing.
TEST_F(NewsCenterTest, DamagedFilesGiveNoSavedColumns) {
    Bytes good;
    le(good, 2);
    text(good, "要闻");
    le(good, 0);
    le(good, 1);
    text(good, "a1");

    Bytes stopsInIds = good;
    text(stopsInIds, "公司");
    le(stopsInIds, 0);
    le(stopsInIds, 3);
    text(stopsInIds, "x");

    Bytes emptyName;
    le(emptyName, 1);
    le(emptyName, 0);

    Bytes fewerThanCounted = good; // all complete, one record short

    Bytes zeroLengthId;
    le(zeroLengthId, 1);
    text(zeroLengthId, "要闻");
    le(zeroLengthId, 0);
    le(zeroLengthId, 1);
    le(zeroLengthId, 0);

    Bytes hugeLength;
    le(hugeLength, 1);
    le(hugeLength, 0x7fffffff);
    hugeLength.push_back('x');

    Bytes negativeCount;
    le(negativeCount, std::uint32_t(-3));

    const struct {
        const char* name;
        Bytes bytes;
    } damaged[] = {{"second record stops in its ids", stopsInIds},
                   {"zero-length name", emptyName},
                   {"fewer records than counted", fewerThanCounted},
                   {"zero-length id", zeroLengthId},
                   {"length past the end", hugeLength},
                   {"negative count", negativeCount},
                   {"count cut short", Bytes{1, 0, 0, 0, 4, 0}}};
    for (const auto& c : damaged) {
        writeFile(KTNewsCenter::filePath(), c.bytes);
        auto& center = reopened();
        EXPECT_TRUE(center.bFile()) << c.name;
        EXPECT_FALSE(center.oldMainTitle()) << c.name;
    }

    writeFile(KTNewsCenter::filePath(), Bytes{0, 0, 0, 0});
    ASSERT_TRUE(reopened().oldMainTitle());
    EXPECT_TRUE(reopened().oldMainTitle()->empty());
    EXPECT_TRUE(KTNewsCenter::sharedNewsCenter().bFile());

    writeFile(KTNewsCenter::filePath(), Bytes{1, 0});
    EXPECT_FALSE(reopened().bFile());
    EXPECT_FALSE(KTNewsCenter::sharedNewsCenter().oldMainTitle());
}

} // namespace
