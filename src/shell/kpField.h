#pragma once

#include "foundation/Text.h"
#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "quote/ZELStock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One field of a quote row: its display text and colour chosen by the
// server's field name, comparing prices with the previous close. The field
// shares the row it reads, so that it can be kept and drawn after the row's
// owner took a newer one.
class kpField {
public:
    // Name and row; the prepared text stays.
    void setValue(std::shared_ptr<const ZELStock> row, const std::string& name);
    // Name and row, then the text prepared by the name.
    void setQuoteValue(std::shared_ptr<const ZELStock> row, const std::string& name);

    // The text to show; of a value kept cut, the whole text, read from its
    // answer (for a sort, a copy).
    std::optional<std::string> getString() const;
    // getString as far as a screen shows it: of a text longer than
    // kShownTextBytes, its first characters up to that many bytes (no screen
    // lays out more of a text, see TextFilling.h), so that a long value is
    // never copied whole to be measured or drawn.
    std::optional<std::string> getShownString() const;
    // A value's text as far as a screen shows it (see getShownString).
    static std::optional<std::string> shownText(const ZELFieldValue& value);
    static constexpr std::size_t kShownTextBytes = ZELFieldValue::kShownBytes;
    gfx::Color getColor() const;
    // Width of getString in the field's font, 0 without text.
    std::int32_t getStringWidth() const;

    void drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor) const;
    void drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor, gfx::Color color) const;
    void drawAtRect(gfx::Rect rect, std::int32_t anchor) const;
    void drawAtRectLines(gfx::Rect rect, std::int32_t anchor) const;

    const std::optional<std::string>& fieldsId() const { return fieldsId_; }
    void setFieldsId(std::optional<std::string> id) { fieldsId_ = std::move(id); }
    const std::shared_ptr<const ZELStock>& basic_price() const { return basicPrice_; }
    void setBasic_price(std::shared_ptr<const ZELStock> row) { basicPrice_ = std::move(row); }
    const std::optional<std::string>& valText() const { return valText_; }
    void setValText(std::optional<std::string> text) { valText_ = std::move(text); }
    const std::optional<std::string>& zdf() const { return zdf_; }
    void setZdf(std::optional<std::string> text) { zdf_ = std::move(text); }
    const std::optional<std::string>& zrsp() const { return zrsp_; }
    void setZrsp(std::optional<std::string> text) { zrsp_ = std::move(text); }
    bool isZS() const { return isZS_; }
    void setIsZS(bool flag) { isZS_ = flag; }
    std::int32_t font() const { return font_; }
    void setFont(std::int32_t font) { font_ = font; }
    std::int64_t value() const { return value_; }
    // Also forgets the prepared text.
    void setValue(std::int64_t value) {
        value_ = value;
        valText_.reset();
    }
    std::int64_t curVol() const { return curVol_; }
    void setCurVol(std::int64_t v) { curVol_ = v; }
    std::uint8_t bs() const { return bs_; }
    void setBs(std::uint8_t v) { bs_ = v; }

private:
    std::optional<std::string> text(bool shown) const;

    std::optional<std::string> fieldsId_;
    std::shared_ptr<const ZELStock> basicPrice_;
    std::optional<std::string> valText_;
    std::optional<std::string> zdf_;
    std::optional<std::string> zrsp_;
    bool isZS_ = false;
    std::int32_t font_ = 0;
    std::int64_t value_ = 0;
    std::int64_t curVol_ = 0;
    std::uint8_t bs_ = 0;
};

// The leading decimal number of a text (foundation's reader); 0 without one.
inline double kpLeadingNumber(const std::optional<std::string>& text) {
    return text ? foundation::text::doubleValue(*text) : 0;
}
