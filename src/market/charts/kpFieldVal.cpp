/*
 * Turns one field of a chart's minute or bar into display text and a colour, and draws it. The two
 * setKLine methods pick the field's number from the record and mostly store a finished text in
 * valText_; getString returns that text if there is one and otherwise formats value_ by the
 * field's id. getColor works from the stored numbers, not from the text, so a setter has to keep
 * both in step. The draw methods and getStringWidth share getString and the font.
 */
#include "market/charts/kpFieldVal.h"

#include "market/charts/kpDay.h"
#include "market/charts/kpMinute.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

#include <cstdio>

namespace {

// snprintf cuts a result longer than 63 characters instead of overrunning the buffer.
std::string printf1(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The minute and bar forms: "%.2f" for precision 2, "%.3f" for any other.
std::string recordPrice(double value, std::int32_t precision) {
    return printf1(precision == 2 ? "%.2f" : "%.3f", value);
}

// A change in percent of a base; "--" when there is no base to divide by.
std::string percentOf(double change, double base) {
    if (base == 0) return "--";
    // A change of 50 on a base of 1000 gives 50 * 100 / 1000, shown as 5.00%.
    return printf1("%.2f%%", change * 100 / base);
}

std::string wholeAndDecimals(std::int64_t whole, std::int64_t decimals, int digits, const char* unit) {
    const std::int64_t full = digits == 2 ? 100 : 10;
    // Rounding can lift the decimals to a full unit, which must carry: 123 with 100 hundredths
    // becomes 124.00, where printing them as they are would give 123.100.
    if (decimals >= full) {
        whole += 1;
        decimals = 0;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, digits == 2 ? "%lld.%02lld%s" : "%lld.%lld%s", (long long)whole,
                  (long long)decimals, unit);
    return buffer;
}

} // namespace

std::string kpFieldVal::formatPrice(double value, std::int32_t precision) {
    return recordPrice(value, precision);
}

// Shows v in hundreds, shortened to units of ten thousand (万) or a hundred million (亿) as it
// grows. The limits lie 100 above the round numbers, so exactly 10000 hundreds still prints in
// full as 10000 and 10001 becomes 1.00万.
std::string kpFieldVal::formatLots(std::int64_t v) {
    const std::int64_t a = v / 100;
    char buffer[32];
    if (v < 1000100) {
        std::snprintf(buffer, sizeof buffer, "%lld", (long long)a);
        return buffer;
    }
    // For v = 123456700, a is 1234567 and the whole part 123. The remainder 4567 / 10 = 456
    // thousandths, and (456 + 5) / 10 = 46 rounds it to hundredths: 123.46万.
    if (v < 1000000100) return wholeAndDecimals(v / 1000000, ((a % 10000) / 10 + 5) / 10, 2, "万");
    // One decimal here: v = 1234567800 leaves 5678 / 100 = 56, and (56 + 5) / 10 = 6 gives
    // 1234.6万.
    if (v < 10000000100) return wholeAndDecimals(v / 1000000, ((a % 10000) / 100 + 5) / 10, 1, "万");
    return wholeAndDecimals(v / 10000000000, ((a % 100000000) / 100000 + 5) / 10, 2, "亿");
}

std::string kpFieldVal::getString() const {
    if (valText_) return *valText_;
    switch (fieldsId_) {
    case kPrice: {
        const float price = magnification_ < 1 ? 0.0f : float(value_ + 4) / float(magnification_);
        // Three places for precision 3 and two for any other, whereas recordPrice gives two for
        // precision 2 and three for any other; the two differ for a precision of 0 or 1.
        return printf1(precision_ == 3 ? "%.3f" : "%.2f", price);
    }
    case kVolume:
    case kLots:
        return formatLots(value_);
    case kTime: {
        char buffer[32];
        // 935 is split into 9 and 35 and shown as 09:35.
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", (long long)(value_ / 100), (long long)(value_ % 100));
        return buffer;
    }
    default:
        // Fields without a case here have a text only when a setter stored one.
        return {};
    }
}

gfx::Color kpFieldVal::getColor() const {
    switch (fieldsId_) {
    case kClose:
    case kChangePercent:
    case kChange:
    case kHigh:
    case kLow:
    case kOpen:
        // These fields take their colour from the change zd_, so it must be set along with the
        // text.
        if (zd_ >= 1) return MyColor::rgbRise();
        if (zd_ <= -1) return MyColor::rgbFall();
        return MyColor::rgbEqual();
    case kPrice:
    case kAveragePrice:
        if (value_ > close_) return MyColor::rgbRise();
        if (value_ < close_) return MyColor::rgbFall();
        // A price equal to close_ gets the volume colour, not the one for an unchanged value used
        // above.
        return MyColor::rgbVolumn();
    default:
        return MyColor::rgbVolumn();
    }
}

std::int32_t kpFieldVal::getStringWidth() const {
    // The fraction is cut off: a text 41.8 wide reports 41.
    return std::int32_t(SizeOfText(getString(), font_).width);
}

void kpFieldVal::drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor) const {
    DrawTextAt(getString(), x, y, anchor, getColor(), font_);
}

void kpFieldVal::drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor, gfx::Color color) const {
    DrawTextAt(getString(), x, y, anchor, color, font_);
}

void kpFieldVal::drawAtRect(gfx::Rect rect, std::int32_t anchor) const {
    DrawTextInRect(getString(), rect, anchor, getColor(), font_);
}

void kpFieldVal::setKLineMinValue(const kpMinute& point, std::int32_t close, std::int16_t field,
                                  std::int32_t precision, std::int32_t magnification) {
    fieldsId_ = field;
    zd_ = point.price - close;
    const float m = float(magnification);
    switch (field) {
    case kPrice:
        close_ = close;
        value_ = point.price;
        valText_ = recordPrice(float(point.price) / m, precision);
        break;
    case kAveragePrice:
        value_ = point.avePrice;
        valText_ = recordPrice(float(point.avePrice) / m, precision);
        break;
    case kVolume: {
        value_ = point.price;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", (long long)(point.volume / 100));
        valText_ = buffer;
        break;
    }
    case kChangePercent:
        // The price becomes a double before the subtraction, so the difference cannot overflow 32
        // bits.
        valText_ = percentOf(double(point.price) - close, close);
        break;
    case kChange:
        valText_ = recordPrice(float(point.price - close) / m, precision);
        break;
    case kTime:
        // Passes the number on instead of making a text; the HH:MM form of a number is made in
        // getString.
        setValue(point.time);
        break;
    default:
        break;
    }
}

void kpFieldVal::setKLineDayValue(const kpDay& bar, std::int16_t field, std::int32_t precision,
                                  std::int32_t magnification) {
    fieldsId_ = field;
    const double m = magnification;
    // Sets text and change together, so the colour of a high, low or open tells how it stands to
    // the previous close. With magnification 100, precision 2 and a previous close of 1050, a high
    // of 1080 reads 10.80 with a change of 30.
    auto price = [&](std::int32_t x) {
        zd_ = x - bar.yestodayClose;
        valText_ = recordPrice(double(x) / m, precision);
    };
    char buffer[32];
    switch (field) {
    case kClose:
        price(bar.close);
        break;
    case kHigh:
        price(bar.high);
        break;
    case kLow:
        price(bar.low);
        break;
    case kOpen:
        price(bar.open);
        break;
    case kChangePercent:
        // Against the previous close, as every other change in percent of
        // the app (the quote header, the intraday cursor).
        valText_ = percentOf(double(bar.close) - bar.yestodayClose, bar.yestodayClose);
        break;
    case kChange:
        zd_ = bar.close - bar.yestodayClose;
        valText_ = recordPrice(double(zd_) / m, precision);
        break;
    case kDate:
        // The century is dropped: 20240315 becomes 240315.
        std::snprintf(buffer, sizeof buffer, "%02d%02d%02d", (bar.day / 10000) % 100, (bar.day / 100) % 100,
                      bar.day % 100);
        valText_ = buffer;
        break;
    case kTime:
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", bar.time / 100, bar.time % 100);
        valText_ = buffer;
        break;
    default:
        break;
    }
}
