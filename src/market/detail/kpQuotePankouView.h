#pragma once

#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

#include <array>
#include <memory>

// The "盘口信息" figures of a stock: thirteen labelled values, one a row,
// each coloured by its own field; "- -" in every row without a quote.
class kpQuotePankouView : public ui::View {
public:
    struct Row {
        const char* label;
        const char* field;
    };
    static const std::array<Row, 13>& rows();

    explicit kpQuotePankouView(const gfx::Rect& frame = {}) : ui::View(frame) {}

    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    void setStock(std::shared_ptr<stockSelf> stock) { stock_ = std::move(stock); }
    const std::shared_ptr<ZELStock>& quoteResult() const { return quoteResult_; }
    void setQuoteResult(std::shared_ptr<ZELStock> row) { quoteResult_ = std::move(row); }

    // The text row `row` shows: "--" for the limits of a security without any.
    std::optional<std::string> valueText(std::size_t row) const;
    static bool hasPriceLimits(const stockSelf* stock, const ZELStock& quote);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<stockSelf> stock_;
    std::shared_ptr<ZELStock> quoteResult_;
};
