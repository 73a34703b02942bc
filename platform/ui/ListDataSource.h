#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/TableFieldCell.h"
#include "ui/TableView.h"

namespace ui {

// A table's rows as a list of items in one section. For each item it picks a
// cell class (cellClassForObject), takes a cell of that class from the table
// (by the class name) or makes one, and hands it the item; the row height
// comes from the same cell class.
class ListDataSource : public TableViewDataSource {
public:
    ListDataSource() = default;
    explicit ListDataSource(std::vector<std::shared_ptr<TableItem>> items) : items_(std::move(items)) {}

    std::vector<std::shared_ptr<TableItem>>& items() { return items_; }
    const std::vector<std::shared_ptr<TableItem>>& items() const { return items_; }

    // The item of a row, or null outside the list.
    std::shared_ptr<TableItem> objectForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForObject(const TableItem& object) const;

    // The toolkit's rule: activity, error and long-text fields get their own
    // cells, any other item a plain field cell. Override to map more; fall
    // back to the base for the rest.
    virtual CellClass cellClassForObject(const TableItem& object);
    double heightForRow(TableView& tableView, IndexPath indexPath);

    int numberOfRowsInSection(TableView& tableView, int section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

private:
    std::vector<std::shared_ptr<TableItem>> items_;
};

} // namespace ui
