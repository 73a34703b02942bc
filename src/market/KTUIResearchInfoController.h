#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "market/KTUITableView.h"
#include "market/StockResearchRecords.h"
#include "market/kpStockOverlayController.h"

// The research reports on one stock, over the stock page: title and the
// institution's rating per report in a record table. Touching a report
// fetches its text once and shows it in an alert. The list is fetched once
// per stock; nothing is refreshed periodically. A list or text that cannot
// be had leaves words in place of the wait; the list is asked again on the
// next appearance, the text on the next touch.
class KTUIResearchInfoController : public kpStockOverlayController, public KTUITableViewDelegate {
public:
    static constexpr const char* kNoReportsMessage = "抱歉,该股没有相关研报信息";

    KTUIResearchInfoController();
    ~KTUIResearchInfoController() override;

    // The reports of the last list; a report's record is made when its row
    // is drawn or touched.
    const StockResearchRecords& data() const { return *data_; }
    bool hasData() const { return hasData_; }
    std::int32_t selected() const { return selected_; }
    KTUITableView* tableView() const { return tableView_.get(); }

    void setStock(std::shared_ptr<stockSelf> stock) override;
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void viewDidAppear(bool animated) override;
    // Fetches the list when none is held (the stock page calls it after a
    // stock change).
    void sendPackage() override;
    bool implementsSendPackage() const override { return false; }
    void responds(ZELBaseRequest& request) override;
    // The stock shown, and for a text the report awaited.
    std::string shownSubject(const ZELBaseRequest& request) const override;
    void backButtonTouched() override;

    void sendRequest();
    void SendRequest(const std::string& reportId);
    void tableViewDidSelectRow(KTUITableView& table, ui::TableView& pane, ui::IndexPath indexPath) override;
    void UpdateData();

private:
    std::shared_ptr<StockResearchRecords> data_ = std::make_shared<StockResearchRecords>();
    bool hasData_ = false;     // a list reply came for this stock
    bool listPending_ = false; // the list request is on its way
    std::int32_t selected_ = -1;
    std::shared_ptr<KTUITableView> tableView_;

    void setTitle();
    void setColumnWidths(double width);
    void showReport(const StockResearchRecord& report);
};
