/*
 * Shows two queries on two tabs, each with a grid of its own. prepareSomething() opens the first
 * tab, and segmentValueChange() shows the grid of the chosen tab; both then call query(), whose
 * key decides the request and the grid to fill. As the grids are separate, a late reply for one
 * tab does not overwrite the rows of the other.
 */
#include "trade/products/hvrEntrustQueryView.h"

#include <string>

#include "shell/kpMCSegmentControl.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/Utility.h"
#include "trade/products/hvrRecordGrid.h"

namespace {

// Used for both grids, so a field named here is hidden on either tab.
const std::vector<std::string> kHidden = {"prodname", "prodcode", "pdctname", "pdctcode", "poststr", "market",
                                          "orderstatus", "bsflag", "cancelflag", "stkname", "stkcode"};

std::shared_ptr<KTRichTableView> makeGrid() {
    // Created with an empty frame; layoutSubviews() gives the grid its size.
    auto grid = ui::View::create<KTRichTableView>(gfx::Rect{}, KTRichTableView::kStyleLocked);
    grid->setStockMerge();
    grid->showMoreStyle(0);
    return grid;
}

} // namespace

hvrEntrustQueryView::hvrEntrustQueryView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    segmentControl_ = std::make_shared<kpMCSegmentControl>(std::vector<std::string>{"委托查询", "预约查询"});
    segmentControl_->setUnselectedBackgroundColor(gfx::Color::white(0.435));
    segmentControl_->setUnselectedGradientBottomColor(gfx::Color::white(0.043));
    segmentControl_->setSelectedBackgroundColor(gfx::Color::rgba(0.188, 0.4, 0.82));
    segmentControl_->setSelectedGradientBottomColor(gfx::Color::rgba(0, 0.2, 0.365));
    segmentControl_->setFont(gfx::Font::system(14));
    segmentControl_->setSegmentedControlStyle(ui::SegmentedControlStyle::Bordered);
    Utility::setLayer(*segmentControl_, gfx::Color::black(), 6, 2);
    segmentControl_->addTarget(this, &hvrEntrustQueryView::segmentValueChange, ui::ControlEvents::ValueChanged);
    addSubview(segmentControl_);
    table_ = makeGrid();
    largeTable_ = makeGrid();
    largeTable_->setHidden(true);
    addSubview(table_);
    addSubview(largeTable_);
    // The segment control and the grids have no usable frames yet, so a layout pass is asked for.
    setNeedsLayout();
}

void hvrEntrustQueryView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    const gfx::Rect b = bounds();
    segmentControl_->setFrame({0, 0, b.width(), 30});
    // The grid takes what the 30-point tab strip leaves: a page 400 high gives a grid from 30
    // down, 370 high.
    const gfx::Rect grid{0, 30, b.width(), b.height() - 30};
    // The grid is laid out again only if its frame really changes, not on every layout pass.
    if (table_->frame() != grid) table_->layoutWithFrame(grid);
    if (largeTable_->frame() != grid) largeTable_->layoutWithFrame(grid);
}

void hvrEntrustQueryView::prepareSomething() {
    // Going back to the first tab sets the index and both hidden flags here, so the display does
    // not depend on the control reporting the change.
    segmentControl_->setSelectedSegmentIndex(0);
    table_->setHidden(false);
    largeTable_->setHidden(true);
    query(kEntrustKey);
}

void hvrEntrustQueryView::segmentValueChange() {
    const bool orders = segmentControl_->selectedSegmentIndex() == 0;
    table_->setHidden(!orders);
    largeTable_->setHidden(orders);
    // Every change of tab asks again, even if that grid already has rows.
    query(orders ? kEntrustKey : kLargeKey);
}

void hvrEntrustQueryView::query(const char* key) {
    // Compared as a string, since comparing two char pointers would compare addresses and not
    // text.
    const bool orders = std::string(key) == kEntrustKey;
    TradeRequestText text = orders ? TradeRequestText().functions(500, 153, true).session().pair("market", "0")
                                   : TradeRequestText().functions(500, 218, true).session().pair("market", "0")
                                         .pair("prebooktype", "2");
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    // Each reply fills the grid of its own key, whichever tab is shown.
    KTRichTableView* grid = orders ? table_.get() : largeTable_.get();
    requests().send(key, TradeNetwork::kQueryTries, text,
                    [grid](const ZELTCRS::List& sets) {
                        // A reply without a first set keeps the rows the grid already has.
                        if (trade::setAt(sets, 0)) hvrFillGrid(*grid, sets[0], kHidden);
                    },
                    options);
}
