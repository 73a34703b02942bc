// The row views of the JSON quote grid.
#include <gtest/gtest.h>

#include "market/kpSimpleGridNameView.h"
#include "market/kpSimpleGridPriceView.h"
#include "shell/MyColor.h"
#include "support/PhoneWindow.h"

namespace {

using foundation::Value;

// Hands out its own public vectors by reference, so a test fills them directly and the accessors
// show the change at once.
class Rows : public kpSimpleGridSource {
public:
    std::vector<Value> rows;
    std::vector<std::string> keys;
    std::vector<std::int32_t> widths;
    const std::vector<Value>& jsonArray() const override { return rows; }
    const std::vector<std::string>& keyArray() const override { return keys; }
    // The count follows the keys alone; nothing ties widths to it, so a test must give one width
    // per key.
    std::int32_t fieldsCount() const override { return std::int32_t(keys.size()); }
    const std::vector<std::int32_t>& fieldsWidths() const override { return widths; }
    std::int32_t xSpace() const override { return 4; }
    std::int32_t market() const override { return 1; }
};

TEST(kpSimpleGridViewsTest, ValuesByKey) {
    // Numbers and strings are mixed on purpose. The total 1234567 is shown in ten-thousands to one
    // decimal: 123.4567 becomes 123.5. Prices are coloured against spj, 10.20: zjs 10.50 is above
    // it and rises, kpj 10.00 is below and falls, zgj equals it and stays neutral.
    const Value row = Value::dictionary({{"jlzb", 12.345}, {"total", 1234567}, {"zdf", "-1.25"}, {"zjs", "10.50"},
                                         {"kpj", "10.00"}, {"zgj", "10.20"}, {"spj", "10.20"}, {"name", "样本"}});
    struct Case {
        const char* key;
        const char* text;
        gfx::Color color;
    };
    for (const Case& c : {Case{"jlzb", "12.35%", MyColor::rgbMemo()}, Case{"total", "123.5", MyColor::rgbMemo()},
                          Case{"zdf", "-1.25%", MyColor::rgbFall()}, Case{"zjs", "10.50", MyColor::rgbRise()},
                          Case{"kpj", "10.00", MyColor::rgbFall()}, Case{"zgj", "10.20", MyColor::rgbMemo()},
                          Case{"name", "样本", MyColor::rgbMemo()}}) {
        const auto shown = kpSimpleGridPriceView::shownValue(c.key, row);
        EXPECT_EQ(shown.text, c.text) << c.key;
        EXPECT_EQ(shown.color, c.color) << c.key;
    }
    // Without a previous close a price is not coloured.
    EXPECT_EQ(kpSimpleGridPriceView::shownValue("zjs", Value::dictionary({{"zjs", "9"}})).color, MyColor::rgbMemo());
}

TEST(kpSimpleGridViewsTest, RowsDrawOnTheWindow) {
    testsupport::PhoneWindow phone;
    Rows rows;
    // Here spj is not among the keys, so it gets no column and serves only as the price zjs is
    // compared with.
    rows.rows = {Value::dictionary({{"zjs", "10.50"}, {"spj", "10.00"}, {"zdf", "5.00"}})};
    rows.keys = {"zjs", "zdf"};
    // Matched to the keys by position: 90 for zjs, 80 for zdf.
    rows.widths = {90, 80};
    auto name = ui::View::create<kpSimpleGridNameView>(gfx::Rect{0, 40, 100, 44});
    name->setNameStr("样本股份");
    name->setCodeStr("600000");
    // Starts at x 100, where the name view ends, with the same top and height, so the two make one
    // row 320 wide.
    auto price = ui::View::create<kpSimpleGridPriceView>(gfx::Rect{100, 40, 220, 44});
    price->setGrid(&rows);
    price->setIndex(0);
    phone.window->setBackgroundColor(gfx::Color::black());
    phone.window->addSubview(name);
    phone.window->addSubview(price);
    std::string error;
    // Checks that drawing succeeds, not what the pixels show.
    ASSERT_TRUE(phone.driver->renderPng("/tmp/quorvel-simple-grid-row-values.png", &error)) << error;
    price->setIndex(3); // beyond the rows: nothing drawn, no fault
    // A second file name keeps the earlier picture, with its values, from being overwritten.
    EXPECT_TRUE(phone.driver->renderPng("/tmp/quorvel-simple-grid-row.png", &error)) << error;
}

} // namespace
