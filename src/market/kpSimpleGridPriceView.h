#pragma once

#include "foundation/Value.h"
#include "ui/View.h"

#include <cstdint>
#include <string>
#include <vector>

// What a row of the JSON quote grid draws from: its rows (one dictionary
// per row, values by key), the column keys, widths and gap, and the market
// (4 moves the values 10 points to the left). The grid controller answers
// it.
class kpSimpleGridSource {
public:
    virtual ~kpSimpleGridSource() = default;
    virtual const std::vector<foundation::Value>& jsonArray() const = 0;
    virtual const std::vector<std::string>& keyArray() const = 0;
    virtual std::int32_t fieldsCount() const = 0;
    virtual const std::vector<std::int32_t>& fieldsWidths() const = 0;
    virtual std::int32_t xSpace() const = 0;
    virtual std::int32_t market() const = 0;
};

// The values of one row of the JSON quote grid, right-aligned in their
// columns: shares of net inflow in percent, totals in units of ten
// thousand, changes in percent coloured by sign, prices coloured against
// the previous close.
class kpSimpleGridPriceView : public ui::View {
public:
    explicit kpSimpleGridPriceView(const gfx::Rect& frame = {});

    const kpSimpleGridSource* grid() const { return grid_; }
    void setGrid(const kpSimpleGridSource* grid);
    std::size_t index() const { return index_; }
    void setIndex(std::size_t index);

    // The text and colour of a value under a key in a row.
    struct Shown {
        std::string text;
        gfx::Color color;
    };
    static Shown shownValue(const std::string& key, const foundation::Value& row);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    const kpSimpleGridSource* grid_ = nullptr; // not owned
    std::size_t index_ = 0;
};
