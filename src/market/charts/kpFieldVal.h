#pragma once

#include "gfx/Color.h"
#include "gfx/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

struct kpDay;
struct kpMinute;

// The value cell of the charts: turns one chart number (a price scaled by the
// stock's magnification, a volume, a date or a time) into its text and colour
// and draws it. A chart makes one per drawing pass, sets the stock's scale
// once and then one value after the other.
//
// Field ids: 0 price, 1 average price, 2 volume of a minute, 3 close,
// 5 change in percent, 6 change, 7 high, 8 low, 9 open, 10 volume (as 2),
// 11 date (yymmdd), 12 time (HH:MM).
class kpFieldVal {
public:
    enum : std::int16_t {
        kPrice = 0,
        kAveragePrice = 1,
        kVolume = 2,
        kClose = 3,
        kChangePercent = 5,
        kChange = 6,
        kHigh = 7,
        kLow = 8,
        kOpen = 9,
        kLots = 10,
        kDate = 11,
        kTime = 12,
    };

    std::int32_t magnification() const { return magnification_; }
    void setMagnification(std::int32_t m) { magnification_ = m; }
    std::int32_t precision() const { return precision_; }
    void setPrecision(std::int32_t p) { precision_ = p; }
    std::int16_t fieldsId() const { return fieldsId_; }
    void setFieldsId(std::int16_t id) { fieldsId_ = id; }
    std::int32_t close() const { return close_; }
    void setClose(std::int32_t c) { close_ = c; }
    std::int64_t value() const { return value_; }
    // Stores the value and forgets the text, so that the text is made from it.
    void setValue(std::int64_t v) {
        value_ = v;
        valText_.reset();
    }
    std::int64_t curVol() const { return curVol_; }
    void setCurVol(std::int64_t v) { curVol_ = v; }
    std::int32_t font() const { return font_; }
    void setFont(std::int32_t f) { font_ = f; }
    // The difference that colours the change-type fields.
    std::int32_t zd() const { return zd_; }
    void setZd(std::int32_t d) { zd_ = d; }
    const std::optional<std::string>& valText() const { return valText_; }
    void setValText(std::optional<std::string> text) { valText_ = std::move(text); }

    // One field of a minute point against the previous close.
    void setKLineMinValue(const kpMinute& point, std::int32_t close, std::int16_t field, std::int32_t precision,
                          std::int32_t magnification);
    // One field of a bar.
    void setKLineDayValue(const kpDay& bar, std::int16_t field, std::int32_t precision,
                          std::int32_t magnification);

    std::string getString() const;
    gfx::Color getColor() const;
    std::int32_t getStringWidth() const;

    void drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor) const;
    void drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor, gfx::Color color) const;
    void drawAtRect(gfx::Rect rect, std::int32_t anchor) const;

    // A price in the price unit written with the precision's decimals
    // ("%.2f" for precision 2, else "%.3f").
    static std::string formatPrice(double value, std::int32_t precision);
    // A volume in shares written in lots with the units 万 and 亿.
    static std::string formatLots(std::int64_t shares);

private:
    std::int32_t magnification_ = 0;
    std::int32_t precision_ = 0;
    std::int16_t fieldsId_ = 0;
    std::int32_t close_ = 0;
    std::int64_t value_ = 0;
    std::int64_t curVol_ = 0;
    std::int32_t font_ = 0;
    std::int32_t zd_ = 0;
    std::optional<std::string> valText_;
};
