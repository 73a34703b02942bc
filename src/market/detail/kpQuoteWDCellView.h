#pragma once

#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

#include <array>
#include <memory>

// One row of the "五档行情" table: its label, the level's price in the
// price's colour and its volume on the right. Row 0 is the order-book
// imbalance ("委比"), rows 1 to 5 the asks from the fifth up, rows 6 to 10
// the bids from the first down.
class kpQuoteWDCellView : public ui::View {
public:
    struct Row {
        const char* label;
        const char* price;
        const char* volume; // null on row 0
    };
    static constexpr int kRows = 11;
    static const std::array<Row, kRows>& rows();

    explicit kpQuoteWDCellView(const gfx::Rect& frame = {}) : ui::View(frame) {}

    const std::shared_ptr<ZELStock>& quoteResult() const { return quoteResult_; }
    void setQuoteResult(std::shared_ptr<ZELStock> row) { quoteResult_ = std::move(row); }
    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    void setStock(std::shared_ptr<stockSelf> stock) { stock_ = std::move(stock); }
    int rowIndex() const { return rowIndex_; }
    void setRowIndex(int index) { rowIndex_ = index; }

    // Whether a formatted price marks an empty level.
    static bool isEmptyPrice(const std::optional<std::string>& text);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<ZELStock> quoteResult_;
    std::shared_ptr<stockSelf> stock_;
    int rowIndex_ = 0;
};
