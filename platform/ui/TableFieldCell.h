#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/TableField.h"
#include "ui/TableViewCell.h"

namespace ui {

class ActivityIndicatorView;
class TableView;

// A table cell that shows a row item. The list data source hands each cell
// its item with setObject; subclasses override setObject (calling the base)
// to fill their views, and give their row height through their cell class
// (see CellClass).
class TableFieldCell : public TableViewCell {
public:
    TableFieldCell(const gfx::Rect& frame, std::string reuseIdentifier);

    const std::shared_ptr<TableItem>& object() const { return object_; }
    // Shows a TableField's text in the text label.
    virtual void setObject(std::shared_ptr<TableItem> object);

    // The height of a plain row: 44, or more for a long text (as many lines
    // as its label shows, gfx::kMostLinesShown at the most).
    static double rowHeightForObject(TableView& tableView, const TableItem& object);

private:
    std::shared_ptr<TableItem> object_;
};

// A row with a spinner left of its text.
class TableActivityCell : public TableFieldCell {
public:
    TableActivityCell(const gfx::Rect& frame, std::string reuseIdentifier);
    void setObject(std::shared_ptr<TableItem> object) override;
    void layoutSubviews() override;
    ActivityIndicatorView& spinner() const { return *spinner_; }
    static double rowHeightForObject(TableView& tableView, const TableItem& object) { return 44; }

private:
    std::shared_ptr<ActivityIndicatorView> spinner_;
};

// A row that reports a failure: the title, and the subtitle under it in grey.
class TableErrorCell : public TableFieldCell {
public:
    TableErrorCell(const gfx::Rect& frame, std::string reuseIdentifier);
    void setObject(std::shared_ptr<TableItem> object) override;
    static double rowHeightForObject(TableView& tableView, const TableItem& object) { return 88; }
};

// How a list data source makes and measures the cells of one cell class.
// The name is the reuse identifier.
struct CellClass {
    std::string name;
    std::function<std::shared_ptr<TableFieldCell>(const std::string& reuseIdentifier)> make;
    std::function<double(TableView&, const TableItem&)> rowHeight;

    // For a cell class T made as T(frame, reuseIdentifier) with a static
    // rowHeightForObject(TableView&, const TableItem&).
    template <class T>
    static CellClass of(std::string name) {
        return {std::move(name),
                [](const std::string& id) {
                    return std::make_shared<T>(gfx::Rect{0, 0, 320, 44}, id);
                },
                [](TableView& t, const TableItem& o) { return T::rowHeightForObject(t, o); }};
    }
};

} // namespace ui
