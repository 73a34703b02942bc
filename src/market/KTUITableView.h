#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "market/IntentQuotedRecord.h"
#include "market/KTUIBaseTableViewCell.h"
#include "market/KTUITableCellbkView.h"
#include "market/KTUITableViewField.h"
#include "market/StockResearchRecord.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class KTUITableView;
class RukRefreshTableHeaderView;

// One row of the record table: a research report or an intention quote
// (a table holds records of one kind).
using KTUITableRecord = std::variant<std::monostate, std::shared_ptr<StockResearchRecord>,
                                     std::shared_ptr<IntentQuotedRecord>>;
using KTUITableRecords = std::vector<KTUITableRecord>;

// What a table shows: how many rows, and a row's record and height when the
// table asks for them (it asks the heights of every row, the records of the
// rows it draws).
class KTUITableRecordSource {
public:
    virtual ~KTUITableRecordSource() = default;
    virtual std::size_t count() const = 0;
    // The record of a row below count().
    virtual KTUITableRecord record(std::size_t row) const = 0;
    // A research report's calcHeight, any other row 40.
    virtual double height(std::size_t row) const;
};

// Told of a row tap, once per tap, with the pane that was tapped.
class KTUITableViewDelegate {
public:
    virtual ~KTUITableViewDelegate() = default;
    virtual void tableViewDidSelectRow(KTUITableView& table, ui::TableView& pane, ui::IndexPath indexPath) = 0;
};

// A two-pane record table: the first column stays at the left, the other
// columns scroll sideways; the panes scroll together vertically and a row
// is selected and highlighted in both halves. Each pane has a header bar.
// The paging views (a header above and a footer below) appear when the
// owner turns paging on; the owner ends a load with
// dataSourceDidFinishLoadingNewData.
class KTUITableView : public ui::View,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public KTUIBaseTableViewCellTouchDelegate {
public:
    static constexpr int kTitleTag = 0x1000;
    static constexpr int kFieldTag = 0x2000;
    static constexpr int kRowViewTag = 0x4000;
    static constexpr double kPullDistance = 65;

    KTUITableView(const gfx::Rect& frame, std::vector<KTUITableViewField> fields);
    explicit KTUITableView(const gfx::Rect& frame = {}) : KTUITableView(frame, {}) {}
    ~KTUITableView() override;

    // The records shown, one per row; the owner may keep and change the
    // same list and then call UpdateTableView.
    const std::shared_ptr<KTUITableRecords>& data() const { return data_; }
    void setData(std::shared_ptr<KTUITableRecords> data);
    // Or a source that makes each row's record when it is asked for.
    const std::shared_ptr<KTUITableRecordSource>& source() const { return source_; }
    void setSource(std::shared_ptr<KTUITableRecordSource> source);
    void UpdateTableView() { reloadData(); }
    void reloadData();

    // The columns, changed in place by the owner (then lay the table out).
    std::vector<KTUITableViewField>& fields() { return fields_; }

    KTUITableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(KTUITableViewDelegate* delegate) { delegate_ = delegate; }
    std::int32_t selected() const { return selected_; }
    void setSelected(std::int32_t column) { selected_ = column; }
    std::int32_t start() const { return start_; }
    bool bmoreLoading() const { return bmoreLoading_; }
    void setBmoreLoading(bool on);
    bool reloading() const { return reloading_; }
    std::uint32_t selectedRow() const { return selectedRow_; }

    // Ends a page load 3 s later.
    void reloadTableViewDataSource();
    void doneLoadingTableViewData() { dataSourceDidFinishLoadingNewData(); }
    void dataSourceDidFinishLoadingNewData();

    ui::TableView& tableViewTitle() const { return *tableViewTitle_; }
    ui::TableView& tableViewField() const { return *tableViewField_; }
    ui::ScrollView& horscrollView() const { return *horscrollView_; }
    KTUITableCellbkView& bkViewTitle() const { return *bkViewTitle_; }
    KTUITableCellbkView& bkViewField() const { return *bkViewField_; }
    const std::vector<std::shared_ptr<ui::Button>>& headerButtons() const { return buttons_; }
    ui::ImageView& leftArrow() const { return *left_; }
    ui::ImageView& rightArrow() const { return *right_; }
    RukRefreshTableHeaderView* refreshHeaderView() const { return refreshHeaderView_.get(); }
    RukRefreshTableHeaderView* refreshBottomView() const { return refreshBottomView_.get(); }

    void layoutSubviews() override;

    // ---- Panes
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    void onCellSelected(KTUIBaseTableViewCell& cell, bool selected) override;
    void onCellHighlighted(KTUIBaseTableViewCell& cell, bool highlighted) override;

private:
    std::vector<KTUITableViewField> fields_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ScrollView> horscrollView_;
    std::shared_ptr<ui::TableView> tableViewTitle_;
    std::shared_ptr<ui::TableView> tableViewField_;
    std::shared_ptr<KTUITableCellbkView> bkViewTitle_;
    std::shared_ptr<KTUITableCellbkView> bkViewField_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::shared_ptr<ui::ImageView> left_, right_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshHeaderView_, refreshBottomView_;
    std::shared_ptr<KTUITableRecords> data_;
    std::shared_ptr<KTUITableRecordSource> source_; // data_'s rows, or the owner's source
    KTUITableViewDelegate* delegate_ = nullptr; // not owned
    std::int32_t selected_ = 0;
    std::int32_t start_ = 0;
    std::uint32_t selectedRow_ = 0;
    bool reloading_ = false;
    bool bmoreLoading_ = false;
    double laidOutWidth_ = 0; // the width the rows were last built for
    bool mirroring_ = false;

    KTUITableRecord recordAt(int row) const;
    struct RowSide;
    template <class IntentView, class ResearchView>
    std::shared_ptr<ui::TableViewCell> rowCell(ui::TableView& tableView, int row, const RowSide& side);
    std::shared_ptr<ui::TableViewCell> titleCell(ui::TableView& tableView, int row);
    std::shared_ptr<ui::TableViewCell> fieldCell(ui::TableView& tableView, int row);
    void buildHeaders();
    void rebuildPagingViews();
    void startLoad(RukRefreshTableHeaderView* view, bool top);
};
