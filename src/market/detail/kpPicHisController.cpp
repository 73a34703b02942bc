/*
 * Hosts the K-line chart and decides when it learns of a stock and when it asks for data. The
 * chart, the detail page and the vertical bar are wired together in loadView, so the setters have
 * to be called before it. Afterwards setStock replaces only a stock the chart already shows, and
 * sendPackage supplies a first or changed one before any request goes out.
 */
#include "market/detail/kpPicHisController.h"

#include "market/detail/kpVerticalBarView.h"
#include "market/kpShowGoodsController.h"

kpPicHisController::kpPicHisController() = default;

kpPicHisController::~kpPicHisController() {
    // The bar is not owned and may have been given another chart since, so it is detached only if
    // it still points at this one.
    if (verticalBar_ && hisView_ && verticalBar_->hisView() == hisView_.get()) verticalBar_->setHisView(nullptr);
}

void kpPicHisController::loadView() {
    kpBaseController::loadView();
    hisView_ = ui::View::create<kpPicHisView>();
    hisView_->setBackgroundColor(gfx::Color::clear());
    hisView_->setOpaque(false);
    hisView_->setStock(stock_);
    hisView_->setCheckObserver(checkObserver_);
    hisView_->setGoodsController(goodsController_);
    hisView_->setRefreshDelegate(this);
    if (goodsController_) {
        // The callback captures the page itself, not this controller, so the page must live as
        // long as the chart may ask for the orientation.
        auto* page = goodsController_;
        hisView_->setPortraitSource([page] { return page->isPortrait(); });
    }
    view()->addSubview(hisView_);
    if (verticalBar_) verticalBar_->setHisView(hisView_.get());
}

void kpPicHisController::setStock(std::shared_ptr<stockSelf> stock) {
    kpBaseController::setStock(std::move(stock));
    // A chart that has not shown a stock yet gets it from the first
    // sendPackage; one that shows another must not keep its bars meanwhile.
    if (!hisView_ || !hisView_->stock() || !stock_) return;
    const auto& shown = hisView_->stock();
    if (shown->strCode != stock_->strCode || shown->market != stock_->market) hisView_->setStock(stock_);
}

void kpPicHisController::layoutSubviewsForView(DelegatingView& root) {
    gfx::Rect r = root.bounds();
    if (goodsController_ && !goodsController_->isPortrait()) r.origin.x = 0;
    hisView_->setFrame(r);
}

void kpPicHisController::sendPackage() {
    // Asking for the view loads it, and loadView creates the hisView_ used below.
    if (!isViewLoaded()) view();
    const auto& shown = hisView_->stock();
    // False if either stock is missing, so a chart without one takes stock_ here.
    const bool same = shown && stock_ && shown->strCode == stock_->strCode && shown->market == stock_->market;
    if (!same) hisView_->setStock(stock_);
    // The flag is false on the first call only: call 1 sets the stock, call 2 sends. It is never
    // reset, so a later change of stock is sent in the same call. A first call without a stock
    // uses up the silent turn too.
    if (bMoreTime_ && stock_) hisView_->sendPackage();
    bMoreTime_ = true;
}
