#pragma once

#include <memory>
#include <optional>

#include "ui/Application.h"
#include "ui/ListDataSource.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace ui {

// A screen built around one table fed by a list data source.
//
// Whenever the screen refreshes (its first appearance, and refresh()) the
// controller asks createDataSource() for the source, installs it on the
// table and reloads. A tap on a row reaches didSelectObject with the row's
// item; each row's height comes from its item's cell class. Subclasses
// override the scroll-view members of TableViewDelegate (scrollViewDidScroll
// and the others) to hear the table scroll.
//
// The controller is the table's delegate and keeps the data source alive;
// it clears both from the table when it goes away.
class TableController : public ViewController, public TableViewDelegate {
public:
    explicit TableController(TableViewStyle style = TableViewStyle::Plain);
    ~TableController() override;

    TableViewStyle tableViewStyle() const { return style_; }
    // Made with the view when none was set; kept in the screen's current
    // root view (a screen that replaces its root view in loadView finds the
    // table moved into the new one on the next call).
    TableView* tableView();
    void setTableView(std::shared_ptr<TableView> tableView);

    const std::shared_ptr<ListDataSource>& dataSource() const { return dataSource_; }
    void setDataSource(std::shared_ptr<ListDataSource> dataSource);

    // The hook: the data source for the screen's current content.
    virtual std::shared_ptr<ListDataSource> createDataSource() { return dataSource_; }
    // Asks for the data source again, installs it and reloads the table.
    virtual void refresh();
    // A tap on a row; the default does nothing.
    virtual void didSelectObject(const std::shared_ptr<TableItem>& object, IndexPath indexPath) {}

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    bool hasRefreshed() const { return refreshed_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    std::optional<double> heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

private:
    TableViewStyle style_;
    std::shared_ptr<TableView> tableView_;
    std::shared_ptr<ListDataSource> dataSource_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool refreshed_ = false;
};

} // namespace ui
