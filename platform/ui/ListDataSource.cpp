/*
 * Serves a list of items as section 0 of a table. A row's item decides the cell class, and that
 * class gives both the row height and the cell, so the two stay matched.
 */
#include "ui/ListDataSource.h"

namespace ui {

std::shared_ptr<TableItem> ListDataSource::objectForRowAtIndexPath(IndexPath p) const {
    // Cell and height lookups both come through here, so an index path outside the list ends as
    // null and not as a read past its end.
    if (p.section != 0 || p.row < 0 || p.row >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(p.row)];
}

std::optional<IndexPath> ListDataSource::indexPathForObject(const TableItem& object) const {
    // Compares addresses, not contents; an item listed twice gives its first row.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &object) return IndexPath{0, static_cast<int>(i)};
    return std::nullopt;
}

CellClass ListDataSource::cellClassForObject(const TableItem& object) {
    if (dynamic_cast<const TableActivityField*>(&object))
        return CellClass::of<TableActivityCell>("TableActivityCell");
    if (dynamic_cast<const TableErrorField*>(&object)) return CellClass::of<TableErrorCell>("TableErrorCell");
    return CellClass::of<TableFieldCell>("TableFieldCell");
}

double ListDataSource::heightForRow(TableView& tableView, IndexPath indexPath) {
    auto item = objectForRowAtIndexPath(indexPath);
    if (!item) return tableView.rowHeight();
    const CellClass cls = cellClassForObject(*item);
    return cls.rowHeight ? cls.rowHeight(tableView, *item) : tableView.rowHeight();
}

int ListDataSource::numberOfRowsInSection(TableView&, int section) {
    return section == 0 ? static_cast<int>(items_.size()) : 0;
}

std::shared_ptr<TableViewCell> ListDataSource::cellForRowAtIndexPath(TableView& tableView,
                                                                     IndexPath indexPath) {
    auto item = objectForRowAtIndexPath(indexPath);
    if (!item) return nullptr;
    const CellClass cls = cellClassForObject(*item);
    std::shared_ptr<TableFieldCell> cell =
        std::dynamic_pointer_cast<TableFieldCell>(tableView.dequeueReusableCellWithIdentifier(cls.name));
    // Reached with null when the table gave no cell, or one that is no TableFieldCell.
    if (!cell && cls.make) cell = cls.make(cls.name);
    if (!cell) return nullptr;
    // Runs for recycled and new cells alike, so a reused cell is handed its new row's item.
    cell->setObject(item);
    return cell;
}

} // namespace ui
