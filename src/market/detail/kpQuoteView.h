#pragma once

#include "market/detail/kpQuoteBSDelegate.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

#include <memory>

namespace ui {
class Button;
class ScrollView;
} // namespace ui

class kpQuotePankouView;
class kpQuoteWudangView;

// The side panel of the intraday page: a strip of two tabs, "五档行情" (the
// five-level table) and "盘口信息" (the figures), over the chosen one. An
// ordinary stock opens on the table, an index or a sector on the figures
// (an index has no order book, so its table tab keeps the figures).
class kpQuoteView : public ui::View {
public:
    static constexpr int kWudangTabTag = 101;
    static constexpr int kPankouTabTag = 100;

    explicit kpQuoteView(const gfx::Rect& frame = {});
    ~kpQuoteView() override;

    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    // Nothing for the same code and market; else forgets the quote shown,
    // passes the stock on and shows the tab that suits it.
    void setStock(std::shared_ptr<stockSelf> stock);
    void setBSDelegate(kpQuoteBSDelegate* delegate);
    const std::shared_ptr<ZELStock>& quoteResult() const { return quoteResult_; }
    void setQuoteResult(std::shared_ptr<ZELStock> row) { quoteResult_ = std::move(row); }
    ui::ScrollView* scrollView() const { return scrollView_; }
    void setScrollView(ui::ScrollView* view) { scrollView_ = view; }
    bool isWD() const { return isWD_; }

    // Hands the quote to both panels and redraws them.
    void updateResult();
    // Redraws the figures and reloads the table.
    void refreshPanels();
    void doChangeView(ui::Button* sender);

    kpQuotePankouView* pankouView() const { return pankouView_.get(); }
    kpQuoteWudangView* wudangView() const { return wudangView_.get(); }
    ui::Button* tab(int tag) const;

    void layoutSubviews() override;

private:
    std::shared_ptr<stockSelf> stock_;
    std::shared_ptr<ZELStock> quoteResult_;
    std::shared_ptr<kpQuotePankouView> pankouView_;
    std::shared_ptr<kpQuoteWudangView> wudangView_;
    std::shared_ptr<ui::Button> wudangTab_, pankouTab_;
    ui::ScrollView* scrollView_ = nullptr; // not owned
    bool isWD_ = false;
};
