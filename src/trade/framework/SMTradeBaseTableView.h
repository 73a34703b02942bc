#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "ui/TableView.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class ScrollView;
} // namespace ui

// A trade page of records in a table whose fields scroll sideways, with an
// optional fixed name column at the left and control column at the right
// (each a table of its own that scrolls up and down with the records),
// header rows, scroll marks, a loading spinner and an optional "more" row.
// The subclass supplies the row count, the cells, the headers and the
// queries. Layouts: 0 records only, 1 name column, 2 control column, 3 both.
class SMTradeBaseTableView : public SMTradeBaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 30;
    static constexpr int kMoreCellTag = 1001;

    explicit SMTradeBaseTableView(const gfx::Rect& frame) : SMTradeBaseTableView(frame, 0) {}
    SMTradeBaseTableView(const gfx::Rect& frame, std::uint32_t style);
    ~SMTradeBaseTableView() override;

    // ---- Hooks
    void updateData() override;
    void errorAction(std::int16_t code, const std::string& message) override;
    void initUI() override;
    virtual gfx::Rect getScrollViewRect();
    void setTradeFrame(const gfx::Rect& frame) override;
    virtual bool isShowMore() { return false; }
    virtual int getRecordFieldCount() { return 1; }
    virtual int getPerFieldWidth() { return 90; }
    virtual int getRecordTableWidth();
    virtual std::shared_ptr<ui::TableViewCell> getCell(int row) { return nullptr; }
    virtual std::shared_ptr<ui::TableViewCell> getStockNameCell(int row) { return nullptr; }
    virtual std::shared_ptr<ui::TableViewCell> getControlCell(int row) { return nullptr; }
    virtual int getStockNameWidth() { return 80; }
    virtual int getControlWidth() { return 40; }
    virtual int getRowInSection() { return 0; }
    virtual std::shared_ptr<ui::View> getTableTitle();
    virtual std::shared_ptr<ui::View> getStockNameTitle();
    virtual std::shared_ptr<ui::View> getControlTitle();
    virtual void indexSortBy(ui::Button* button) {}
    virtual void queryTodayData() {}
    virtual void queryHistoryFrom(std::int32_t start, std::int32_t end, int fromID) {}
    // A record tapped (the "more" row included, and the "more" row when the
    // records are scrolled to their end).
    virtual void recordSelected(int row) {}

    // ---- Operations
    void setQueryWithStartDate(std::int32_t start, std::int32_t end) {
        m_nStartDate = start;
        m_nEndDate = end;
    }
    void addFieldToCell(ui::TableViewCell& cell, const std::shared_ptr<ui::Label>& label);
    std::shared_ptr<ui::TableViewCell> getLastCell();
    std::shared_ptr<ui::View> initTableTitleWithFields(const std::vector<std::string>& fields,
                                                      const std::optional<std::vector<int>>& widths = std::nullopt);
    std::shared_ptr<ui::View> initStockNameTitleWithField(const std::string& field);
    std::shared_ptr<ui::View> initControlNameTitleWithField(const std::string& field);

    ui::TableView& m_table() const { return *table_; }
    ui::TableView* m_stockNameTable() const { return stockNameTable_.get(); }
    ui::TableView* m_controlTable() const { return controlTable_.get(); }
    ui::ScrollView& m_scrollView() const { return *scrollView_; }
    ui::ActivityIndicatorView& m_loadWaitView() const { return *loadWaitView_; }
    ui::ImageView* m_leftFlag() const { return leftFlag_.get(); }
    ui::ImageView* m_rightFlag() const { return rightFlag_.get(); }
    std::uint32_t m_cellStyle() const { return cellStyle_; }

    std::int32_t m_nSortType = 0;
    bool m_bDESC = false;
    bool m_bToday = true;
    std::int32_t m_nStartDate = 0;
    std::int32_t m_nEndDate = 0;

    // ---- Table answers
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    std::shared_ptr<ui::View> tableTitleView_;
    std::shared_ptr<ui::View> stockNameTitleView_;
    std::shared_ptr<ui::View> controlNameTitleView_;

private:
    std::shared_ptr<ui::TableView> makeTable(const gfx::Rect& frame);
    std::shared_ptr<ui::View> fixedTitle(const std::string& field, double width, bool lineAtRight);
    void followMarks(ui::ScrollView& scrolled);
    void centreSpinner();

    std::uint32_t cellStyle_ = 0;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::TableView> stockNameTable_;
    std::shared_ptr<ui::TableView> controlTable_;
    std::shared_ptr<ui::ActivityIndicatorView> loadWaitView_;
    std::shared_ptr<ui::ImageView> leftFlag_;
    std::shared_ptr<ui::ImageView> rightFlag_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::shared_ptr<ui::Button>> titleButtons_;
    bool syncing_ = false;
};
