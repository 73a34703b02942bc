/*
 * Feeds rows of raw quote fields to a kpField and checks the text and the colour it gives for
 * them. row() builds a ZELStock with just the fields a case needs, setValue or setQuoteValue ties
 * the field to that row by name, and getString or getColor reads the result. Setting a new value
 * drops text left from before, so a text override has to come after it.
 */
#include "shell/kpField.h"
#include "quote/ZELStock.h"
#include "shell/MyColor.h"
#include "shell/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

// The list is created even when no fields are given, so row({}) has an empty list rather than no
// list at all.
std::shared_ptr<const ZELStock> row(std::vector<std::pair<std::string, std::string>> fields) {
    auto s = std::make_shared<ZELStock>();
    s->fields.emplace();
    for (auto& [id, v] : fields)
        s->fields->push_back({id, v});
    return s;
}

} // namespace

TEST(kpFieldTest, TextsWithAndWithoutRow) {
    kpField f;
    f.setValText("abc");
    EXPECT_EQ(f.getString(), "abc");
    auto r = row({{"zdf", "1.5"}, {"cjsl", "1234567"}, {"zjcj", "10.35"}});
    // The "abc" set above does not survive this call: a name the row lacks gives no text, not the
    // old one.
    f.setValue(r, "name");
    EXPECT_FALSE(f.getString()); // no such field
    f.setValue(r, "ZDF");
    EXPECT_EQ(f.getString(), "1.5%"); // case ignored when finding
    f.setValue(r, "cjsl");
    // The raw 1234567 is divided by 100 first; 12345.67 is then shown in units of 万 (10,000).
    EXPECT_EQ(f.getString(), FormatBigFloat(12345.67f));
    EXPECT_EQ(f.getString(), "1.23万");
    f.setValue(r, "zjcj");
    EXPECT_EQ(f.getString(), "10.35");
}

TEST(kpFieldTest, PreparedLevelTexts) {
    struct Case {
        const char* name;
        const char* value;
        const char* text;
    };
    // Each value is divided by 100. For sl1 and bl5 the fraction is cut, not rounded: 123.45 gives
    // 123 and 0.99 gives 0. For wp, 1234567.89 is shown in 万 with one decimal.
    const Case cases[] = {
        {"sl1", "12345", "123"},
        {"bl5", "99", "0"},
        {"wp", "123456789", "123.5万"},
        {"np", "12", "0"},
    };
    for (const auto& c : cases) {
        auto r = row({{c.name, c.value}});
        kpField f;
        f.setQuoteValue(r, c.name);
        EXPECT_EQ(f.getString(), c.text) << c.name;
    }
    auto r = row({{"bl1", "12345"}});
    kpField f;
    f.setQuoteValue(r, "bl1");
    f.setValue(std::int64_t{7}); // forgets the prepared text
    EXPECT_EQ(f.getString(), "");
}

TEST(kpFieldTest, IndexRowsHideBidAndAsk) {
    auto r = row({{"bj1", "10.00"}, {"sj5", "10.10"}, {"sl1", "500"}, {"zrsp", "10.00"}});
    kpField f;
    // Both prices are in the row, yet dashes replace them; sl1 still shows its value, 500 / 100 =
    // 5.
    f.setIsZS(true);
    for (const char* name : {"bj1", "sj5"}) {
        f.setQuoteValue(r, name);
        EXPECT_EQ(f.getString(), "--");
        EXPECT_EQ(f.getColor(), MyColor::rgbEqual());
    }
    f.setQuoteValue(r, "sl1");
    EXPECT_EQ(f.getString(), "5");
}

TEST(kpFieldTest, Colours) {
    using gfx::Color;
    struct Case {
        const char* what;
        std::shared_ptr<const ZELStock> r;
        const char* name;
        // An empty text and a missing one are different inputs. With "" the price cases compare
        // the row's number with the zrsp handed to the field; with a filled text they compare that
        // text with the row's own zrsp.
        std::optional<std::string> valText, zdf, zrsp;
        Color expected;
    };
    // Prices are not ordered as plain strings: 9.85 against 10.20 is a fall, though '9' sorts
    // after '1'. For zjcj a given zdf outweighs the prices, so 9.50 under 10.20 is red with 0.5.
    // Letter case counts here, unlike in getString: ZDF follows the sign rule, zdf does not.
    const Case cases[] = {
        {"price above close, numbers", row({{"zgcj", "10.35"}}), "zgcj", "", std::nullopt, "10.20",
         Color::red()},
        {"price equal close", row({{"zgcj", "10.20"}}), "zgcj", "", std::nullopt, "10.20",
         Color::whiteColor()},
        {"price zero", row({{"zgcj", "0.00"}}), "zgcj", "", std::nullopt, "10.20", Color::whiteColor()},
        {"price shorter text", row({{"zrsp", "10.20"}}), "zgcj", "9.85", std::nullopt, std::nullopt,
         MyColor::rgbFall()},
        {"price longer text", row({{"zrsp", "10.20"}}), "jrkp", "10.35", std::nullopt, std::nullopt,
         Color::red()},
        {"price without close field", row({{"x", "1"}}), "jrkp", "10.35", std::nullopt, std::nullopt,
         MyColor::rgbText()},
        {"latest below close", row({{"zrsp", "10.20"}, {"zjcj", "9.50"}}), "zjcj", std::nullopt, std::nullopt,
         std::nullopt, MyColor::rgbFall()},
        {"latest with zdf", row({{"zrsp", "10.20"}, {"zjcj", "9.50"}}), "zjcj", std::nullopt, "0.5",
         std::nullopt, Color::red()},
        {"latest without last", row({{"zrsp", "10.20"}}), "zjcj", std::nullopt, std::nullopt, std::nullopt,
         MyColor::rgbEqual()},
        {"sign rule for ZDF", row({{"zdf", "-1"}}), "ZDF", std::nullopt, "-1", std::nullopt,
         MyColor::rgbFall()},
        // No change is neither a rise nor a fall.
        {"sign rule at no change", row({{"zdf", "0.00"}}), "ZDF", std::nullopt, "0.00", std::nullopt,
         MyColor::rgbEqual()},
        {"latest with zdf at no change", row({{"zrsp", "10.20"}, {"zjcj", "10.20"}}), "zjcj", std::nullopt,
         "0.00", std::nullopt, MyColor::rgbEqual()},
        {"latest equal close", row({{"zrsp", "10.20"}, {"zjcj", "10.20"}}), "zjcj", std::nullopt,
         std::nullopt, std::nullopt, MyColor::rgbEqual()},
        {"open equal close text", row({{"zrsp", "10.20"}}), "jrkp", "10.20", std::nullopt, std::nullopt,
         MyColor::rgbEqual()},
        {"lower-case zdf is plain text", row({{"zdf", "-1"}}), "zdf", std::nullopt, "-1", std::nullopt,
         MyColor::rgbText()},
        {"imbalance near zero", row({{"wb", "0.004"}}), "wb", std::nullopt, std::nullopt, std::nullopt,
         Color::whiteColor()},
        {"imbalance negative", row({{"wb", "-12.5"}}), "wb", std::nullopt, std::nullopt, std::nullopt,
         Color::green()},
        {"bid without prepared text", row({{"bj1", "1"}}), "bj1", "", "1", std::nullopt, Color::red()},
        {"name", row({}), "fundName", std::nullopt, std::nullopt, std::nullopt, MyColor::rgbName()},
        {"volume", row({}), "cjsl", std::nullopt, std::nullopt, std::nullopt, MyColor::rgbVolumn()},
    };
    for (const auto& c : cases) {
        kpField f;
        f.setValue(c.r, c.name);
        f.setValText(c.valText);
        f.setZdf(c.zdf);
        f.setZrsp(c.zrsp);
        EXPECT_EQ(f.getColor(), c.expected) << c.what;
    }
}
