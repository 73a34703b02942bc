#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "market/kpGridColumnLayout.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

// The values of a quote list row: the value columns in list style, the main
// prices on a rise/fall card in graph style.
class kpGridPriceView : public ui::View {
public:
    explicit kpGridPriceView(const gfx::Rect& frame = {});

    // The row drawn, shared with the list that took it from the answer.
    const std::shared_ptr<const ZELStock>& basicPrice() const { return basicPrice_; }
    void setBasicPrice(std::shared_ptr<const ZELStock> row) { basicPrice_ = std::move(row); }
    // The stored watch-list entry drawn before the row comes: a copy, since
    // the stored list moves its entries when a stock goes in or out.
    const std::optional<stockSelf>& selfPrice() const { return selfPrice_; }
    void setSelfPrice(std::optional<stockSelf> entry) { selfPrice_ = std::move(entry); }
    // The list's column layout the row is drawn by.
    const kpGridColumnLayout& grid() const { return grid_; }
    void setGrid(const kpGridColumnLayout& layout) { grid_ = layout; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void drawFashion(gfx::Context& context);
    void drawList(gfx::Context& context);
    // The change bar of a change in hundredths of a percent.
    void drawZdfBar(gfx::Context& context, std::int32_t change);

    // The background picture of a card for a change text, and its arrow
    // (empty: none).
    static const char* fashionBackground(const std::optional<std::string>& zdf);
    static const char* fashionArrow(const std::optional<std::string>& zdf);
    // Where and in which font a card's price stands, left of the arrow at x.
    struct FashionPrice {
        std::int32_t font;
        std::int32_t right;
    };
    static constexpr std::int32_t kArrowGap = 3;
    static FashionPrice fashionPrice(const std::optional<std::string>& text, std::int32_t arrowX);
    // The badge picture behind a change text.
    static const char* zdfBadge(const std::optional<std::string>& zdf);

private:
    std::shared_ptr<const ZELStock> basicPrice_;
    std::optional<stockSelf> selfPrice_;
    kpGridColumnLayout grid_;
};

