// The news read state: read ids per column and the "ktnews.data" file.
#include <gtest/gtest.h>

#include "news/KTNewsCenter.h"

#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "shell/kpBaseController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Adds the ids in the order given, so the last one listed counts as the newest read.
std::shared_ptr<KTMainTitle> column(std::string name, std::int32_t unread, std::vector<std::string> reads) {
    auto c = std::make_shared<KTMainTitle>();
    c->setText(std::move(name));
    c->setUnread(unread);
    for (auto& id : reads)
        c->addRead(id);
    return c;
}

// A missing file gives empty bytes, the same as a file of no length, because the stream then has
// nothing to iterate over.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folder first, since opening an output stream does not create folders. The
// stream closes on return, so the bytes are on disk before a test reopens the store.
void writeFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Appends four bytes, lowest first: 2 becomes 02 00 00 00. Negative numbers are passed as their
// unsigned equivalent, so -3 becomes FD FF FF FF.
void le(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
// The length written is in bytes, not characters: "要闻" is two characters but six bytes of UTF-8,
// so its prefix is 06 00 00 00.
void text(Bytes& out, const std::string& s) {
    le(out, std::uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Both the shared store and its file outlive a single test, so the fixture clears the two of them
// before and after each one.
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
        // Drops the store in memory so that the next access has to load from disk. Use the
        // reference returned here afterwards, not one taken before the call.
        KTNewsCenter::uninitNewsCenter();
        return KTNewsCenter::sharedNewsCenter();
    }
};

TEST(MainTitleTest, KeepsTheSixteenNewestReadIdsOnceEach) {
    KTMainTitle c;
    for (int i = 1; i <= 16; ++i)
        c.addRead("n" + std::to_string(i));
    // The list is already full here. Adding an id it holds must neither push out n1 nor move n5 to
    // the newest end, so n5 stays at index 4.
    c.addRead("n5");
    EXPECT_EQ(c.readsID().size(), 16u);
    EXPECT_EQ(c.readsID().front(), "n1");
    EXPECT_EQ(c.readsID()[4], "n5");
    // A seventeenth distinct id drops the oldest, n1, which leaves n2 to n17.
    c.addRead("n17");
    ASSERT_EQ(c.readsID().size(), 16u);
    EXPECT_EQ(c.readsID().front(), "n2");
    EXPECT_EQ(c.readsID().back(), "n17");
    EXPECT_FALSE(c.isRead("n1"));
    c.removeRead("n9");
    // Removing an id that is not in the list changes nothing, so only n9 is gone and 15 ids
    // remain.
    c.removeRead("absent");
    EXPECT_FALSE(c.isRead("n9"));
    EXPECT_EQ(c.readsID().size(), 15u);
}

// The file's layout, byte for byte, from an independent writer of it.
TEST_F(NewsCenterTest, GoldenFileOfOneColumn) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"a1", "b2"})});
    center.saveNewsCenter();
    // In order: column count 1, name length 6 and its six bytes, unread count 0, read id count 2,
    // then each id with its own length of 2. That makes 34 bytes with no padding or header.
    const Bytes expected = {0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0xE8, 0xA6, 0x81, 0xE9, 0x97,
                            0xBB, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                            'a',  '1',  0x02, 0x00, 0x00, 0x00, 'b',  '2'};
    EXPECT_EQ(readFile(KTNewsCenter::filePath()), expected);
}

TEST_F(NewsCenterTest, SavedColumnsComeBackInAFreshStore) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    EXPECT_FALSE(center.bFile());
    EXPECT_FALSE(center.oldMainTitle());
    // The second column has no read ids, so the round trip also covers a record whose id count is
    // zero.
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 3, {"1001", "1002"}), column("公司动态", 0, {})});
    center.saveNewsCenter();

    auto& again = reopened();
    EXPECT_TRUE(again.bFile());
    ASSERT_TRUE(again.oldMainTitle());
    ASSERT_EQ(again.oldMainTitle()->size(), 2u);
    EXPECT_EQ((*again.oldMainTitle())[0]->readsID(), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(again.loadUnReadsCount("要闻"), 3);
    // A name that was not saved counts as zero unread.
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
    // While a list is held, another is ignored whole, not merged, even though it has more columns.
    // Passing nullopt below is what clears the held list.
    center.setMainTitle(KTNewsCenter::Columns{column("其他", 0, {}), column("更多", 0, {})});
    ASSERT_TRUE(center.mainTitle());
    ASSERT_EQ(center.mainTitle()->size(), 1u);
    EXPECT_EQ((*center.mainTitle())[0]->text(), "要闻");
    center.setMainTitle(std::nullopt);
    EXPECT_FALSE(center.mainTitle());
}

TEST_F(NewsCenterTest, NothingToSaveWritesNothing) {
    // The first save has no column list at all, the second has an empty one. Neither may create
    // the file.
    KTNewsCenter::sharedNewsCenter().saveNewsCenter();
    KTNewsCenter::sharedNewsCenter().setMainTitle(KTNewsCenter::Columns{});
    KTNewsCenter::sharedNewsCenter().saveNewsCenter();
    EXPECT_FALSE(std::filesystem::exists(KTNewsCenter::filePath()));
}

TEST_F(NewsCenterTest, GoingToTheBackgroundSaves) {
    auto& center = KTNewsCenter::sharedNewsCenter();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"1001"})});
    // The test does not call saveNewsCenter() itself, so the saved file can only come from the
    // store reacting to this notification.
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
    // One complete record under a count of 2. It serves as the start of the next case and,
    // unchanged, as the case with a record missing.
    Bytes good;
    le(good, 2);
    text(good, "要闻");
    le(good, 0);
    le(good, 1);
    text(good, "a1");

    // The second column promises three ids and holds one. The first column is intact, yet it must
    // be dropped too.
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

    // The length is the largest positive signed 32-bit value, with a single byte after it.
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
    // Each of these files holds at least the four bytes of the count, so bFile() is true though no
    // columns are kept. In the last case the count is whole and the name's length is what stops
    // after two bytes.
    for (const auto& c : damaged) {
        writeFile(KTNewsCenter::filePath(), c.bytes);
        auto& center = reopened();
        EXPECT_TRUE(center.bFile()) << c.name;
        EXPECT_FALSE(center.oldMainTitle()) << c.name;
    }

    // Here the optional holds an empty list, which callers can tell from the missing list of a
    // damaged file.
    writeFile(KTNewsCenter::filePath(), Bytes{0, 0, 0, 0});
    ASSERT_TRUE(reopened().oldMainTitle());
    EXPECT_TRUE(reopened().oldMainTitle()->empty());
    EXPECT_TRUE(KTNewsCenter::sharedNewsCenter().bFile());

    writeFile(KTNewsCenter::filePath(), Bytes{1, 0});
    EXPECT_FALSE(reopened().bFile());
    EXPECT_FALSE(KTNewsCenter::sharedNewsCenter().oldMainTitle());
}

// A file past the cap is not read at all, even when it starts as a good one
// (a damaged or planted file must not cost its size in memory and time);
// the next save replaces it.
TEST_F(NewsCenterTest, AFileLargerThanTheCapIsNotRead) {
    Bytes padded;
    le(padded, 1);
    text(padded, "要闻");
    le(padded, 0);
    le(padded, 1);
    text(padded, "a1");
    writeFile(KTNewsCenter::filePath(), padded);
    // Shows that the content loads at its normal size, so the refusal below can only come from the
    // file's length.
    EXPECT_TRUE(reopened().oldMainTitle());
    // One byte past the cap, the smallest size that must be refused.
    std::filesystem::resize_file(KTNewsCenter::filePath(), KTNewsCenter::kMaxFileBytes + 1);

    auto& center = reopened();
    EXPECT_FALSE(center.bFile());
    EXPECT_FALSE(center.oldMainTitle());
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"b2"})});
    center.saveNewsCenter();
    // The new file takes 28 bytes: 4 for the count, 10 for the name, 4 for unread, 4 for the id
    // count and 6 for "b2". Nothing of the padded file may remain.
    EXPECT_LT(std::filesystem::file_size(KTNewsCenter::filePath()), 100u);
    ASSERT_TRUE(reopened().oldMainTitle());
}

// The columns' names and read ids are the server's texts, of any length:
// the file is never written larger than its reader takes. A column that
// would pass it is left out (its read state not kept), and every other
// column's comes back.
TEST_F(NewsCenterTest, AColumnThatWouldPassTheCapIsLeftOutAndTheOthersComeBack) {
    // As long as the whole cap by itself, so any record holding it is too large once its length
    // fields are added.
    const std::string huge(KTNewsCenter::kMaxFileBytes, 'x');
    auto& center = KTNewsCenter::sharedNewsCenter();
    // The oversized text is a name in the second column and a read id in the fourth, with good
    // columns before and between them.
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 3, {"1001"}), column(huge, 1, {"9"}),
                                              column("公司动态", 2, {"2001"}), column("市场评论", 0, {huge})});
    center.saveNewsCenter();
    EXPECT_LE(std::filesystem::file_size(KTNewsCenter::filePath()), KTNewsCenter::kMaxFileBytes);

    auto& again = reopened();
    ASSERT_TRUE(again.oldMainTitle());
    ASSERT_EQ(again.oldMainTitle()->size(), 2u);
    EXPECT_EQ(again.loadUnReadsCount("要闻"), 3);
    EXPECT_EQ(again.loadUnReadsCount("公司动态"), 2);
    // The kept columns close up in order: 公司动态 was third when set and is second when read back.
    EXPECT_TRUE((*again.oldMainTitle())[1]->isRead("2001"));
}

// The read state is the user's own: saved 0600 (also over an older file of
// wider rights), with no temporary file left beside it.
TEST_F(NewsCenterTest, TheFileIsPrivateAndReplacedWhole) {
    namespace fs = std::filesystem;
    writeFile(KTNewsCenter::filePath(), Bytes{0, 0, 0, 0});
    // Sets the wider rights explicitly, so the starting state does not depend on the umask of the
    // test run.
    fs::permissions(KTNewsCenter::filePath(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
    auto& center = reopened();
    center.setMainTitle(KTNewsCenter::Columns{column("要闻", 0, {"1"})});
    center.saveNewsCenter();
    EXPECT_EQ(fs::status(KTNewsCenter::filePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(KTNewsCenter::filePath()).parent_path()))
        names.push_back(entry.path().filename().string());
    // The first count wants the exact name once. The second also matches longer names containing
    // it, such as one with a suffix, so a leftover of that kind would raise it to 2.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ktnews.data"), 1);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.find("ktnews.data") != std::string::npos; }),
              1);
}

} // namespace
