/*
 * Builds record sets in memory, parses them as a reply body is parsed, and checks what the info
 * classes make of them. Data runs from the builder's columns and rows through ZELTCRS into
 * fromRecord, from there into a string-keyed dictionary by toDictionary, and back by
 * fromDictionary. The last two tests check a second path, where ZELInfoRows pairs a set with a
 * layout and reads an entry only when it is asked for; both paths must give the same values.
 * fromRecord takes no row number, so what it reads depends on where the set's cursor stands.
 */
#include "RecordSetBuilder.h"

#include "kit/ZELTCRS.h"

#include "quote/ZELF10Info.h"
#include "quote/ZELNewsErInt.h"
#include "quote/ZELNewsFavInfo.h"
#include "quote/ZELNewsInfo.h"
#include "quote/ZELStockNewsInfo.h"
#include "quote/ZELStockReportsContent.h"
#include "quote/ZELStockReportsInfo.h"
#include "quote/ZELStockZhenduanDeFen.h"
#include "quote/ZELStockZhenduanInfo.h"
#include "quote/ZELXXLDInfo.h"

#include <gtest/gtest.h>

#include <functional>

using B = RecordSetBuilder;

namespace {

// The first set of the body, its cursor on the first record.
std::shared_ptr<ZELTCRS> firstSet(const B& builder) {
    // The builder's bytes go through the real parser, so the tests cover column types and cell
    // encoding as well as the info classes.
    auto list = ZELTCRS::buildMuTableTCRSWithData(B::body({builder}));
    EXPECT_TRUE(list && !list->empty());
    auto set = list->front();
    // Needed before fromRecord, which reads the record under the cursor. A test that wants another
    // record moves the cursor itself with moveToIndex.
    set->fetchFirst();
    return set;
}

} // namespace

// Two rows are built though only the first is read: the second makes the total differ from 1 and
// would show up in the fields if the wrong record were read.
TEST(InfoRecords, NewsEntriesReadTheirColumnsAndRoundTripTheirDictionaries) {
    auto set = firstSet(
        B().column("title", B::WText)
            .column("pid", B::Int32)
            .column("pdate", B::Text)
            .column("digest", B::WText)
            .row({std::string("要闻"), std::int64_t{42}, std::string("2026-01-05"), std::string("摘要")})
            .row({std::string("b"), std::int64_t{43}, std::string(""), std::string("")}));
    const ZELNewsInfo news = ZELNewsInfo::fromRecord(*set);
    EXPECT_EQ(news.title, "要闻");
    EXPECT_EQ(news.pid, 42);
    EXPECT_EQ(news.date, "2026-01-05");
    EXPECT_EQ(news.digest, "摘要");
    // No column carries the total. It comes from the set itself, which has two records here.
    EXPECT_EQ(news.total, 2);
    const ZELInfoDictionary entry = news.toDictionary();
    EXPECT_EQ(entry.size(), 4u); // the total stays out of the dictionary
    const ZELNewsInfo back = ZELNewsInfo::fromDictionary(entry);
    EXPECT_EQ(back.title, news.title);
    EXPECT_EQ(back.pid, 42);
    EXPECT_EQ(back.digest, news.digest);
    // With no total among the four keys, the object read back keeps 0 and not the 2 of the
    // original. Code that needs the count must take it from the record set.
    EXPECT_EQ(back.total, 0);

    auto fav =
        firstSet(B().column("zixunid", B::Int32)
                     .column("title", B::Text)
                     .column("zixuntime", B::Text)
                     .column("psummurize", B::Text)
                     .row({std::int64_t{7}, std::string("t"), std::string("09:30"), std::string("s")}));
    // Dictionary keys are not the column names: zixunid is stored under "id" and zixuntime under
    // "Date". The number becomes the text "7" on the way in and is parsed to 7 again on the way
    // out.
    const ZELInfoDictionary favEntry = ZELNewsFavInfo::fromRecord(*fav).toDictionary();
    EXPECT_EQ(favEntry.text("id"), "7");
    EXPECT_EQ(favEntry.text("Date"), "09:30");
    EXPECT_EQ(ZELNewsFavInfo::fromDictionary(favEntry).zixunid, 7);

    auto erInt = firstSet(B().column("ER_Int", B::Int32).row({std::int64_t{-1}}));
    // The key is the caller's choice, so the same string must be given to toDictionary and
    // fromDictionary. The value -1 also checks that the sign survives the trip through text.
    const ZELInfoDictionary scored = ZELNewsErInt::fromRecord(*erInt).toDictionary("skey");
    EXPECT_EQ(scored.text("skey"), "-1");
    EXPECT_EQ(ZELNewsErInt::fromDictionary(scored, "skey").erInt, -1);
}

TEST(InfoRecords, CompanyDataResearchAndMineEntries) {
    auto mine = firstSet(B("get xxld")
                             .column("title", B::WText)
                             .column("id", B::Int32)
                             .column("date", B::Text)
                             .column("time", B::Int32)
                             .column("secucode", B::Text)
                             .row({std::string("公告"), std::int64_t{9}, std::string("20260105"),
                                   std::int64_t{1030}, std::string("600000")}));
    // Goes from record to dictionary and back in one step, so a key written under one name and
    // read under another would leave its field unset and fail below.
    const ZELXXLDInfo marker = ZELXXLDInfo::fromDictionary(ZELXXLDInfo::fromRecord(*mine).toDictionary());
    EXPECT_EQ(marker.title, "公告");
    EXPECT_EQ(marker.newsID, 9);
    EXPECT_EQ(marker.time, 1030);
    EXPECT_EQ(marker.secucode, "600000");

    auto f10 = firstSet(B().column("content", B::WText).row({std::string("主营")}));
    EXPECT_EQ(ZELF10Info::fromRecord(*f10).toDictionary().text("nr"), "主营");

    // Here pid is a text column holding "g-1", unlike the integer pid of the news and research
    // sets, and it must reach "Guid" without being parsed as a number.
    auto stockNews = firstSet(
        B().column("ptitle", B::Text).column("pid", B::Text).row({std::string("h"), std::string("g-1")}));
    const ZELInfoDictionary headline = ZELStockNewsInfo::fromRecord(*stockNews).toDictionary();
    EXPECT_EQ(headline.text("Zt"), "h");
    EXPECT_EQ(headline.text("Guid"), "g-1");

    auto reports = firstSet(B("get GongSiYanJiuSuLan")
                                .column("title", B::Text)
                                .column("pid", B::Int32)
                                .column("pdate", B::Text)
                                .column("psource", B::WText)
                                .column("typj", B::WText)
                                .row({std::string("r"), std::int64_t{3}, std::string("d"),
                                      std::string("某证券"), std::string("买入")}));
    // The columns psource and typj end up in the fields source and level; the round trip checks
    // that both directions use the same keys for them.
    const ZELStockReportsInfo report =
        ZELStockReportsInfo::fromDictionary(ZELStockReportsInfo::fromRecord(*reports).toDictionary());
    EXPECT_EQ(report.pid, 3);
    EXPECT_EQ(report.source, "某证券");
    EXPECT_EQ(report.level, "买入");

    auto content = firstSet(B().column("ptitle", B::Text)
                                .column("psummurize", B::WText)
                                .column("vgood", B::Int32)
                                .column("good", B::Int32)
                                .column("yiban", B::Int32)
                                .column("nogood", B::Int32)
                                .column("isSc", B::Int32)
                                .row({std::string("t"), std::string("正文"), std::int64_t{5}, std::int64_t{4},
                                      std::int64_t{3}, std::int64_t{2}, std::int64_t{1}}));
    // The isSc column is stored under "flag" and the summary column psummurize under "Content".
    const ZELInfoDictionary text = ZELStockReportsContent::fromRecord(*content).toDictionary();
    EXPECT_EQ(text.text("Content"), "正文");
    EXPECT_EQ(text.text("flag"), "1");
    const ZELStockReportsContent votes = ZELStockReportsContent::fromDictionary(text);
    // The four counts differ, so losing one or reading one twice in place of another changes the
    // sum: 5 + 4 + 3 + 2 = 14, but 9 if vgood were dropped.
    EXPECT_EQ(votes.vgood + votes.good + votes.yiban + votes.nogood, 14);
    EXPECT_EQ(votes.isSc, 1);
}

TEST(InfoRecords, DiagnosisScoresAndPictures) {
    auto scores =
        firstSet(B("get GeGuZhenDuanDeFen")
                     .column("zhdf", B::Int32)
                     .column("jbmdf", B::Text)
                     .column("jsmdf", B::Text)
                     .column("jgrtddf", B::Text)
                     .row({std::int64_t{78}, std::string("7.5"), std::string("6"), std::string("8")}));
    // Only zhdf is a number. The other scores stay text throughout, so "7.5" comes back exactly as
    // sent, with no rounding or reformatting.
    const ZELStockZhenduanDeFen score =
        ZELStockZhenduanDeFen::fromDictionary(ZELStockZhenduanDeFen::fromRecord(*scores).toDictionary());
    EXPECT_EQ(score.zhdf, 78);
    EXPECT_EQ(score.jbmdf, "7.5");

    struct Case {
        const char* cxlx;
        std::int32_t type;
    };
    // 10201 and 10203 give 1, 10301 and 10303 give 2. 10200 and 10204 sit just outside the first
    // group and give 0, as do an empty string and one that is no number, so a bad code falls back
    // to 0 and raises no error.
    for (const Case& c : {Case{"10200", 0}, Case{"10201", 1}, Case{"10203", 1}, Case{"10204", 0},
                          Case{"10301", 2}, Case{"10303", 2}, Case{"", 0}, Case{"x", 0}})
        EXPECT_EQ(ZELStockZhenduanInfo::typeOfKind(c.cxlx), c.type) << c.cxlx;

    auto pictures = firstSet(B("get GeGuZhenDuan")
                                 .column("GPDM", B::Text)
                                 .column("CXLX", B::Text)
                                 .column("TPGS", B::Text)
                                 .column("TPNR", B::Block)
                                 .row({std::string("600000"), std::string("10302"), std::string("png"),
                                       B::Bytes{0x89, 'P', 'N', 'G'}}));
    const ZELStockZhenduanInfo picture = ZELStockZhenduanInfo::fromRecord(*pictures);
    // The type has no column of its own: it follows from the CXLX text, here "10302".
    EXPECT_EQ(picture.type, 2);
    // ASSERT and not EXPECT, because the next line dereferences the picture.
    ASSERT_TRUE(picture.tpnr);
    EXPECT_EQ(picture.tpnr->size(), 4u);
    const ZELStockZhenduanInfo back = ZELStockZhenduanInfo::fromDictionary(picture.toDictionary());
    EXPECT_EQ(back.gpdm, "600000");
    EXPECT_EQ(back.tpnr, picture.tpnr);

    auto noPicture = firstSet(B("get GeGuZhenDuan").column("GPDM", B::Text).row({std::string("1")}));
    const ZELStockZhenduanInfo bare = ZELStockZhenduanInfo::fromRecord(*noPicture);
    EXPECT_FALSE(bare.tpnr);
    // Without a TPNR column the key is left out altogether, not stored with empty bytes, so
    // has("imgdata") tells whether there is a picture.
    EXPECT_FALSE(bare.toDictionary().has("imgdata"));
}

// An entry read from its record when asked (ZELInfoRows) holds what its
// record class makes of that record: every key, with the same text or
// bytes, also when a column is missing and when a picture's cell is empty.
TEST(InfoRecords, EntriesReadWhenAskedEqualTheirRecordsDictionaries) {
    using Make = std::function<ZELInfoDictionary(const ZELTCRS&)>;
    // One info class seen from both paths: the layout drives reading on demand, while make builds
    // the whole dictionary through the class. A key added to one and not to the other makes this
    // test fail for that kind.
    struct Kind {
        const char* name;
        ZELInfoLayout layout;
        Make make;
    };
    const Kind kinds[] = {
        {"news", ZELNewsInfo::layout(),
         [](const ZELTCRS& s) { return ZELNewsInfo::fromRecord(s).toDictionary(); }},
        {"favourites", ZELNewsFavInfo::layout(),
         [](const ZELTCRS& s) { return ZELNewsFavInfo::fromRecord(s).toDictionary(); }},
        {"scored", ZELNewsErInt::layout("skey"),
         [](const ZELTCRS& s) { return ZELNewsErInt::fromRecord(s).toDictionary("skey"); }},
        {"mines", ZELXXLDInfo::layout(),
         [](const ZELTCRS& s) { return ZELXXLDInfo::fromRecord(s).toDictionary(); }},
        {"F10", ZELF10Info::layout(),
         [](const ZELTCRS& s) { return ZELF10Info::fromRecord(s).toDictionary(); }},
        {"stock news", ZELStockNewsInfo::layout(),
         [](const ZELTCRS& s) { return ZELStockNewsInfo::fromRecord(s).toDictionary(); }},
        {"research list", ZELStockReportsInfo::layout(),
         [](const ZELTCRS& s) { return ZELStockReportsInfo::fromRecord(s).toDictionary(); }},
        {"research text", ZELStockReportsContent::layout(),
         [](const ZELTCRS& s) { return ZELStockReportsContent::fromRecord(s).toDictionary(); }},
        {"diagnosis scores", ZELStockZhenduanDeFen::layout(),
         [](const ZELTCRS& s) { return ZELStockZhenduanDeFen::fromRecord(s).toDictionary(); }},
        {"diagnosis pictures", ZELStockZhenduanInfo::layout(),
         [](const ZELTCRS& s) { return ZELStockZhenduanInfo::fromRecord(s).toDictionary(); }},
    };
    for (const auto& kind : kinds) {
        // Every column of the kind, then the same without its first column;
        // each integer column as an 8-bit text of digits and letters, each
        // text column as a number in one record and a text in the other.
        for (std::size_t skip : {std::size_t(-1), std::size_t(0)}) {
            SCOPED_TRACE(std::string(kind.name) + (skip == 0 ? ", first column missing" : ""));
            B set;
            std::vector<B::Cell> first, second;
            for (std::size_t k = 0; k < kind.layout.size(); ++k) {
                // The value std::size_t(-1) equals no index, so the first pass keeps every column
                // and the second drops index 0. The layout still lists the dropped column's key,
                // which both paths must then treat alike.
                if (k == skip) continue;
                const ZELInfoKey& key = kind.layout[k];
                if (key.kind == ZELInfoKey::Kind::Block) {
                    set.column(key.column, B::Block);
                    first.emplace_back(B::Bytes{1, 2, 3});
                    // An empty cell in a column that exists is a different case from an absent
                    // column, so both are covered.
                    second.emplace_back(B::Bytes{});
                } else if (key.kind == ZELInfoKey::Kind::Integer) {
                    set.column(key.column, B::Text);
                    // Neither text is checked against a fixed number. What matters is that both
                    // paths turn "123abc" and "-7" into the same result, trailing letters and sign
                    // included.
                    first.emplace_back(std::string("123abc"));
                    second.emplace_back(std::string("-7"));
                } else {
                    // Odd indexes become integer columns and even ones wide text, in both records:
                    // index 1 holds 10302 then -1, index 2 a text then an empty one. As k also
                    // counts the skipped column, a key keeps its column type in both passes.
                    set.column(key.column, k % 2 ? B::Int32 : B::WText);
                    // Both branches are wrapped in B::Cell because the conditional operator needs
                    // one common type for the integer and the string.
                    first.emplace_back(k % 2 ? B::Cell(std::int64_t{10302}) : B::Cell(std::string("文本")));
                    second.emplace_back(k % 2 ? B::Cell(std::int64_t{-1}) : B::Cell(std::string()));
                }
            }
            // Cells are matched to columns by position, so the loop above must add one cell to
            // each row for each column it declares.
            set.row(first).row(second);
            auto read = firstSet(set);
            const ZELInfoList entries(std::make_shared<ZELInfoRows>(read, kind.layout, 2));
            ASSERT_EQ(entries.size(), 2u);
            for (int r = 0; r < 2; ++r) {
                // The set is shared with the list: make reads at the cursor, entries by index. The
                // cursor is moved right before make, and its dictionary is taken before the list
                // is read, so nothing the list does to the cursor can affect it.
                read->moveToIndex(r);
                const ZELInfoDictionary made = kind.make(*read);
                const ZELInfoDictionary asked = entries[std::size_t(r)];
                // The key loop below covers only the layout's keys; comparing sizes also catches a
                // key that just one of the two dictionaries has.
                EXPECT_EQ(asked.size(), made.size()) << "record " << r;
                for (const auto& key : kind.layout) {
                    // Checked apart from the text, since an absent key and an empty value both
                    // read as "".
                    EXPECT_EQ(asked.has(key.key), made.has(key.key)) << key.key << ", record " << r;
                    EXPECT_EQ(asked.text(key.key), made.text(key.key)) << key.key << ", record " << r;
                    EXPECT_EQ(entries.text(std::size_t(r), key.key), made.text(key.key))
                        << key.key << ", record " << r;
                    EXPECT_EQ(asked.bytes(key.key), made.bytes(key.key)) << key.key << ", record " << r;
                    // The leading "<" shows that appendTo adds to the string and does not replace
                    // it. For an absent key it must return false and leave just "<".
                    std::string appended = "<";
                    EXPECT_EQ(ZELInfoList::KeyReader(entries, key.key).appendTo(std::size_t(r), appended),
                              made.has(key.key))
                        << key.key << ", record " << r;
                    EXPECT_EQ(appended, "<" + made.text(key.key)) << key.key << ", record " << r;
                }
            }
        }
    }
}

// One key read from the list's entries, without making them: a column named
// twice gives the first one's text, a key the kind does not have and a
// column the set lacks give "", and a list of built entries reads the same.
TEST(InfoRecords, ListReadsOneKeyOfEachEntry) {
    // The second record has an empty first title and "later" in the second one. It must read as
    // "", which shows that an empty cell does not fall back to the next column of the same name.
    auto set = firstSet(B("get GongSiYanJiuSuLan")
                            .column("title", B::WText)
                            .column("pid", B::Int32)
                            .column("title", B::Text)
                            .row({std::string("前"), std::int64_t{1}, std::string("later")})
                            .row({std::string(""), std::int64_t{2}, std::string("later")}));
    const ZELInfoList rows(std::make_shared<ZELInfoRows>(set, ZELStockReportsInfo::layout(), 2));
    ZELInfoDictionary built;
    built.set("title", "b");
    // A list of ready-made dictionaries, with no record set behind it, must answer through the
    // same interface as the list over records.
    const ZELInfoList builtList{built};
    struct Case {
        const ZELInfoList* list;
        std::size_t entry;
        const char* key;
        const char* text;
    };
    for (const Case& c : {Case{&rows, 0, "title", "前"}, Case{&rows, 1, "title", ""}, Case{&rows, 1, "id", "2"},
                          Case{&rows, 0, "Date", ""}, Case{&rows, 0, "nokey", ""},
                          Case{&builtList, 0, "title", "b"}, Case{&builtList, 0, "id", ""}}) {
        EXPECT_EQ(c.list->text(c.entry, c.key), c.text) << c.key << ", entry " << c.entry;
        // Reading one key directly must equal making the whole entry and asking it for that key.
        EXPECT_EQ(c.list->text(c.entry, c.key), (*c.list)[c.entry].text(c.key)) << c.key << ", entry " << c.entry;
        // The same read many times with the key looked up once.
        std::string appended = "<";
        const bool has = ZELInfoList::KeyReader(*c.list, c.key).appendTo(c.entry, appended);
        // The text cannot tell an empty title from an unknown key, so the returned flag is
        // compared with the entry's own has.
        EXPECT_EQ(has, (*c.list)[c.entry].has(c.key)) << c.key << ", entry " << c.entry;
        EXPECT_EQ(appended, std::string("<") + c.text) << c.key << ", entry " << c.entry;
    }
}
