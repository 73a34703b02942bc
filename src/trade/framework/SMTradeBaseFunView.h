#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "ui/TableView.h"

// A trade form as a fixed, non-scrolling table of labelled rows whose
// contents the subclass supplies (getFieldCount, getFieldHeight,
// getCellAtIndexPath). The table asks for its rows when it is first laid
// out, so a subclass's row views are in place by then.
class SMTradeBaseFunView : public SMTradeBaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The table fills the frame.
    explicit SMTradeBaseFunView(const gfx::Rect& frame);
    // The table in the given rectangle; one label per row.
    SMTradeBaseFunView(const gfx::Rect& frame, std::vector<std::string> fieldNames, const gfx::Rect& funRect);
    ~SMTradeBaseFunView() override;

    // ---- Hooks
    virtual int getFieldCount() { return 0; }
    virtual double getFieldHeight();
    // A new view for the row (the form keeps the widgets it puts in it).
    virtual std::shared_ptr<ui::View> getCellAtIndexPath(int row) { return nullptr; }

    ui::TableView& m_funTableView() const { return *funTableView_; }
    const std::vector<std::string>& m_fieldNames() const { return fieldNames_; }
    const gfx::Rect& m_cellFieldNameRect() const { return cellFieldNameRect_; }
    const gfx::Rect& m_cellFieldRect() const { return cellFieldRect_; }
    // Asks the table for its rows again.
    void reloadRows();

    // ---- Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

protected:
    std::vector<std::string> fieldNames_;
    gfx::Rect cellFieldNameRect_;
    gfx::Rect cellFieldRect_;

private:
    void buildTable(const gfx::Rect& rect);

    std::shared_ptr<ui::TableView> funTableView_;
};
