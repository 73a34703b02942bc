#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "market/kpGridColumnLayout.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

// The name and code of a quote list row; before the row's quote arrives, of
// a stored watch-list entry.
class kpGridNameView : public ui::View {
public:
    explicit kpGridNameView(const gfx::Rect& frame = {});

    // The row drawn, shared with the list that took it from the answer.
    const std::shared_ptr<const ZELStock>& basicPrice() const { return basicPrice_; }
    void setBasicPrice(std::shared_ptr<const ZELStock> row) { basicPrice_ = std::move(row); }
    // The stored watch-list entry drawn before the row comes: a copy, since
    // the stored list moves its entries when a stock goes in or out.
    const std::optional<stockSelf>& selfPrice() const { return selfPrice_; }
    void setSelfPrice(std::optional<stockSelf> entry) { selfPrice_ = std::move(entry); }
    std::int32_t groupId() const { return groupId_; }
    void setGroupId(std::int32_t id) { groupId_ = id; }
    // The list's column layout the row is drawn by.
    const kpGridColumnLayout& grid() const { return grid_; }
    void setGrid(const kpGridColumnLayout& layout) { grid_ = layout; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    // The name drawn (so that a script or test finds the row by it).
    std::string displayedText() const override;

private:
    std::shared_ptr<const ZELStock> basicPrice_;
    std::optional<stockSelf> selfPrice_;
    std::int32_t groupId_ = 0;
    kpGridColumnLayout grid_;
};
