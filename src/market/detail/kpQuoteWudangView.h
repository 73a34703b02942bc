#pragma once

#include "market/detail/kpQuoteBSDelegate.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/TableView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ScrollView;
}

// The "五档行情" table: eleven rows of equal height (the imbalance, five
// asks, five bids), each drawn by a kpQuoteWDCellView. A tap on an ask row
// starts a quick sell at that row's price, on a bid row a quick buy.
class kpQuoteWudangView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int kCellViewTag = 20081205;
    static constexpr const char* kReuseId = "wudangcell";

    explicit kpQuoteWudangView(const gfx::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~kpQuoteWudangView() override;

    const std::shared_ptr<ZELStock>& quoteResult() const { return quoteResult_; }
    void setQuoteResult(std::shared_ptr<ZELStock> row) { quoteResult_ = std::move(row); }
    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    void setStock(std::shared_ptr<stockSelf> stock) { stock_ = std::move(stock); }
    ui::ScrollView* scrollView() const { return scrollView_; }
    void setScrollView(ui::ScrollView* view) { scrollView_ = view; }
    kpQuoteBSDelegate* bsDelegate() const { return bsDelegate_; }
    void setBsDelegate(kpQuoteBSDelegate* delegate) { bsDelegate_ = delegate; }

    // The price a tap on the row trades at: for rows 1 to 5 the ask shown
    // there, for rows 6 to 10 the bid; none for row 0, an index or sector,
    // an empty level or without a quote.
    std::optional<std::string> tradePriceOfRow(int row) const;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 11; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ZELStock> quoteResult_;
    std::shared_ptr<stockSelf> stock_;
    ui::ScrollView* scrollView_ = nullptr;     // not owned, only kept
    kpQuoteBSDelegate* bsDelegate_ = nullptr;  // not owned
    double laidOutHeight_ = -1;
};
