// The marks file within its bound: a file an earlier version wrote with a
// counter's words kept whole, a file too full for the next mark, and a
// write that failed while a day went by.
#include "trade/framework/TradeRequesterFixture.h"

#include "support/ReadOnlyFolder.h"

#include <set>

using tradetest::kInSession;
using tradetest::TradeResubmitTest;

namespace {

// The entries of the account's file as it is on the disk (read whatever its
// size); none when it does not open.
std::optional<foundation::Value::Array> entriesInFile(const std::string& path) {
    const auto sealed = foundation::readFile(path, 64u << 20);
    const auto plain = sealed ? ZELDecryptLocalData(*sealed) : std::nullopt;
    const auto list = plain ? foundation::propertyListFromBytes(*plain) : std::nullopt;
    if (!list || !(*list)["outcomes"].isArray()) return std::nullopt;
    return *(*list)["outcomes"].arrayPtr();
}

std::set<std::string> ordersInFile(const std::string& path) {
    std::set<std::string> orders;
    for (const auto& entry : entriesInFile(path).value_or(foundation::Value::Array{}))
        orders.insert(entry["order"].stringValue());
    return orders;
}

// The phone's clock runs on the run loop from the time given while it lives.
class PhoneClock {
public:
    explicit PhoneClock(double secondsSince1970) { foundation::WallClock::useRunLoop(secondsSince1970); }
    ~PhoneClock() { foundation::WallClock::useSystem(); }
    PhoneClock(const PhoneClock&) = delete;
    PhoneClock& operator=(const PhoneClock&) = delete;
};

} // namespace

// The previous version kept a refused buy's mark with the counter's words
// whole. After the update every other order of the account goes at once,
// also after a restart; the buy still asks, naming the words as this
// version keeps them; and the file, read whatever that version made of it,
// is written back within its bound. Rows: a short answer (the control), one
// that leaves that version's file just under the 1 MiB it read, and one of
// 3 MB (a file that version could write but no longer read).
TEST_F(TradeResubmitTest, AMarksFileAnEarlierVersionFilledWithACountersWordsStopsNoOtherOrder) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string answered = "上一笔提交已收到答复：";
    const std::size_t kFull = 0;
    const std::pair<const char*, std::size_t> rows[] = {
        {"2,000 bytes", 2'000}, {"the file just under 1 MiB", kFull}, {"3 MB", 3'000'000}};
    for (const auto& [name, length] : rows) {
        SCOPED_TRACE(name);
        TradeDataBase::sharedInstance().resetForTesting();
        restart();
        const std::string path = markFile(zhang);
        const std::string account = TradeDataBase::sharedInstance().outcomeAccount();
        logIn(zhang);
        lose(); // the buy of 600100, its mark as this version keeps it
        auto entries = entriesInFile(path);
        ASSERT_TRUE(entries && entries->size() == 1u);
        // The counter refused it, in words of Latin letters that the
        // earlier version kept whole.
        auto written = [&](std::size_t size) {
            auto entry = entries->front();
            entry["happened"] = std::string(size, 'x');
            entry["answered"] = true;
            return tradetest::writeMarksFile(account, {entry}).size();
        };
        std::size_t words = length;
        if (length == kFull) {
            const std::size_t first = 1'000'000;
            words = first + ((1u << 20) - written(first)) - 8;
        }
        const std::size_t fileSize = written(words);
        if (length == kFull) {
            ASSERT_LE(fileSize, std::size_t(1u << 20));
            ASSERT_GT(fileSize, std::size_t(1u << 20) - 64);
        }

        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "after the update" : "after a restart");
            restart();
            logIn(zhang);
            EXPECT_FALSE(asks("002111")) << "another order goes at once";
            modals.clear();
            ASSERT_TRUE(orders->order("600100"));
            const std::string question = modals.question();
            EXPECT_TRUE(question.starts_with(
                answered + TradeUnknownOutcomes::keptWords(std::string(words, 'x')) + "\n操作类别:买入委托"))
                << question.substr(0, 200);
            if (!question.empty()) modals.press("取消");
            modals.closeAll();
        }
        const auto sealed = foundation::readFile(path, 64u << 20);
        ASSERT_TRUE(sealed);
        EXPECT_LT(sealed->size(), std::size_t(16u << 10)) << "written back as this version keeps it";
    }
}

// A marks file as full as its bound lets it be, every text of every mark as
// long as a mark keeps it: the next mark is kept all the same (its submit
// goes), the words of the oldest marks cut further, and the file stays
// within its bound holding every mark with its order and time, the newest
// words whole. Only marks whose orders alone pass the bound stop the next
// one, saying so, the file left as it was.
TEST(TradeUnknownOutcomesTest, AFullMarksFileTakesTheNextMarkByCuttingTheOldestWords) {
    testsupport::PhoneWindow phone;
    TradeDataBase::sharedInstance().resetForTesting();
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string path = TradeUnknownOutcomes::pathFor(account);
    std::string words;
    while (words.size() < TradeUnknownOutcomes::kMaxWordsBytes)
        words += "可用资金不足 (insufficient funds) ";
    // Texts of each mark's own (a property list keeps a text once however
    // often it stands).
    auto order = [](std::size_t n) {
        return TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=" +
                                             std::to_string(600000 + n));
    };
    auto kept = [&](std::size_t n, const std::string& what) {
        return TradeUnknownOutcomes::keptWords(std::to_string(n) + what + words);
    };
    auto sentAt = [](std::size_t n) { return kInSession - 3600 + double(n); };
    auto entries = [&](std::size_t count) {
        foundation::Value::Array all;
        for (std::size_t n = 0; n < count; ++n)
            all.push_back(foundation::Value::dictionary({{"order", order(n)},
                                                         {"what", kept(n, "证券代码")},
                                                         {"checkIn", kept(n, "查询")},
                                                         {"sentAt", foundation::Value::date(sentAt(n))},
                                                         {"happened", kept(n, "答复")},
                                                         {"answered", true}}));
        return all;
    };
    auto sealedSize = [&](std::size_t count) {
        const auto plain = foundation::propertyListToBytes(
            foundation::Value::dictionary({{"account", account}, {"outcomes", entries(count)}}),
            foundation::PlistFormat::Binary);
        return plain ? ZELEncryptLocalData(*plain).value_or(foundation::Bytes{}).size() : 0;
    };
    const std::size_t ten = sealedSize(10), twenty = sealedSize(20);
    const std::size_t most = 10 + ((1u << 20) - ten) * 10 / (twenty - ten);
    ASSERT_LE(tradetest::writeMarksFile(account, entries(most)).size(), std::size_t(1u << 20));

    TradeUnknownOutcomes marks(account, path);
    ASSERT_FALSE(marks.isEarlierUnreadable());
    ASSERT_EQ(marks.size(), most);
    EXPECT_TRUE(marks.add({order(most),
                           {kept(most, "证券代码"), kept(most, "查询")},
                           foundation::Date(sentAt(most)),
                           kept(most, "答复"),
                           true}));
    const auto sealed = foundation::readFile(path, 64u << 20);
    ASSERT_TRUE(sealed);
    EXPECT_LE(sealed->size(), std::size_t(1u << 20));
    TradeUnknownOutcomes read(account, path);
    EXPECT_FALSE(read.isEarlierUnreadable());
    ASSERT_EQ(read.size(), most + 1);
    for (std::size_t n = 0; n <= most; ++n) {
        const auto* mark = read.find(order(n));
        ASSERT_NE(mark, nullptr) << n;
        EXPECT_EQ(mark->sentAt, foundation::Date(sentAt(n))) << n;
        EXPECT_TRUE(mark->answered);
    }
    const auto* oldest = read.find(order(0));
    EXPECT_LE(oldest->happened.size(), TradeUnknownOutcomes::kLeastWordsBytes);
    EXPECT_TRUE(kept(0, "答复").starts_with(oldest->happened.substr(0, oldest->happened.size() - 3)))
        << "its start, cut between characters";
    EXPECT_EQ(oldest->note.what.size() <= TradeUnknownOutcomes::kLeastWordsBytes, true);
    const auto* newest = read.find(order(most));
    EXPECT_EQ(newest->happened, kept(most, "答复"));
    EXPECT_EQ(newest->note.what, kept(most, "证券代码"));

    // Marks whose orders alone are larger than the file may be (written by
    // no version of ours, read all the same).
    foundation::Value::Array crowd;
    for (std::size_t n = 0; n < 30; ++n) {
        auto entry = tradetest::markEntry("2:500/6|stkcode=" + std::string(40'000, '7') + std::to_string(n),
                                          sentAt(n));
        crowd.push_back(std::move(entry));
    }
    const auto before = tradetest::writeMarksFile(account, std::move(crowd));
    ASSERT_GT(before.size(), std::size_t(1u << 20));
    TradeUnknownOutcomes crowded(account, path);
    ASSERT_FALSE(crowded.isEarlierUnreadable());
    ASSERT_EQ(crowded.size(), 30u);
    EXPECT_FALSE(crowded.add(
        {order(0), {"操作类别:买入委托", "委托查询"}, foundation::Date(sentAt(40)), "网络连接中断", false}));
    EXPECT_EQ(crowded.whyNotKept(), "提交记录过多");
    EXPECT_EQ(foundation::readFile(path, 64u << 20), before) << "left as it was";
    TradeDataBase::sharedInstance().resetForTesting();
}

// A mark added while the folder takes no file fails; as it was tried, the
// entry of a day gone by was forgotten. The file still holds that entry, so
// it counts as behind the marks, and once the folder takes files again the
// next chance to save writes it without the entry, today's kept.
TEST(TradeUnknownOutcomesTest, ADayGoneByThatAFailedMarkForgotLeavesTheFileAtTheNextSave) {
    testsupport::PhoneWindow phone;
    tradetest::ServerTime serverTime; // none told yet: the reading forgets nothing
    PhoneClock clock(kInSession);
    TradeDataBase::sharedInstance().resetForTesting();
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string path = TradeUnknownOutcomes::pathFor(account);
    auto order = [](const char* code) {
        return TradeUnknownOutcomes::orderOf(std::string("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=") + code);
    };
    auto dated = [](const std::string& name, double at) {
        auto entry = tradetest::markEntry(name, at);
        entry["serverLatestSentAt"] = foundation::Value::date(at);
        entry["datedWithHold"] = true;
        return entry;
    };
    tradetest::writeMarksFile(
        account, {dated(order("600100"), kInSession - 86'400), dated(order("002111"), kInSession - 60)});
    TradeUnknownOutcomes marks(account, path);
    ASSERT_EQ(marks.size(), 2u);
    tradetest::ServerTime::tell(kInSession);
    {
        testsupport::ReadOnlyFolder readOnly(TradeUnknownOutcomes::folderPath());
        if (!readOnly.holds()) GTEST_SKIP() << "the folder takes files whatever its mode";
        EXPECT_FALSE(marks.add({order("000001"),
                                {"操作类别:买入委托", "委托查询"},
                                foundation::Date::now(),
                                "网络连接中断",
                                false}));
    }
    EXPECT_EQ(ordersInFile(path), (std::set<std::string>{order("600100"), order("002111")}));
    EXPECT_FALSE(marks.isSaved()) << "the file holds a day gone by";
    EXPECT_TRUE(marks.save());
    EXPECT_EQ(ordersInFile(path), std::set<std::string>{order("002111")});
    TradeDataBase::sharedInstance().resetForTesting();
}
