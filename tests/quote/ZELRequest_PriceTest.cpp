/*
 * Checks the request texts that makeURL builds from the loaded menu links and the values set on a
 * request. The fixture loads the menus, then a test asks for a request by menu id, sets stocks,
 * sort or page, and compares the text. Building also fills the field ids, sort flags and hidden
 * columns, so the tests reading those call makeURL first.
 */
#include "QuoteTestState.h"

#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsConfig.h"

namespace {

class PriceRequestTest : public QuoteStateTest {
protected:
    void SetUp() override {
        QuoteStateTest::SetUp();
        // Each record is an id, a parent id (-1 at the top) and a link; the part of the link up to
        // "?" is not sent.
        ZELMenuTree::shared().loadMenuRecords({
            menu(1, -1, "zxhq?tc_mfuncno=31000&tc_sfuncno=2&field=1|2|3"),
            menu(2, -1, "phlist"),
            menu(3, 2, "px?tc_mfuncno=31000&tc_sfuncno=3&type=1&count=10&offset=0&field=11|2|13|4"),
            menu(4, 2, "bk?tc_mfuncno=31000&tc_sfuncno=4&market=99&class=ABCDE"),
            menu(5, 2, "acc?tc_mfuncno=31000&account=1&tcount=5&field=7"),
            menu(6, 2, "hide?a=1&unlist=zjcj|exchid|classid"),
            menu(7, 2, ""),
            menu(8, -1, "collist"),
            menu(9, 8, "fund?tc_mfuncno=31000&tc_sfuncno=9"),
        });
    }
    static std::string text(ZELRequest_Price& r) { return r.makeURL().value_or("<none>"); }
};

} // namespace

TEST_F(PriceRequestTest, WatchListSendsItsCodesAndNoPage) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, ZxhqMenuId);
    r->stockArray = {{"600000", 1, 0}, {"0001", 99, 0}, {"000001", 2, 0}};
    // The page must not reach the text: count becomes 3, the number of stocks, and no offset is
    // sent. Market 99 adds a prefix, so 0001 goes out as BK0001.99.
    r->count = 15;
    r->offset = 30;
    EXPECT_EQ(text(*r), "tc_mfuncno=31000&tc_sfuncno=2&field=1|2|3&count=3&code=600000.1|BK0001.99|000001.2");
    auto recent = ZELRequest_Price::requestWithObserver(nullptr, ZELRecentListMenuId);
    // The recently viewed list has no menu of its own: no link, no text.
    recent->stockArray = {{"600000", 1, 0}};
    EXPECT_FALSE(recent->makeURL());
}

TEST_F(PriceRequestTest, RankingWithSortAndPage) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 3);
    // Pairs the link has change in place (type=1 becomes type=5); direct, which it lacks, goes at
    // the end.
    r->sort = 5;
    r->direct = 1;
    r->count = 15;
    r->offset = 30;
    EXPECT_EQ(text(*r), "tc_mfuncno=31000&tc_sfuncno=3&type=5&count=15&offset=30&field=11|2|13|4&direct=1");
    // The call above must have set url already, as these two arguments are evaluated in no fixed
    // order.
    EXPECT_EQ(*r->url, text(*r));
}

TEST_F(PriceRequestTest, NoSortKeepsTheLinksType) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 3);
    // Without direct the sort is left out, and the unset count and offset keep the link's 10 and
    // 0.
    r->sort = 5;
    EXPECT_EQ(text(*r), "tc_mfuncno=31000&tc_sfuncno=3&type=1&count=10&offset=0&field=11|2|13|4");
}

TEST_F(PriceRequestTest, PairNamesMatchWhole) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 5);
    r->count = 15;
    r->offset = 0;
    r->sort = 2;
    r->direct = 0;
    // "account" and "tcount" are not the count pair; no "type" pair, so no sort is sent.
    EXPECT_EQ(text(*r), "tc_mfuncno=31000&account=1&tcount=5&field=7&direct=0&count=15&offset=0");
    EXPECT_EQ(ZELRequest_Price::changeURL("a=1&count=2&tcount=3", "count", "count=9"),
              "a=1&count=9&tcount=3");
    EXPECT_EQ(ZELRequest_Price::changeURL("a=1", "count", "count=9"), "a=1");
}

TEST_F(PriceRequestTest, SectorConstituents) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 4, 1234);
    EXPECT_EQ(text(*r), "tc_mfuncno=31000&tc_sfuncno=4&market=1|2&class=1234");
    auto own = ZELRequest_Price::requestWithObserver(nullptr, 4, 1234);
    // With menuType 1 the link's own market and class stay, even though 1234 was given.
    own->menuType = 1;
    EXPECT_EQ(text(*own), "tc_mfuncno=31000&tc_sfuncno=4&market=99&class=ABCDE");
}

TEST_F(PriceRequestTest, SortableFlagsMatchWholeItems) {
    // Fields 11|2|13|4 against the ids 11 and 13 make indexes 0 and 2 sortable. Index 4, just past
    // the last field, reads 0; index 30 is out of range and reads -1.
    setParams({{"sort", "11^13^"}});
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 3);
    r->makeURL();
    EXPECT_TRUE(r->sortWithIndex(0));
    EXPECT_FALSE(r->sortWithIndex(1)); // "2" is not "12^" or "13^"... nor a whole item
    EXPECT_TRUE(r->sortWithIndex(2));
    EXPECT_FALSE(r->sortWithIndex(3));
    EXPECT_EQ(r->fieldWithIndex(0), 11);
    EXPECT_EQ(r->fieldWithIndex(3), 4);
    EXPECT_EQ(r->fieldWithIndex(4), 0);
    EXPECT_EQ(r->fieldWithIndex(30), -1);
    EXPECT_FALSE(r->sortWithIndex(30));

    setParams({{"sort", "11^"}});
    auto one = ZELRequest_Price::requestWithObserver(nullptr, 1); // field=1|2|3
    one->makeURL();
    EXPECT_FALSE(one->sortWithIndex(0)); // "1^" must not match inside "11^"

    // Every sortable id is followed by "^": what follows the last one is not an id.
    setParams({{"sort", "11^13"}});
    auto unfinished = ZELRequest_Price::requestWithObserver(nullptr, 3); // field=11|2|13|4
    unfinished->makeURL();
    EXPECT_TRUE(unfinished->sortWithIndex(0));
    EXPECT_FALSE(unfinished->sortWithIndex(2));
}

TEST_F(PriceRequestTest, NoSortParameterSetsNoFieldIds) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 3);
    r->makeURL();
    // The link's first field is 11, but without the sort parameter its id stays 0.
    EXPECT_EQ(r->fieldWithIndex(0), 0);
    EXPECT_FALSE(r->sortWithIndex(0));
}

TEST_F(PriceRequestTest, HiddenColumnsDropThePrefix) {
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 6);
    r->makeURL();
    EXPECT_EQ(r->hiddenColumns(), (std::vector<std::string>{"zjcj", "exchid", "classid"}));
}

TEST_F(PriceRequestTest, LinkLookupFallsBackToColumnLists) {
    EXPECT_FALSE(ZELRequest_Price::requestWithObserver(nullptr, 7)->makeURL());
    EXPECT_FALSE(ZELRequest_Price::requestWithObserver(nullptr, 77)->makeURL());
    // Menu 9 lies under menu 8, the column list, and its link must be found there too.
    auto r = ZELRequest_Price::requestWithObserver(nullptr, 9);
    EXPECT_EQ(text(*r), "tc_mfuncno=31000&tc_sfuncno=9");
}

TEST_F(PriceRequestTest, FundCompanyListIsEscaped) {
    ZELLogonState::shared().config_id = "77";
    auto r = ZELRequest_Cyjj::requestWithObserver(nullptr, "岚峰");
    r->count = 15;
    EXPECT_EQ(ZELCompletedRequestText(*r),
              "tc_mfuncno=504&tc_sfuncno=37&taname=%E5%B2%9A%E5%B3%B0&count=15&poststr=&cont_id=77"
              "&cont_version=(null)");
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(r->idkey.rfind("ZELRequestCyjj[", 0), 0u);
    EXPECT_FALSE(r->url);
}
