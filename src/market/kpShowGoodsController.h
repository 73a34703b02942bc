#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "shell/kpBaseController.h"

// PLACEHOLDER until the stock detail page is built: it keeps what the quote
// lists hand it (the stock, the rows, the row index, the sector-list menu
// id) and shows the stock's name and code with a note that the page is not
// available yet. It rotates like the real page.
class kpShowGoodsController : public kpBaseController {
public:
    explicit kpShowGoodsController(std::shared_ptr<stockSelf> stock);
    static std::shared_ptr<kpShowGoodsController> initWithStock(std::shared_ptr<stockSelf> stock) {
        return std::make_shared<kpShowGoodsController>(std::move(stock));
    }

    const std::vector<std::shared_ptr<ZELStock>>& stockArray() const { return stockArray_; }
    void setStockArray(std::vector<std::shared_ptr<ZELStock>> rows) { stockArray_ = std::move(rows); }
    std::int32_t current() const { return current_; }
    void setCurrent(std::int32_t index) { current_ = index; }
    std::int32_t sGroup() const { return sGroup_; }
    void setSGroup(std::int32_t menuId) { sGroup_ = menuId; }

    void loadView() override;
    // The lists draw their own title bar; this page shows the navigation
    // bar, whose back button leads to the list again.
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override { return true; }

private:
    std::vector<std::shared_ptr<ZELStock>> stockArray_;
    std::int32_t current_ = 0;
    std::int32_t sGroup_ = 0;
};
