// The chart value cell: texts of every field id, units 万 and 亿, rounding
// carries, colours, and "--" where there is nothing to divide by.
#include <gtest/gtest.h>

#include "market/charts/kpDay.h"
#include "market/charts/kpFieldVal.h"
#include "market/charts/kpMinute.h"
#include "shell/MyColor.h"

namespace {

// Checks the text and colour a kpFieldVal gives for prices, volumes, changes, dates and times held
// as scaled integers. A cell is filled in one of two ways: by its separate setters, as this helper
// does, or in one call from a kpMinute or a kpDay. The field id then decides how the number is
// written and what its colour is compared with. Cells are also reused from field to field, so some
// cases depend on the value set just before.
kpFieldVal cell(std::int16_t field, std::int64_t value, std::int32_t precision = 2) {
    kpFieldVal c;
    c.setFont(1);
    c.setMagnification(1000);
    c.setPrecision(precision);
    c.setFieldsId(field);
    c.setValue(value);
    return c;
}

TEST(kpFieldValTest, TextOfAValueByFieldId) {
    struct Case {
        std::int16_t field;
        std::int64_t value;
        std::int32_t precision;
        const char* text;
    };
    // Volumes are divided by 100 and cut before the unit is chosen: 1000099 gives 10000 and stays
    // plain, while 1000100 gives 10001 and is written as 1.00万. The unit is not chosen again after
    // rounding: for kLots 9999950000 is 9999.95万, which rounds to 10000.0万 and does not move on to
    // 亿.
    const Case cases[] = {
        {kpFieldVal::kPrice, 12340, 2, "12.34"},
        {kpFieldVal::kPrice, 12340, 3, "12.344"},
        {kpFieldVal::kPrice, 10046, 2, "10.05"}, // (v + 4) / m rounds a price unit up
        {kpFieldVal::kVolume, 999999, 2, "9999"},
        {kpFieldVal::kVolume, 1000099, 2, "10000"},
        {kpFieldVal::kVolume, 1000100, 2, "1.00万"},
        {kpFieldVal::kVolume, 123456789, 2, "123.46万"},
        {kpFieldVal::kVolume, 199995000, 2, "200.00万"}, // the rounding carries
        {kpFieldVal::kLots, 1234567890, 2, "1234.6万"},
        {kpFieldVal::kLots, 9999950000, 2, "10000.0万"},
        {kpFieldVal::kLots, 12345678900, 2, "1.23亿"},
        {kpFieldVal::kTime, 930, 2, "09:30"},
        {kpFieldVal::kTime, 1500, 2, "15:00"},
        {kpFieldVal::kClose, 10000, 2, ""},
        {4, 10000, 2, ""},
        {42, 10000, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell(c.field, c.value, c.precision).getString(), c.text) << c.field << " " << c.value;

    // A magnification of 0 must give a zero text, not a division by zero. Setting it after the
    // value still changes the text.
    kpFieldVal noScale = cell(kpFieldVal::kPrice, 12340);
    noScale.setMagnification(0);
    EXPECT_EQ(noScale.getString(), "0.00");
}

TEST(kpFieldValTest, ColourOfPricesChangesAndVolumes) {
    kpFieldVal price = cell(kpFieldVal::kPrice, 10100);
    // The colour follows the value's side of the close, so the same cell changes colour as its
    // value moves from 10100 to 9900 to 10000.
    price.setClose(10000);
    EXPECT_EQ(price.getColor(), MyColor::rgbRise());
    price.setValue(9900);
    EXPECT_EQ(price.getColor(), MyColor::rgbFall());
    price.setValue(10000);
    EXPECT_EQ(price.getColor(), MyColor::rgbVolumn()); // the volume colour, not the unchanged one

    kpFieldVal change = cell(kpFieldVal::kChange, 0);
    // The value stays 0 throughout, so the colour can come only from the sign given to setZd.
    for (auto [zd, colour] : {std::pair{1, MyColor::rgbRise()}, std::pair{-1, MyColor::rgbFall()},
                              std::pair{0, MyColor::rgbEqual()}}) {
        change.setZd(zd);
        EXPECT_EQ(change.getColor(), colour) << zd;
    }
    // These fields have no direction: with neither a close nor a sign set they take the volume
    // colour.
    for (std::int16_t field : {2, 4, 10, 11, 12, 42})
        EXPECT_EQ(cell(field, 5).getColor(), MyColor::rgbVolumn()) << field;
}

TEST(kpFieldValTest, MinuteFieldsAgainstThePreviousClose) {
    const kpMinute point{1031, 10250, 10100, 123456, 0};
    struct Case {
        std::int16_t field;
        const char* text;
    };
    // Worked against a close of 10000: the price 10250 is 250 above it, which is 0.25 as a change
    // and 250 / 10000 = 2.50% in percent. The volume 123456 is cut to 1234.
    for (const Case& c : {Case{0, "10.25"}, Case{1, "10.10"}, Case{2, "1234"}, Case{5, "2.50%"},
                          Case{6, "0.25"}, Case{12, "10:31"}}) {
        // A fresh cell for each field shows that a minute's percentage finds its colour without
        // the change being set first, unlike the bar fields below.
        kpFieldVal v;
        v.setKLineMinValue(point, 10000, c.field, 2, 1000);
        EXPECT_EQ(v.getString(), c.text) << c.field;
        EXPECT_EQ(v.getColor(), c.field == 2 || c.field == 12 ? MyColor::rgbVolumn() : MyColor::rgbRise())
            << c.field;
    }
    kpFieldVal v;
    // A previous close of 0 leaves nothing to divide by; the same cell must then show a normal
    // price again.
    v.setKLineMinValue(point, 0, kpFieldVal::kChangePercent, 2, 1000);
    EXPECT_EQ(v.getString(), "--");
    v.setKLineMinValue(point, 10000, kpFieldVal::kPrice, 3, 1000);
    EXPECT_EQ(v.getString(), "10.250");
}

TEST(kpFieldValTest, BarFieldsAsTheCursorBoxSetsThem) {
    kpDay bar;
    bar.day = 20261210;
    bar.time = 935;
    bar.open = 10100;
    bar.high = 10500;
    bar.low = 9800;
    bar.close = 10300;
    bar.yestodayClose = 10000;
    struct Case {
        std::int16_t field;
        const char* text;
        gfx::Color colour;
    };
    // In the box's order: the change in percent takes its colour from the
    // change before it.
    kpFieldVal v;
    // High, low, open and close are each coloured against the previous close of 10000, not against
    // the open: the open of 10100 is itself a rise, and only the low of 9800 falls.
    for (const Case& c : {Case{7, "10.50", MyColor::rgbRise()}, Case{8, "9.80", MyColor::rgbFall()},
                          Case{9, "10.10", MyColor::rgbRise()}, Case{3, "10.30", MyColor::rgbRise()},
                          Case{6, "0.30", MyColor::rgbRise()}, Case{5, "3.00%", MyColor::rgbRise()}}) {
        v.setKLineDayValue(bar, c.field, 2, 1000);
        EXPECT_EQ(v.getString(), c.text) << c.field;
        EXPECT_EQ(v.getColor(), c.colour) << c.field;
    }
    // The date drops its century, so 20261210 is written as 261210.
    v.setKLineDayValue(bar, kpFieldVal::kDate, 2, 1000);
    EXPECT_EQ(v.getString(), "261210");
    v.setKLineDayValue(bar, kpFieldVal::kTime, 2, 1000);
    EXPECT_EQ(v.getString(), "09:35");
    v.setKLineDayValue(bar, kpFieldVal::kClose, 3, 1000);
    EXPECT_EQ(v.getString(), "10.300");

    // The change in percent is of the previous close (10300 against a close
    // of 10000 is 3.00%, not 2.91%); without a previous close there is none.
    bar.yestodayClose = 0;
    v.setKLineDayValue(bar, kpFieldVal::kChangePercent, 2, 1000);
    EXPECT_EQ(v.getString(), "--");
}

} // namespace
