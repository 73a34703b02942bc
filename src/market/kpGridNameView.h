#pragma once

#include <cstdint>

#include "market/kpGridColumnLayout.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

// The name and code of a quote list row; before the row's quote arrives, of
// a stored watch-list entry.
class kpGridNameView : public ui::View {
public:
    explicit kpGridNameView(const gfx::Rect& frame = {});

    const ZELStock* basicPrice() const { return basicPrice_; }
    void setBasicPrice(const ZELStock* row) { basicPrice_ = row; }
    const stockSelf* selfPrice() const { return selfPrice_; }
    void setSelfPrice(const stockSelf* entry) { selfPrice_ = entry; }
    std::int32_t groupId() const { return groupId_; }
    void setGroupId(std::int32_t id) { groupId_ = id; }
    // The list's column layout the row is drawn by.
    const kpGridColumnLayout& grid() const { return grid_; }
    void setGrid(const kpGridColumnLayout& layout) { grid_ = layout; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    // The name drawn (so that a script or test finds the row by it).
    std::string displayedText() const override;

private:
    const ZELStock* basicPrice_ = nullptr; // not owned
    const stockSelf* selfPrice_ = nullptr; // not owned
    std::int32_t groupId_ = 0;
    kpGridColumnLayout grid_;
};
