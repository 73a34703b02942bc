/*
 * Lays out a trade form as a fixed, non-scrolling table that uses the view itself as data source
 * and delegate. The row count, row height and row content come from getFieldCount, getFieldHeight
 * and getCellAtIndexPath, which the table callbacks ask on each load.
 */
#include "trade/framework/SMTradeBaseFunView.h"

SMTradeBaseFunView::SMTradeBaseFunView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    // The table's origin is zero because it is placed in this view's own coordinates: a frame at
    // (10, 50) still gives a table at (0, 0).
    buildTable({0, 0, frame.width(), frame.height()});
}

SMTradeBaseFunView::SMTradeBaseFunView(const gfx::Rect& frame, std::vector<std::string> fieldNames,
                                       const gfx::Rect& funRect)
    : SMTradeBaseView(frame), fieldNames_(std::move(fieldNames)) {
    buildTable(funRect);
}

SMTradeBaseFunView::~SMTradeBaseFunView() {
    // The superclass part still holds the table as a subview after this destructor, so its
    // pointers back here are cleared first.
    funTableView_->setDataSource(nullptr);
    funTableView_->setDelegate(nullptr);
}

void SMTradeBaseFunView::buildTable(const gfx::Rect& rect) {
    funTableView_ = ui::View::create<ui::TableView>(rect, ui::TableViewStyle::Plain);
    funTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Rows past the rect's bottom can't be scrolled to, so count times height must fit: 5 rows of
    // 40 need 200.
    funTableView_->setScrollEnabled(false);
    funTableView_->setDataSource(this);
    funTableView_->setDelegate(this);
    addSubview(funTableView_);
}

double SMTradeBaseFunView::getFieldHeight() {
    return funTableView_->rowHeight();
}

void SMTradeBaseFunView::reloadRows() {
    funTableView_->reloadData();
}

int SMTradeBaseFunView::numberOfRowsInSection(ui::TableView&, int) {
    return getFieldCount();
}

std::optional<double> SMTradeBaseFunView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
    return getFieldHeight();
}

std::shared_ptr<ui::TableViewCell> SMTradeBaseFunView::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    // Rows are few and fixed: each is made anew, holding the form's widgets.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "DefaultCell");
    auto selected = ui::View::create<ui::View>();
    selected->setBackgroundColor(gfx::Color::black());
    cell->setSelectedBackgroundView(selected);
    cell->setBackgroundColor(gfx::Color::black());
    // A null row leaves a blank black cell that keeps its height.
    if (auto row = getCellAtIndexPath(indexPath.row)) cell->contentView().addSubview(row);
    return cell;
}

void SMTradeBaseFunView::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, false);
}
