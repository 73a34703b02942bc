/*
 * Shows a list of texts in a table and hands a chosen row to a delegate. The texts may be set
 * before or after the view loads, as the table asks for them through the data source calls. The
 * table points back to this controller, and the controller to its delegate, without owning.
 */
#include "news/WqPopoverContentViewController.h"

#include "shell/DrawingFunctions.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

WqPopoverContentViewController::WqPopoverContentViewController(ui::TableViewStyle style) : style_(style) {
    setContentSizeForViewInPopover(kDefaultSize);
}

// The table is shared with the view and may outlive this object, so its pointers back here are
// cleared first.
WqPopoverContentViewController::~WqPopoverContentViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

void WqPopoverContentViewController::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // Before loadView there is no table to refresh; it will read items_ when it first asks for
    // rows.
    if (tableView_) tableView_->reloadData();
}

void WqPopoverContentViewController::loadView() {
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{{0, 0}, contentSizeForViewInPopover()}, style_);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    setView(tableView_);
}

void WqPopoverContentViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::clear());
}

int WqPopoverContentViewController::numberOfRowsInSection(ui::TableView&, int) {
    return int(items_.size());
}

std::shared_ptr<ui::TableViewCell> WqPopoverContentViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                        ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("TextCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "TextCell");
        cell->setBackgroundColor(gfx::Color::clear());
        cell->textLabel().setBackgroundColor(gfx::Color::clear());
    }
    const auto row = std::size_t(indexPath.row);
    // A row outside the list gives empty text, which also clears what a reused cell showed before.
    cell->textLabel().setText(row < items_.size() ? items_[row] : std::string());
    cell->textLabel().setTextColor(gfx::Color::whiteColor());
    if (auto font = FontForType(1)) cell->textLabel().setFont(*font);
    return cell;
}

void WqPopoverContentViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    if (!delegate_) return;
    // A true answer ends here. After false, delegate_ is read again, so the first callback must
    // not clear it and then answer false.
    if (delegate_->popoverTableViewDidSelectRowAtIndexPath(tableView, indexPath)) return;
    delegate_->popoverControllerDidSelectRowAtIndexPath(*this, indexPath, usedFlag_);
}
