// The quote list's model and column layout, without views or a server.
#include <gtest/gtest.h>

#include "market/kpGridColumnLayout.h"
#include "market/kpQuoteListModel.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELRequest_Price.h"

namespace {

// A row: code, name, then value fields (sortable with sort key 10 + i).
std::shared_ptr<ZELStock> row(const std::string& code,
                              std::vector<std::pair<std::string, std::string>> values, bool sortable = true) {
    auto stock = std::make_shared<ZELStock>();
    stock->fields.emplace();
    stock->fields->push_back({"code", code + ".1", false, 1});
    stock->fields->push_back({"name", "N" + code, false, 2});
    std::int32_t key = 10;
    for (auto& [id, value] : values)
        stock->fields->push_back({id, value, sortable, key++});
    stock->fieldDes.emplace();
    for (const auto& f : *stock->fields)
        stock->fieldDes->push_back(TCRSField::TCRSFieldWithName(f.textId, "T" + f.textId.str(), 0));
    return stock;
}

ZELResponse_Price reply(std::vector<std::shared_ptr<ZELStock>> rows) {
    ZELResponse_Price r;
    r.stockArray = std::move(rows);
    return r;
}

} // namespace

TEST(QuoteListModel, SortTapsFlipTheSortColumnAndRestartAtTheFirstPage) {
    kpQuoteListModel model;
    model.reset(2, 0, 0);
    model.takeReply(reply({row("600000", {{"zjcj", "1"}, {"zdf", "2"}})}), false);
    model.pageDown();
    ASSERT_EQ(model.offset(), 15);
    struct Step {
        std::int32_t tag;
        bool changed;
        std::int16_t sortId;
    };
    for (const Step& s :
         {Step{2, true, 2}, Step{2, true, -2}, Step{-2, true, 2}, Step{1, true, 1}, Step{-1, true, -1}}) {
        EXPECT_EQ(model.orderBy(s.tag), s.changed) << s.tag;
        EXPECT_EQ(model.sordId(), s.sortId) << s.tag;
    }
    EXPECT_EQ(model.offset(), 0);
}

TEST(QuoteListModel, RequestsCarryTheSortOnlyForASortableFieldOfARowHeld) {
    kpQuoteListModel model;
    model.reset(2, -2, 0);
    ZELRequest_Price first;
    model.fillPriceRequest(first);
    EXPECT_LT(first.sort, 0) << "no row tells the sort field yet";
    EXPECT_EQ(first.count, 15);

    model.takeReply(reply({row("600000", {{"zjcj", "1"}, {"zdf", "2"}})}), false);
    ZELRequest_Price second;
    model.fillPriceRequest(second);
    EXPECT_EQ(second.sort, 11);
    EXPECT_EQ(second.direct, 0);

    kpQuoteListModel unsortable;
    unsortable.reset(2, 1, 0);
    unsortable.takeReply(reply({row("600000", {{"zjcj", "1"}}, false)}), false);
    ZELRequest_Price third;
    unsortable.fillPriceRequest(third);
    EXPECT_LT(third.sort, 0);
}

TEST(QuoteListModel, PagingAndKeptMiniCharts) {
    kpQuoteListModel model;
    model.reset(2, 0, 0);
    EXPECT_FALSE(model.pageUp());
    model.pageDown();
    model.pageDown();
    EXPECT_TRUE(model.pageUp());
    EXPECT_EQ(model.offset(), 15);

    auto points = std::make_shared<ZELStock>();
    points->simplekmins = ZELSimplekmins{{930, 1000, 1000, 1000, 990}};
    model.keepMiniChart("600000", 1, points);
    model.keepMiniChart("600000", 1, points);
    EXPECT_EQ(model.keptMiniCharts(), 1u);
    // A later reply's row of that stock gets the kept points.
    model.takeReply(reply({row("600000", {{"zjcj", "1"}}), row("600001", {{"zjcj", "1"}})}), false);
    ASSERT_TRUE(model.stockArray()[0]->simplekmins);
    EXPECT_EQ(model.stockArray()[0]->simplekmins->size(), 1u);
    EXPECT_FALSE(model.stockArray()[1]->simplekmins);
}

// The fields a list link sets aside (exchange and class) end every row and
// get no column: a list that sets both aside used to show the class codes.
TEST(QuoteListModel, SetAsideExchangeAndClassColumnsAreNotShown) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> values;
        std::int32_t shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {{{"zjcj", "1"}, {"exchid", "1"}}, 3, {"3"}},
        {{{"zjcj", "1"}, {"zdf", "2"}, {"exchid", "1"}, {"classid", "2"}}, 4, {"4", "5"}},
        {{{"zjcj", "1"}}, 3, {}},
    };
    for (const auto& c : cases) {
        kpQuoteListModel model;
        model.reset(2, 0, 0);
        model.takeReply(reply({row("600000", c.values)}), false);
        EXPECT_EQ(model.fieldsCount(), c.shown) << c.values.size();
        EXPECT_EQ(model.hideIndexs(), c.hidden) << c.values.size();
    }
}

TEST(GridColumnLayout, ValueColumnsFillTheWidthAndNoneIsCutAtTheEdge) {
    kpGridColumnLayout layout;
    layout.startIndex = 2;
    layout.fieldsCount = 4;
    std::vector<std::shared_ptr<ZELStock>> rows = {row("600000", {{"zjcj", "10.00"}, {"zdf", "2.00%"}})};
    // Two narrow columns on a wide screen: the gaps grow to fill it.
    layout.fitValueColumns(rows, *rows.front()->fieldDes, 600);
    EXPECT_GT(layout.xSpace, kpGridColumnLayout::kMinColumnSpace);
    // (the change badge reaches a few points past its column's end)
    EXPECT_LE(layout.columnsWidth(2) + layout.overhang(1), 600);
    EXPECT_GE(layout.columnsWidth(2) + layout.overhang(1), 600 - 2);
    // A column the right edge would cut starts at the edge instead.
    layout.fitValueColumns(rows, *rows.front()->fieldDes, layout.fieldsWidths[0] + 20);
    EXPECT_EQ(layout.fieldsWidths[0] + layout.xSpace, layout.columnsWidth(1));
    EXPECT_GE(layout.columnsWidth(1), layout.fieldsWidths[0] + kpGridColumnLayout::kMinColumnSpace);
}
