/*
 * Fetches a stock's report list and then, row by row as they are touched, the report texts. Both
 * kinds of request are answered in responds, which tells them apart by their class and drops
 * replies that no longer match what is shown. selected_ is the row whose text is awaited, or -1
 * for none; together with the list and its two flags it is reset when the stock changes, so
 * nothing of the old stock carries over.
 */
#include "market/KTUIResearchInfoController.h"

#include <cmath>

#include "market/kpShowGoodsController.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "ui/AlertView.h"

namespace {

void showAlert(const std::string& title, const std::string& message) {
    auto alert = ui::View::create<ui::AlertView>(title, message, nullptr, std::string("关闭"));
    alert->show();
}

} // namespace

KTUIResearchInfoController::KTUIResearchInfoController() : kpStockOverlayController("个股研报", 100, 101, false) {}

KTUIResearchInfoController::~KTUIResearchInfoController() {
    // Deregistering keeps a late reply from reaching a destroyed object, and the table may have
    // other owners, so its pointer back here is cleared too.
    ZELManager::sharedZELManager().removeObserver(this);
    if (tableView_) tableView_->setDelegate(nullptr);
}

void KTUIResearchInfoController::setStock(std::shared_ptr<stockSelf> stock) {
    // Two stock objects with the same quote code count as one stock: the list held and a request
    // on its way both stay valid.
    if (stock == stock_ || (stock && stock_ && stock->quoteCode() == stock_->quoteCode())) return;
    kpBaseController::setStock(std::move(stock));
    // A new list is made instead of emptying the old one, because the table still shares the old
    // one until UpdateData hands it the new source.
    data_ = std::make_shared<StockResearchRecords>();
    hasData_ = false;
    listPending_ = false;
    selected_ = -1;
    if (isViewLoaded()) {
        UpdateData();
        setTitle();
    }
}

void KTUIResearchInfoController::loadView() {
    kpBaseController::loadView();
    view()->setBackgroundColor(gfx::Color::clear());
    initTitleBar();
    setTitle();
    tableView_ = ui::View::create<KTUITableView>(
        view()->bounds(), std::vector<KTUITableViewField>{{0, "标题", false, 0, 14}, {0, "机构评级", false, 0, 17}});
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    setColumnWidths(view()->bounds().width());
    UpdateData();
}

void KTUIResearchInfoController::setTitle() {
    setTitleName(stock_ ? stock_->goodsName.value_or("") : "");
}

void KTUIResearchInfoController::setColumnWidths(double width) {
    // The second column takes the remainder, so the two add up to the full width: 320 gives 213
    // and 107. The indexes rely on the two fields passed in loadView.
    auto& fields = tableView_->fields();
    fields[0].width = std::floor(width * 2 / 3);
    fields[1].width = width - fields[0].width;
    tableView_->setNeedsLayout();
}

void KTUIResearchInfoController::layoutSubviewsForView(DelegatingView& root) {
    const double w = root.bounds().width(), h = root.bounds().height();
    const bool portrait = layoutOverlay(root.bounds());
    tableView_->setFrame(portrait ? gfx::Rect{0, 44, w, h - 44} : gfx::Rect{0, 0, w, h});
    setColumnWidths(w);
}

void KTUIResearchInfoController::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    if (!hasData_) sendRequest();
}

void KTUIResearchInfoController::sendPackage() {
    // Before the view is loaded nothing is sent; viewDidAppear asks for the list later, as
    // hasData_ is still false.
    if (!hasData_ && isViewLoaded()) sendRequest();
}

void KTUIResearchInfoController::sendRequest() {
    // viewDidAppear and sendPackage can both come here for the same stock, and listPending_ keeps
    // the second from sending the request twice.
    if (!stock_ || listPending_) return;
    listPending_ = true;
    showWait();
    askAboutShown(ZELRequest_StockReports::requestWithObserver(this, stock_->strCode));
}

void KTUIResearchInfoController::SendRequest(const std::string& reportId) {
    showWait();
    askAboutShown(
        ZELRequest_StockReportsNews::requestWithObserver(this, ZELRequest_StockReports::articleFunction(), reportId));
}

std::string KTUIResearchInfoController::shownSubject(const ZELBaseRequest& request) const {
    std::string subject = kpStockSubject(stock_.get());
    if (dynamic_cast<const ZELRequest_StockReportsNews*>(&request)) {
        subject += "|";
        // The report's id is part of the subject, so a text is matched to the row awaited as well
        // as to the stock. The range test covers a selected_ of -1.
        if (selected_ >= 0 && std::size_t(selected_) < data_->size())
            subject += (*data_)[std::size_t(selected_)]->rid.value_or("");
    }
    return subject;
}

void KTUIResearchInfoController::tableViewDidSelectRow(KTUITableView&, ui::TableView&, ui::IndexPath indexPath) {
    if (selected_ >= 0) return; // a text is on its way
    const int row = indexPath.row;
    if (row < 0 || std::size_t(row) >= data_->size()) return;
    const auto report = (*data_)[std::size_t(row)];
    // A text fetched earlier is shown straight from the record, with no request and no change to
    // selected_.
    if (report->content) {
        showReport(*report);
        return;
    }
    // Set before the request goes out, since shownSubject reads selected_ to name the report that
    // is awaited.
    selected_ = row;
    SendRequest(report->rid.value_or(""));
}

void KTUIResearchInfoController::showReport(const StockResearchRecord& report) {
    showAlert(report.title.value_or(""), report.content.value_or(""));
}

void KTUIResearchInfoController::responds(ZELBaseRequest& request) {
    auto* list = dynamic_cast<ZELRequest_StockReports*>(&request);
    auto* text = dynamic_cast<ZELRequest_StockReportsNews*>(&request);
    // An answer for the stock shown before, or for a report no longer
    // awaited, is dropped: it neither ends the present wait nor changes the
    // list.
    if (!answersShown(request)) return;
    // Cleared before success is looked at, so that a failed list can be asked for again.
    if (list) listPending_ = false;
    const auto& answer = request.response;
    if (!answer || !answer->bsucess) {
        // A failed text leaves the report free to be touched again; a failed
        // list is asked again on the next appearance. Either says why.
        if (text) selected_ = -1;
        if (list || text)
            showFailure(request);
        else
            hideWait();
        return;
    }
    auto* items = dynamic_cast<ZELInfoListResponse*>(answer.get());
    if (!items || (!list && !text)) {
        hideWait();
        return;
    }
    // An empty list leaves hasData_ false, so the next appearance asks again; an empty text frees
    // the rows for another touch.
    if (items->infolistArray.empty()) {
        if (text) selected_ = -1;
        showAlert("温馨提示", kNoReportsMessage);
        hideWait();
        return;
    }
    if (list) {
        // The reports are the reply's entries; a report's record is made
        // when its row is drawn or touched.
        data_ = std::make_shared<StockResearchRecords>(items->infolistArray);
        selected_ = -1; // a text still on its way belongs to the old list
        hasData_ = true;
    } else if (selected_ >= 0 && std::size_t(selected_) < data_->size() &&
               (*data_)[std::size_t(selected_)]->rid == text->newsID) {
        const auto& item = items->infolistArray.front();
        auto& report = *(*data_)[std::size_t(selected_)];
        // Kept on the record so that the next touch on this row finds the text in
        // tableViewDidSelectRow.
        report.content = item.text("Content");
        selected_ = -1;
        showReport(report);
    }
    UpdateData();
    hideWait();
}

void KTUIResearchInfoController::UpdateData() {
    // setStock and sendPackage may run before loadView has made the table; loadView calls this
    // again once it exists.
    if (!tableView_) return;
    tableView_->setSource(data_);
    tableView_->UpdateTableView();
}

void KTUIResearchInfoController::backButtonTouched() {
    if (backControl_) backControl_->showResearchInfo();
}
