#include <gtest/gtest.h>

#include <string>

#include "trade/framework/TradeGridRows.h"
#include "trade/support/RecordSetBuilder.h"

namespace {

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
}

} // namespace

// The grid reads of a text what it shows: a bounded read is where the whole
// text starts, at least the bound's bytes of it (to a whole character), and
// no more than a character past it; also for a cell of two fields' lines
// and for UTF-16 texts.
TEST(TradeGridRowsTest, ABoundedReadGivesTheStartOfTheTextAndNoMore) {
    const std::string name = repeated("华辰科技", 200000), remark = repeated("ab", 100001);
    const auto set = tradetest::recordSet({"stkname", "stkcode", "remark", "wide:utf16", "qty:int"},
                                          {{name, "600100", remark, name, "300"}, {"浦发", "600000", "", "", "7"}});
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::twoLines("证券", "stkname", "stkcode")};
    recipe.hidden = {"stkname", "stkcode"};
    const TradeGridRows rows(set, recipe);
    ASSERT_EQ(rows.rowCount(), 2);
    ASSERT_EQ(rows.textCount(0), 4);
    EXPECT_EQ(rows.text(0, 0), name + "\n600100");
    EXPECT_EQ(rows.text(0, 2), name);
    for (int row = 0; row < rows.rowCount(); ++row)
        for (int index = 0; index < rows.textCount(row); ++index)
            for (std::size_t most : {std::size_t(0), std::size_t(1), std::size_t(5), std::size_t(12),
                                     std::size_t(16384), name.size() + 3}) {
                SCOPED_TRACE(std::to_string(row) + "/" + std::to_string(index) + " most " + std::to_string(most));
                const std::string whole = rows.text(row, index);
                std::string read = "x";
                rows.appendText(row, index, read, most);
                ASSERT_EQ(read.front(), 'x') << "appended";
                read.erase(0, 1);
                EXPECT_EQ(whole.compare(0, read.size(), read), 0) << "the start of the text";
                EXPECT_LE(read.size(), most + 4);
                if (whole.size() > most) EXPECT_GE(read.size() + 3, most);
                else EXPECT_EQ(read, whole);
            }
}
