/*
 * Connects a table, its data source and the screen's life cycle. The table is made either by
 * loadView or by the first tableView() call, and setTableView does the wiring in both cases.
 * refresh() then installs the source and reloads, while row heights and taps are passed on to the
 * source.
 */
#include "ui/TableController.h"

#include "ui/Screen.h"

namespace ui {

TableController::TableController(TableViewStyle style) : style_(style) {}

TableController::~TableController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void TableController::loadView() {
    ViewController::loadView();
    // A table set before the view was loaded is kept.
    if (!tableView_) setTableView(View::create<TableView>(view()->bounds(), style_));
}

TableView* TableController::tableView() {
    // Loading the view normally makes the table; the next line covers a loadView override that
    // doesn't.
    if (!tableView_) view();
    if (!tableView_) setTableView(View::create<TableView>(Screen::mainScreen().applicationFrame(), style_));
    // A screen that replaced its root view gets the table in the new one.
    if (isViewLoaded() && tableView_.get() != view() && tableView_->superview() != view()) {
        tableView_->setFrame(view()->bounds());
        view()->addSubview(tableView_);
    }
    return tableView_.get();
}

void TableController::setTableView(std::shared_ptr<TableView> tableView) {
    if (tableView_) {
        // The old table may be held elsewhere, so its pointers to this controller and the source
        // are cleared.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_ = std::move(tableView);
    if (!tableView_) return;
    tableView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    tableView_->setDelegate(this);
    tableView_->setDataSource(dataSource_.get());
    // The table may itself be the root view, and a view can't be its own subview.
    if (isViewLoaded() && tableView_.get() != view()) view()->addSubview(tableView_);
}

void TableController::setDataSource(std::shared_ptr<ListDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    if (tableView_) tableView_->setDataSource(dataSource_.get());
}

void TableController::refresh() {
    refreshed_ = true;
    setDataSource(createDataSource());
    if (TableView* t = tableView()) t->reloadData();
}

void TableController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    Application::sharedApplication().setStatusBarStyle(statusBarStyle_, animated);
    // Skipped when refresh() already ran before the first appearance.
    if (!refreshed_) refresh();
}

std::optional<double> TableController::heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    if (!dataSource_) return std::nullopt;
    return dataSource_->heightForRow(tableView, indexPath);
}

void TableController::didSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
    // Without a source or an item the tap is dropped.
    auto object = dataSource_ ? dataSource_->objectForRowAtIndexPath(indexPath) : nullptr;
    if (object) didSelectObject(object, indexPath);
}

} // namespace ui
