#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/Color.h"
#include "trade/framework/KTRichGridRows.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace ui {
class ImageView;
class ScrollView;
} // namespace ui

class KTRichRowCell;
class KTRichTitleBar;
class RukRefreshTableHeaderView;

// The query grid of the trade list pages: a locked first column (one value,
// or two stacked after setStockMerge) beside fields that scroll sideways,
// a title bar over each, optional check marks for picking rows, and pull
// views for paging. The grid knows nothing of requests: a page turns each
// reply into rows (texts, or the reply's own records read when drawn) and,
// on every reply, calls showMoreStyle, fillWithData (or fillWithRows) and
// reloadTableView, in that order.
//
//   grid = ui::View::create<KTRichTableView>(frame, KTRichTableView::kStyleLocked);
//   grid->setStockMerge();
//   grid->setQueryEvent([](void* page, int kind) { static_cast<MyPage*>(page)->queryMoreType(kind); }, this);
//   ...
//   grid->showMoreStyle(full ? 1 : 0);
//   grid->fillWithData(titles, rows, colors);
//   grid->reloadTableView();
//
// Styles: 0 one table without title bar, 1 one table under its title bar,
// 2 a locked column and a scrolling table, each under its title bar.
// Column widths follow the widest text of each field (bold 16 pt, plus 10),
// the locked column's up to half the grid (kLockedShare);
// a cell shows and measures no more of a text than its first 16 KiB, and a
// reload lays out no more than kMeasuredBytesPerReload of texts to measure
// them: past that, a column is as wide as a close upper bound of its texts;
// a value holding "\n" shows its second line in grey below the first.
// Every row has its own check flag (no limit on the row count).
class KTRichTableView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using SelectEvent = std::function<void(void* delegate, int row)>;
    using QueryEvent = std::function<void(void* delegate, int kind)>; // 0 refresh, 1 more
    using SortEvent = std::function<void(void* delegate, int field, int sortType)>;

    static constexpr int kStyleNoTitle = 0;
    static constexpr int kStylePlain = 1;
    static constexpr int kStyleLocked = 2;
    static constexpr int kMaxFields = 100;
    static constexpr double kPullDistance = 65;
    static constexpr int kDividerTag = 201;
    static constexpr std::size_t kMeasuredBytesPerReload = std::size_t(256) << 10;
    // The most of the grid's width the locked column takes: the figures
    // keep at least the other half (160 points of a portrait screen, two
    // figures side by side), however long a name the reply holds.
    static constexpr double kLockedShare = 0.5;

    KTRichTableView(const gfx::Rect& frame, int style);
    ~KTRichTableView() override;

    // ---- Set-up
    // The locked column shows two values (name over code).
    void setStockMerge() { lockMergeNums_ = 2; }
    // Check marks on, every flag cleared (call before the first fill).
    void showMultSelected();
    // Alignment bytes (0 left, 1 centre, 2 right) in the full field
    // numbering, locked fields first; at most kMaxFields are kept, the rest
    // are right-aligned.
    void setTextAlignments(const std::vector<std::uint8_t>& alignments);
    void setTextAlignments(const std::uint8_t* alignments, int fieldCount);
    void setTextAlignments(const std::uint8_t* alignments, const std::uint8_t* titleAlignments, int fieldCount);
    // Rows coloured by the sign of the number in this field (red above 0,
    // green below, white at 0).
    void setColorByFieldIndex(int index) { colorIndex_ = index; }
    // Title style of the next fill: 0 labels, other values sortable titles.
    void setTitleBarStyle(int style) { barStyle_ = style; }
    void setSelectEvent(SelectEvent event, void* delegate);
    void setQueryEvent(QueryEvent event, void* delegate);
    void setSortEvent(SortEvent event, void* delegate);

    // ---- Data and layout
    // Titles and value rows (and colour rows, one colour per value), taken
    // as they are; nothing changes on screen until reloadTableView. Style 2
    // cuts each row into its locked texts and its scrolling texts.
    void fillWithData(std::vector<std::string> titles, std::vector<std::vector<std::string>> values);
    void fillWithData(std::vector<std::string> titles, std::vector<std::vector<std::string>> values,
                      std::vector<std::vector<gfx::Color>> colors);
    // The same with rows that make their texts when asked: the grid keeps
    // the rows, and the texts only of the cells it shows.
    void fillWithRows(std::vector<std::string> titles, std::shared_ptr<const KTRichGridRows> rows);
    // Forgets the selection, measures the columns, lays out and reloads.
    void reloadTableView();
    // As reloadTableView in a new frame, keeping the selected row.
    void layoutWithFrame(const gfx::Rect& frame);
    // Pull views: 0 none, 1 the bottom (load more), 2 bottom and top.
    void showMoreStyle(int style);
    void refreshLeftRightFlag();

    // ---- Queries
    int rowCount() const { return rows_ ? rows_->rowCount() : 0; }
    // The main table's cell of the selected row (null when none is shown).
    KTRichRowCell* getSelectedCell() const;
    gfx::Point getTableViewOffset() const;
    // The row's texts (locked texts first); nothing out of range.
    std::optional<std::vector<std::string>> getRowData(int row) const;
    // The rows of the last fill (null before the first).
    const std::shared_ptr<const KTRichGridRows>& rows() const { return rows_; }
    // One flag per row (1 marked).
    const std::vector<std::uint8_t>& getSelectedFlags() const { return selectedFlags_; }
    // With check marks on: marks or clears every row and reloads.
    void setFlagAllSelected(bool selected);
    void setSelectedRowHighlight(int row);
    int getSelectedRowIndex() const { return selectedIndex_; }
    const std::vector<double>& columnWidths() const { return widths_; }
    double lockedWidth() const { return lockWidth_; }

    // ---- Parts (for pages and tests)
    ui::TableView& tableView() const { return *tableView_; }
    ui::TableView* lockTableView() const { return lockTableView_.get(); }
    ui::ScrollView& scrollView() const { return *scrollView_; }
    KTRichTitleBar& titleBar() const { return *titleBar_; }
    KTRichTitleBar* lockTitleBar() const { return lockTitleBar_.get(); }
    ui::ImageView& leftFlag() const { return *leftFlag_; }
    ui::ImageView& rightFlag() const { return *rightFlag_; }
    RukRefreshTableHeaderView* refreshHeaderView() const { return refreshHeaderView_.get(); }
    RukRefreshTableHeaderView* refreshBottomView() const { return refreshBottomView_.get(); }
    int tableStyle() const { return tableStyle_; }
    int lockMergeNums() const { return lockMergeNums_; }

    // ---- Called by the title bar and the row cells
    void sortByIndex(int index, int sortType);
    void setRowHighlight(bool highlighted, KTRichRowCell* source);

    // ---- Table and scrolling
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

private:
    void initUIWithStyle();
    void computeWidths();
    void layoutTables(const gfx::Rect& frame);
    // The widest the locked column may be in the grid's present width.
    double lockedRoom() const;
    double textWidth(std::string_view text);
    // The widest line of the scrolling texts at `field` of every row (or,
    // for field -1, of every locked text) plus the padding, and at least
    // `atLeast`; only the texts that could be wider than the widest
    // measured so far are measured.
    double widestValue(int field, double atLeast);
    // The row's locked texts and scrolling texts (style 2; in the other
    // styles every text scrolls).
    int lockedCount(int row) const;
    int scrollingCount(int row) const;
    void scrollingTexts(int row, std::vector<std::string>& out) const;
    gfx::Color ruleColor(const std::vector<std::string>& row) const;
    void placeFlags(bool scrolling);
    void placePullViews();
    void followPull(ui::ScrollView& dragged);
    void selectInBoth(int row);
    bool showsTitleBar() const { return tableStyle_ != kStyleNoTitle; }
    ui::TableView& checkTable() const;

    bool showMultSelected_ = false;
    int selectedIndex_ = 0;
    void* selectDelegate_ = nullptr;
    void* queryDelegate_ = nullptr;
    void* sortDelegate_ = nullptr;
    int colorIndex_ = -1;
    int lockMergeNums_ = 1;
    std::vector<std::uint8_t> selectedFlags_;
    std::vector<std::uint8_t> fieldTextAlignment_;
    std::vector<std::uint8_t> titleAlignment_;
    int moreStyle_ = 0;
    int barStyle_ = 0;
    // The rows of the last fill; in style 2 each row's first lockCount_
    // texts are its locked ones, and no more scrolling texts than
    // scrollLimit_ are shown.
    std::shared_ptr<const KTRichGridRows> rows_;
    int lockCount_ = 0;
    int scrollLimit_ = 0;
    std::shared_ptr<KTRichTitleBar> lockTitleBar_;
    std::shared_ptr<KTRichTitleBar> titleBar_;
    std::shared_ptr<ui::TableView> lockTableView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    SelectEvent selectEvent_;
    SortEvent sortEvent_;
    QueryEvent queryEvent_;
    int tableStyle_ = kStyleLocked;
    std::shared_ptr<ui::ImageView> leftFlag_;
    std::shared_ptr<ui::ImageView> rightFlag_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshBottomView_;
    std::shared_ptr<ui::View> divider_;

    std::vector<double> widths_;
    double lockWidth_ = 0;
    std::vector<double> lockWidths_; // {lockWidth_}, kept for the cells
    bool syncing_ = false;
    // Measured text widths by text, kept across reloads (a grid's texts
    // repeat: codes, names, flags, dates).
    std::unordered_map<std::string, double> widthCache_;
    // Bytes laid out to measure them in this reload.
    std::size_t measuredBytes_ = 0;
    // Scratch of the width pass and of the cells (kept to reuse their memory).
    struct WidthCandidate {
        double bound;
        int row;
        int index;
    };
    std::vector<WidthCandidate> candidates_;
    std::string text_;
    std::vector<std::string> cellTexts_;
    std::vector<gfx::Color> cellColors_;
};
