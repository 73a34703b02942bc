#pragma once

#include "market/charts/kpPicCurView.h"
#include "market/detail/kpQuoteBSDelegate.h"
#include "shell/kpBaseController.h"

#include <memory>

class kpCheckPicViewObserver;
class kpQuoteView;
class kpQuoteWudangView;
class kpShowGoodsController;
class ZELStock;

namespace ui {
class ScrollView;
}

// Page 1 of the stock detail pager: the intraday chart with a 120-point
// side panel on its right (the two-tab quote panel upright, the five-level
// table in landscape). A double tap on the chart hides or shows the panel.
// The detail page sends the intraday request and fills the chart; this
// page only lays it out and passes the stock on.
class kpPicCurController : public kpBaseController, public kpPicCurViewDelegate {
public:
    static constexpr double kPanelWidth = 120;

    kpPicCurController();
    ~kpPicCurController() override;

    // ---- Set by the detail page before the view is made
    void setCheckObserver(kpCheckPicViewObserver* observer) { checkObserver_ = observer; }
    void setScrollView(ui::ScrollView* view) { scrollView_ = view; }
    void setBsDelegate(kpQuoteBSDelegate* delegate) { bsDelegate_ = delegate; }
    void setGoodsController(kpShowGoodsController* page) { goodsController_ = page; }
    kpShowGoodsController* goodsController() const { return goodsController_; }

    void loadView() override;
    void setStock(std::shared_ptr<stockSelf> stock) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void changeViewSize() override;
    // Asks the detail page to send (it sends the intraday request).
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override {}
    // The order-book row for both panels.
    void setStockPanArray(std::shared_ptr<ZELStock> row);
    void updateResult();
    void getXXLD() {}
    void initData() { setSocketed(false); }

    kpPicCurView* curView() const { return curView_.get(); }
    kpQuoteView* quoteView() const { return quoteView_.get(); }
    kpQuoteWudangView* wudangView() const { return wudangView_.get(); }
    bool showQuote() const { return showQuote_; }

private:
    std::shared_ptr<kpPicCurView> curView_;
    std::shared_ptr<kpQuoteView> quoteView_;
    std::shared_ptr<kpQuoteWudangView> wudangView_;
    bool showQuote_ = false;
    ui::ScrollView* scrollView_ = nullptr;               // not owned
    kpQuoteBSDelegate* bsDelegate_ = nullptr;            // not owned
    kpCheckPicViewObserver* checkObserver_ = nullptr;    // not owned
    kpShowGoodsController* goodsController_ = nullptr;   // not owned

    bool isPortrait() const;
};
