/*
 * Builds the intraday chart and two alternative side panels, one for each orientation, and shares
 * the width between the chart and the panel in use. loadView copies the stock and the
 * collaborators' pointers into the views, so those pointers have to be set before it runs. A quote
 * row comes in two steps: setStockPanArray stores it in both panels, then updateResult makes them
 * show it. layoutSubviewsForView reads the orientation and showQuote_ afresh each time, and
 * changeViewSize reuses it to open or close the panel.
 */
#include "market/detail/kpPicCurController.h"

#include "market/detail/kpQuoteView.h"
#include "market/detail/kpQuoteWudangView.h"
#include "market/kpShowGoodsController.h"
#include "shell/MyColor.h"
#include "ui/Animation.h"

kpPicCurController::kpPicCurController() = default;

kpPicCurController::~kpPicCurController() {
    // The chart is held by a shared pointer and may outlive this controller, so its raw pointer
    // back is cleared. It is null if loadView never ran.
    if (curView_) curView_->setDelegate(nullptr);
}

bool kpPicCurController::isPortrait() const {
    // Without a detail page the layout counts as upright.
    return goodsController_ ? goodsController_->isPortrait() : true;
}

void kpPicCurController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    curView_ = ui::View::create<kpPicCurView>();
    curView_->setBackgroundColor(gfx::Color::clear());
    curView_->setStock(stock_);
    curView_->setCheckObserver(checkObserver_);
    curView_->setDelegate(this);
    curView_->setPortraitSource([this] { return isPortrait(); });
    root->addSubview(curView_);

    quoteView_ = ui::View::create<kpQuoteView>();
    quoteView_->setBackgroundColor(gfx::Color::clear());
    quoteView_->setStock(stock_);
    quoteView_->setScrollView(scrollView_);
    quoteView_->setBSDelegate(bsDelegate_);
    root->addSubview(quoteView_);
    showQuote_ = true;

    wudangView_ = ui::View::create<kpQuoteWudangView>();
    wudangView_->setBackgroundColor(gfx::Color::clear());
    wudangView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    wudangView_->setStock(stock_);
    wudangView_->setScrollView(scrollView_);
    wudangView_->setBsDelegate(bsDelegate_);
    root->addSubview(wudangView_);
}

void kpPicCurController::setStock(std::shared_ptr<stockSelf> stock) {
    // Compared before the base class takes the new stock, while stock_ is still the old one. A
    // null on either side counts as another stock.
    const bool another = !stock || !stock_ || stock->strCode != stock_->strCode || stock->market != stock_->market;
    kpBaseController::setStock(std::move(stock));
    // Before the view exists it is enough to keep the stock: loadView hands it on.
    if (!isViewLoaded()) return;
    curView_->setStock(stock_);
    quoteView_->setStock(stock_);
    wudangView_->setStock(stock_);
    // Only the landscape table is cleared here; quoteView_ drops its own quote when the code or
    // market differs.
    if (another) {
        // The landscape levels were another stock's.
        wudangView_->setQuoteResult(nullptr);
        wudangView_->reloadData();
    }
}

void kpPicCurController::layoutSubviewsForView(DelegatingView& root) {
    gfx::Rect r = root.bounds();
    const bool portrait = isPortrait();
    if (!portrait) r.origin.x = 0;
    // Both panels stay in the view tree and exactly one is visible, so turning the device only
    // swaps the hidden flags.
    quoteView_->setHidden(!portrait);
    wudangView_->setHidden(portrait);
    double w = r.width();
    // With bounds 320 wide and the panel open, the chart gets 320 - 120 = 200 and the panel starts
    // 200 points in; closed, the chart gets all 320.
    if (showQuote_) w -= kPanelWidth;
    curView_->setFrame({r.x(), r.y(), w, r.height()});
    curView_->calcTB();
    curView_->setNeedsDisplay();
    // The two panel types differ, so one branch is cast to the common base to give the conditional
    // a single type.
    ui::View* shown = portrait ? static_cast<ui::View*>(quoteView_.get()) : wudangView_.get();
    if (showQuote_) {
        shown->setFrame({r.x() + w, r.y(), kPanelWidth, r.height()});
        shown->layer().setBorderWidth(1);
        shown->layer().setBorderColor(MyColor::rgbBorder());
        shown->layer().setCornerRadius(0);
        shown->layer().setMasksToBounds(true);
    } else {
        // Closed, both panels shrink to zero width, whichever of them the orientation shows.
        quoteView_->setFrame({w, r.y(), 0, r.height()});
        wudangView_->setFrame({w, r.y(), 0, r.height()});
    }
}

void kpPicCurController::changeViewSize() {
    ui::Animation::beginAnimations("changeViewSize");
    ui::Animation::setAnimationDuration(0.5);
    // Flipped before the layout, which reads it, and between begin and commit so that the frame
    // changes are animated.
    showQuote_ = !showQuote_;
    if (auto* root = dynamic_cast<DelegatingView*>(view())) layoutSubviewsForView(*root);
    ui::Animation::commitAnimations();
    // Only opening needs fresh contents; a closed panel has no width to show them in.
    if (showQuote_) quoteView_->refreshPanels();
}

void kpPicCurController::sendPackage() {
    if (stock_ && goodsController_) goodsController_->sendPackage();
}

void kpPicCurController::setStockPanArray(std::shared_ptr<ZELStock> row) {
    // A row that comes before the views exist is dropped, not kept for later.
    if (!isViewLoaded()) return;
    quoteView_->setQuoteResult(row);
    // The last use of row, so it may be moved; the line above needs its own copy of the pointer.
    wudangView_->setQuoteResult(std::move(row));
}

void kpPicCurController::updateResult() {
    if (!isViewLoaded()) return;
    // quoteView_ still has to pass its stored row on to its inner panels, while the landscape
    // table already holds it and only needs a reload.
    quoteView_->updateResult();
    wudangView_->reloadData();
}
