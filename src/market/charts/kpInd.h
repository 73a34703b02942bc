#pragma once

#include "market/charts/kpIndCalcDelegate.h"
#include "market/charts/kpIndData.h"

#include "gfx/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {
class Context;
}

// Draws one indicator from the indicator dictionary: finds its range over
// the visible bars, draws its lines (the subclasses: volume bars, sticks,
// circles) and writes its title row of current values. The server computes
// every value; the drawer only shows them.
class kpInd {
public:
    kpInd() = default;
    virtual ~kpInd() = default;

    // The dictionary key of the values it draws.
    virtual std::string_view key() const;

    // ---- Values
    // Line `line` at bar `bar`; 0 without a dictionary or list, for a
    // negative bar or one the list lacks.
    virtual std::int64_t getExpValue(std::int32_t bar, std::int32_t line) const;
    // Whether the server had a value there (1) or not (0).
    virtual std::int32_t getExpFirst(std::int32_t bar, std::int32_t line) const;

    // ---- Range over the bars first ... end - 1
    virtual void calcMM(std::int32_t first, std::int32_t end);
    void calcMMLine(std::int32_t line, std::int32_t first, std::int32_t end);
    // Whether the last range computation found a value.
    bool hasRange() const { return hasRange_; }

    // ---- Drawing over the bars first ... end - 1
    void draw(gfx::Context& ctx, std::int32_t first, std::int32_t end);
    virtual void onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end);
    void drawLine(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end, gfx::Color color);
    void drawVolumn(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end);
    void drawStick(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end);
    // The title row at (x, y) (its bottom at y) for a bar, in a font type
    // (1; 0 where the row would not fit in font 1).
    void drawCheck(gfx::Context& ctx, std::int32_t x, std::int32_t y, std::int32_t bar,
                   std::int32_t font = 1) const;
    // The font type the title row fits in within `room` points: 1, else 0.
    std::int32_t titleFont(std::int32_t bar, std::int32_t room) const;
    // drawCheck in the font titleFont picks, each text written and measured once.
    void drawCheckFitting(gfx::Context& ctx, std::int32_t x, std::int32_t y, std::int32_t bar,
                          std::int32_t room) const;

    std::int32_t pos2X(std::int32_t slot) const;
    std::int32_t value2Y(std::int64_t value) const;

    // ---- Fields
    const std::string& name() const { return name_; }
    const std::vector<std::string>& expNames() const { return expNames_; }
    std::int32_t indType() const { return indType_; }
    void setIndType(std::int32_t id) { indType_ = id; }
    bool calcMMed() const { return calcMMed_; }
    void setCalcMMed(bool on) { calcMMed_ = on; }
    std::int64_t max() const { return max_; }
    void setMax(std::int64_t v) { max_ = v; }
    std::int64_t min() const { return min_; }
    void setMin(std::int64_t v) { min_ = v; }
    // The chart's indicator lists, shared with the chart that reads them in.
    const std::shared_ptr<const kpIndDictionary>& kIndArray() const { return kIndArray_; }
    void setKIndArray(std::shared_ptr<const kpIndDictionary> dictionary) {
        kIndArray_ = std::move(dictionary);
    }
    kpIndCalcDelegate* indCalcDelegate() const { return delegate_; }
    void setIndCalcDelegate(kpIndCalcDelegate* delegate) { delegate_ = delegate; }
    std::int32_t goodsId() const { return goodsId_; }
    void setGoodsId(std::int32_t id) { goodsId_ = id; }
    std::int32_t field() const { return field_; }
    void setField(std::int32_t f) { field_ = f; }
    std::int32_t magnification() const { return magnification_; }
    void setMagnification(std::int32_t m) { magnification_ = m; }
    std::int32_t precision() const { return precision_; }
    void setPrecision(std::int32_t p) { precision_ = p; }

protected:
    // Name, labels and id (each subclass's constructor).
    void initExp(std::string name, std::vector<std::string> labels, std::int32_t id);
    const kpIndList* list() const;
    // The title row's texts: the name, then label and value of each line.
    std::vector<std::string> titleTexts(std::int32_t bar) const;
    // Writes the texts one after another from x, in the title row's colours.
    void drawTitleTexts(const std::vector<std::string>& texts, const std::vector<std::int32_t>& widths,
                        std::int32_t x, std::int32_t y, std::int32_t font) const;
    // The list of another key (the moving averages read "MA").
    const kpIndList* listFor(std::string_view key) const;

    std::string name_;
    std::vector<std::string> expNames_;
    std::int32_t indType_ = 0;
    std::int64_t max_ = 0;
    std::int64_t min_ = 0;
    bool calcMMed_ = false;
    bool hasRange_ = false;
    std::shared_ptr<const kpIndDictionary> kIndArray_;
    kpIndCalcDelegate* delegate_ = nullptr;      // not owned
    std::int32_t goodsId_ = 0;
    std::int32_t field_ = 0;
    std::int32_t magnification_ = 0;
    std::int32_t precision_ = 0;
};
