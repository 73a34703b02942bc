#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/TableRowTops.h"
#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableRowMotion.h"
#include "ui/TableViewCell.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle };

// Answers what a table shows. Only numberOfRowsInSection and
// cellForRowAtIndexPath must be written. Not owned by the table: whoever sets
// it clears it (setDataSource(nullptr)) before it goes away.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& tableView) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // Take a cell with tableView.dequeueReusableCellWithIdentifier() and make
    // one when it gives none. A null answer leaves the row empty.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView,
                                                                 IndexPath indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual bool canEditRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return true; }
    virtual bool canMoveRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return false; }
    // The user confirmed a delete (or insert) on a row in editing mode. The
    // data source changes its model and then calls deleteRowsAtIndexPaths.
    virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle style,
                                    IndexPath indexPath) {}
    virtual void moveRowAtIndexPath(TableView& tableView, IndexPath from, IndexPath to) {}
};

// Told of a table's selection and asked for its measures. Only the members a
// delegate overrides are used; the measures answer std::nullopt when not
// given (the table's own values apply). Not owned: cleared by whoever sets
// it.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooterInSection(TableView& tableView, int section) {
        return std::nullopt;
    }
    // A view for the header (footer); null means none of the delegate's.
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, int section) {
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, int section) {
        return nullptr;
    }
    virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {}
    // The row to select instead, or std::nullopt to select none.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
    virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
        return indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView& tableView, IndexPath indexPath) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView,
                                                                    IndexPath indexPath) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string>
    titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
        return std::nullopt;
    }
    virtual void willBeginEditingRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
    virtual void didEndEditingRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
};

// A vertical list of rows in sections, drawn by cells that the data source
// hands out. Only the rows on screen have cells; a cell that scrolls away is
// kept under its reuse identifier and handed out again by
// dequeueReusableCellWithIdentifier, so scrolling makes no new cells once
// the screen is full.
//
// A tap on a row highlights its cell while the finger is down and selects it
// on release (willSelect, the old row deselected, didSelect); a finger that
// moves scrolls instead. Programmatic selection calls no delegate.
class TableView : public ScrollView {
public:
    explicit TableView(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return tableDelegate_; }
    void setDelegate(TableViewDelegate* delegate);

    // Asks the data source again for everything and lays out the visible rows.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    // The data source has already changed its model; the table takes the new
    // counts and keeps the selection on the same row. Where motion is drawn,
    // rows on screen move to their new places as the animation says
    // (TableRowMotion); between beginUpdates and endUpdates the changes move
    // together at the end.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;

    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    // ---- Geometry (content coordinates)
    gfx::Rect rectForSection(int section) const;
    gfx::Rect rectForHeaderInSection(int section) const;
    gfx::Rect rectForFooterInSection(int section) const;
    gfx::Rect rectForRowAtIndexPath(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point p) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<IndexPath> indexPathsForRowsInRect(const gfx::Rect& rect) const;

    // The header view shown for the section, or null when none is shown.
    View* headerViewForSection(int section) const {
        return section >= 0 && section < numberOfSections() ? sections_[std::size_t(section)].header.get() : nullptr;
    }
    // The cell showing the row, or null when the row is not on screen.
    TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;

    void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated);

    // ---- Selection
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                              TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }

    // ---- Editing
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    void setEditing(bool editing) { setEditing(editing, false); }
    // The user's confirmations, as the delete button and the reorder handle
    // give them: passed to the data source when the row allows it. Return
    // whether it was passed.
    bool commitDeleteByUser(IndexPath indexPath);
    bool moveRowByUser(IndexPath from, IndexPath to);

    // While editing, each row shows the delegate's editing style as a round
    // mark at its left and, when the data source lets it move, a grip at
    // its right. A tap on a delete mark asks to confirm: the row shows a red
    // button (the delegate's title, "删除" by default) that deletes it; a tap
    // on the mark again, or anywhere else in the table, takes the question
    // back. A finger on the grip lifts the row; the rows it passes make room
    // and lifting the finger moves it there (moveRowByUser).
    std::optional<IndexPath> deleteConfirmationRow() const { return confirming_; }
    void toggleDeleteConfirmation(TableViewCell& cell);
    void confirmDelete(TableViewCell& cell);
    // The grip's side of a move: false when the row cannot move. A reload
    // meanwhile keeps the move going while the row still exists.
    bool beginMovingCell(TableViewCell& cell);
    void moveCell(double dy);
    void endMovingCell(bool cancelled);
    bool isMovingRow() const { return moving_.has_value(); }
    bool touchesShouldCancelInContentView(const View& view) const override;

    // ---- Look
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s);
    gfx::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(gfx::Color c);
    View* tableHeaderView() const { return tableHeaderView_.get(); }
    void setTableHeaderView(std::shared_ptr<View> view);
    View* tableFooterView() const { return tableFooterView_.get(); }
    void setTableFooterView(std::shared_ptr<View> view);
    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);

    // How many cells the table has made room for (shown and kept for reuse).
    std::size_t cellPoolSize() const;

    void layoutSubviews() override;
    void setFrame(const gfx::Rect& frame) override;

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainHeaderHeight = 22;
    static constexpr double kGroupedHeaderHeight = 36;
    static constexpr double kGroupedSectionGap = 10;
    static constexpr double kGroupedInset = 10;

protected:
    void contentOffsetDidChange() override;
    void tapAt(gfx::Point p, const Touch& touch) override;
    void touchDownAt(gfx::Point p) override;
    void touchCancelledByDrag() override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        TableRowTops rowTops; // one more than rows: the end
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
        bool headerAsked = false;
        bool footerAsked = false;
    };
    struct Visible {
        IndexPath path;
        std::shared_ptr<TableViewCell> cell;
    };

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::vector<Section> sections_;
    std::vector<Visible> visible_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    bool loaded_ = false;
    int updateDepth_ = 0;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor_ = gfx::Color::white(0.88);
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<View> backgroundView_;
    bool inLayout_ = false;
    std::vector<IndexPath> wantedScratch_;
    std::optional<IndexPath> confirming_;
    // The row being moved by its grip: where it was, how far the finger took
    // it, and the row it would land on.
    struct Move {
        IndexPath from;
        double dy = 0;
        int to = 0;
    };
    std::optional<Move> moving_;
    // Row insertions and deletions waiting for the table to take them.
    TableRowMotion rowMotion_;

    void collectRowsInRect(const gfx::Rect& rect, std::vector<IndexPath>& out) const;
    void computeGeometry();
    void layoutVisibleRows();
    void recycleAll();
    void applyRowChanges();
    std::vector<TableRowMotion::Shown> shownRows() const;
    void recycle(std::shared_ptr<TableViewCell> cell);
    bool validPath(IndexPath p) const;
    gfx::Rect cellFrame(IndexPath p) const;
    void updateEditingControls(TableViewCell& cell, IndexPath p);
    std::string deleteConfirmationTitle(IndexPath p);
    void placeSupplementary(Section& s, int index, const gfx::Rect& visible);
    void ensureLoaded();
    void userSelect(IndexPath p);
    double contentWidth() const { return bounds().width(); }
};

} // namespace ui
