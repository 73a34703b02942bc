#include "market/KTUIResearchInfoController.h"

#include <cmath>

#include "gfx/Image.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/DrawingFunctions.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

void showAlert(const std::string& title, const std::string& message) {
    auto alert = ui::View::create<ui::AlertView>(title, message, nullptr, std::string("关闭"));
    alert->show();
}

std::shared_ptr<ui::Label> titleLabel(int tag, std::int32_t fontType) {
    auto label = ui::View::create<ui::Label>();
    label->setTag(tag);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    if (auto font = FontForType(fontType)) label->setFont(*font);
    return label;
}

} // namespace

KTUIResearchInfoController::KTUIResearchInfoController() = default;

KTUIResearchInfoController::~KTUIResearchInfoController() {
    ZELManager::sharedZELManager().removeObserver(this);
    if (tableView_) tableView_->setDelegate(nullptr);
    if (hud_) hud_->removeFromSuperview();
}

void KTUIResearchInfoController::setStock(std::shared_ptr<stockSelf> stock) {
    if (stock == stock_ || (stock && stock_ && stock->quoteCode() == stock_->quoteCode())) return;
    kpBaseController::setStock(std::move(stock));
    data_.clear();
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
    tableView_ = ui::View::create<KTUITableView>(
        view()->bounds(), std::vector<KTUITableViewField>{{0, "标题", false, 0, 14}, {0, "机构评级", false, 0, 17}});
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    setColumnWidths(view()->bounds().width());
    UpdateData();
}

void KTUIResearchInfoController::initTitleBar() {
    titlebar_ = ui::View::create<ui::ImageView>(gfx::Image::named("title_bg.png"));
    titlebar_->setUserInteractionEnabled(true);
    nameLabel_ = titleLabel(100, 2);
    kindLabel_ = titleLabel(101, 1);
    titlebar_->addSubview(nameLabel_);
    titlebar_->addSubview(kindLabel_);
    auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
    auto image = gfx::Image::named("backbutton.png");
    back->setBackgroundImage(image, ui::ControlState::Normal);
    back->setTitle(std::string("返回"), ui::ControlState::Normal);
    if (auto font = FontForType(1)) back->titleLabel().setFont(*font);
    const gfx::Size size = image ? image->size() : gfx::Size{57, 30};
    back->setFrame({10, 6, size.width, size.height});
    back->addTarget(static_cast<const void*>(this), [this](ui::Control*) { backButtonTouched(); },
                    ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(back);
    view()->addSubview(titlebar_);
    setTitle();
}

void KTUIResearchInfoController::setTitle() {
    if (!nameLabel_) return;
    nameLabel_->setText(stock_ ? stock_->goodsName.value_or("") : "");
    kindLabel_->setText("个股研报");
}

void KTUIResearchInfoController::setColumnWidths(double width) {
    auto& fields = tableView_->fields();
    fields[0].width = std::floor(width * 2 / 3);
    fields[1].width = width - fields[0].width;
    tableView_->setNeedsLayout();
}

void KTUIResearchInfoController::layoutSubviewsForView(DelegatingView& root) {
    const double w = root.bounds().width(), h = root.bounds().height();
    titlebar_->setFrame({0, 0, w, 44});
    nameLabel_->setFrame({w / 4 - 10, 0, w / 2, 26});
    kindLabel_->setFrame({w / 4 - 10, 26, w / 2, 14});
    const bool portrait = backControl_ ? backControl_->isPortrait() : true;
    titlebar_->setHidden(!portrait);
    tableView_->setFrame(portrait ? gfx::Rect{0, 44, w, h - 44} : gfx::Rect{0, 0, w, h});
    setColumnWidths(w);
    if (hud_) hud_->setFrame(root.bounds());
}

void KTUIResearchInfoController::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    if (!hasData_) sendRequest();
}

void KTUIResearchInfoController::sendPackage() {
    if (!hasData_ && isViewLoaded()) sendRequest();
}

void KTUIResearchInfoController::sendRequest() {
    if (!stock_ || listPending_) return;
    listPending_ = true;
    showWait();
    ZELManager::sharedZELManager().SendRequest(ZELRequest_StockReports::requestWithObserver(this, stock_->strCode));
}

void KTUIResearchInfoController::SendRequest(const std::string& reportId) {
    showWait();
    ZELManager::sharedZELManager().SendRequest(
        ZELRequest_StockReportsNews::requestWithObserver(this, ZELRequest_StockReports::articleFunction(), reportId));
}

void KTUIResearchInfoController::tableViewDidSelectRow(KTUITableView&, ui::TableView&, ui::IndexPath indexPath) {
    if (selected_ >= 0) return; // a text is on its way
    const int row = indexPath.row;
    if (row < 0 || row >= int(data_.size())) return;
    const auto& report = data_[std::size_t(row)];
    if (report->content) {
        showReport(*report);
        return;
    }
    selected_ = row;
    SendRequest(report->rid.value_or(""));
}

void KTUIResearchInfoController::showReport(const StockResearchRecord& report) {
    showAlert(report.title.value_or(""), report.content.value_or(""));
}

void KTUIResearchInfoController::responds(ZELBaseRequest& request) {
    auto* list = dynamic_cast<ZELRequest_StockReports*>(&request);
    auto* text = dynamic_cast<ZELRequest_StockReportsNews*>(&request);
    if (list) listPending_ = false;
    const auto& answer = request.response;
    if (!answer || !answer->bsucess) {
        // A failed text leaves the report free to be touched again.
        if (text) selected_ = -1;
        hideWait();
        return;
    }
    auto* items = dynamic_cast<ZELInfoListResponse*>(answer.get());
    if (!items || (!list && !text) ||
        (list && (!stock_ || list->strCode != stock_->strCode))) {
        hideWait();
        return;
    }
    if (items->infolistArray.empty()) {
        if (text) selected_ = -1;
        showAlert("温馨提示", kNoReportsMessage);
        hideWait();
        return;
    }
    if (list) {
        data_.clear();
        selected_ = -1; // a text still on its way belongs to the old list
        hasData_ = true;
        for (const auto& item : items->infolistArray) {
            auto report = std::make_shared<StockResearchRecord>();
            report->rid = item.text("id");
            report->title = item.text("title");
            report->date = item.text("Date");
            report->level = item.text("pj");
            report->source = item.text("pjjg");
            if (item.has("sum")) report->sum = item.text("sum");
            data_.push_back(report);
        }
    } else if (selected_ >= 0 && std::size_t(selected_) < data_.size() &&
               data_[std::size_t(selected_)]->rid == text->newsID) {
        const auto& item = items->infolistArray.front();
        auto& report = *data_[std::size_t(selected_)];
        report.content = item.text("Content");
        selected_ = -1;
        showReport(report);
    }
    UpdateData();
    hideWait();
}

void KTUIResearchInfoController::UpdateData() {
    if (!tableView_) return;
    auto records = std::make_shared<KTUITableRecords>();
    for (const auto& report : data_) records->push_back(report);
    tableView_->setData(records);
    tableView_->UpdateTableView();
}

void KTUIResearchInfoController::backButtonTouched() {
    if (backControl_) backControl_->showResearchInfo();
}

void KTUIResearchInfoController::showWait() {
    if (!isViewLoaded()) return;
    if (!hud_) {
        hud_ = ui::ProgressHUD::showOver(*view(), false);
        if (!hud_) return;
        hud_->setDimBackground(true);
        hud_->setOpacity(0.4);
        hud_->setLabelText("");
        hud_->setDetailsLabelText("请稍候...");
    }
    view()->bringSubviewToFront(hud_.get());
    view()->bringSubviewToFront(titlebar_.get());
}

void KTUIResearchInfoController::hideWait() {
    if (!hud_) return;
    hud_->hide(false);
    hud_->removeFromSuperview();
    hud_.reset();
}
