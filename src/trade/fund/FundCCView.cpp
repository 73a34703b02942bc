#include "trade/fund/FundCCView.h"

#include <cstdlib>

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeCostField.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "trade/fund/FundForms.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"

FundCCView::FundCCView(const gfx::Rect& frame) : SMTradeQueryView(frame, "TradeRequestCCQuery", recipe()) {
    setRowsSelectable(true);
    setPlainFailureBrackets();
}

FundCCView::~FundCCView() {
    if (keyboard_) keyboard_->setCallBackDelegate(nullptr);
}

TradeGridRecipe FundCCView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    recipe.hidden = {"poststr", "tacode", "ofname", "ofcode"};
    recipe.colorField = "proincome";
    recipe.colorOf = [](const std::string& text) {
        const double value = std::strtod(text.c_str(), nullptr);
        if (value > 0) return gfx::Color::rgb255(255, 0, 0);
        if (value < 0) return gfx::Color::rgb255(0, 255, 0);
        return gfx::Color::whiteColor();
    };
    return recipe;
}

TradeRequestText FundCCView::queryText(bool) {
    return TradeRequestText().functions(500, 41, true).pair("count", 9999).pair("qryflag", 1).pair("poststr", "")
        .session();
}

void FundCCView::rowSelected(int row) {
    index_ = row;
    showAlertWithList("", "", {"基金申购", "基金赎回", "基金转换", "分红设置", "重置成本", TradeAlerts::kCancelButton});
    if (m_baseAlert()) m_baseAlert()->setTag(kActionTag);
}

void FundCCView::alertView(ui::AlertView& alert, int buttonIndex) {
    switch (alert.tag()) {
    case kActionTag:
        actionChosen(buttonIndex);
        break;
    case kCostAlertTag:
        if (buttonIndex == 0) confirmCost();
        break;
    case kCostConfirmTag:
        if (buttonIndex == 0) sendCost();
        break;
    case kCostDoneTag:
        prepareSomething();
        break;
    default:
        break;
    }
}

void FundCCView::actionChosen(int button) {
    if (!validRow()) return;
    if (button == 4) {
        showCostAlert();
        return;
    }
    static const int kTypes[] = {0, 2, 3, 4};
    if (!delegate_ || button < 0 || button > 3) return;
    // The container replaces this page: the record travels as a copy.
    const FundRecord record = this->record(index_);
    delegate_->fundConvertType(kTypes[button], record);
}

// ---- Cost reset -----------------------------------------------------------------------------

void FundCCView::showCostAlert() {
    showAlertWithList("重置成本", "\n\n", {"确定", TradeAlerts::kCancelButton});
    auto* alert = m_baseAlert();
    if (!alert) return;
    alert->setTag(kCostAlertTag);
    newPriceField_ = trade::addCostField(*alert);
    newPriceField_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    newPriceField_->addTarget(this, &FundCCView::showKeyBoard, ui::ControlEvents::EditingDidBegin);
}

void FundCCView::showKeyBoard(ui::TextField* field) {
    if (!field) return;
    keyboard_ = trade::showPriceKeypad(*this, *field, this);
}

void FundCCView::onKeyPressed(const std::string& key) {
    if (key == "OK") closeKeyBoard(newPriceField_.get());
}

void FundCCView::closeKeyBoard(ui::TextField* field) {
    cancelActionSheet();
    if (field) field->resignFirstResponder();
}

void FundCCView::confirmCost() {
    const std::string typed = newPriceField_ ? newPriceField_->text() : std::string();
    // A reference cost is a price above zero: "0" would wipe the holding's cost.
    if (typed.empty() || trade::doubleValue(typed) <= 0) {
        showAlertMsg(TradeAlerts::kTipTitle, "调整价格不能为0", std::string());
        return;
    }
    if (!validRow()) return;
    const auto& row = record(index_);
    showConfirmAlert("重置成本确认",
                     "确认要把" + fundField(row, "ofname") + "[" + fundField(row, "ofcode") + "]参考成本从" +
                         fundField(row, "currentcost") + "修改为" + typed + "吗？",
                     "确认", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kCostConfirmTag);
}

void FundCCView::sendCost() {
    if (!newPriceField_ || newPriceField_->text().empty()) return;
    TradeRequestText text;
    text.functions(500, 204, true).session();
    if (validRow()) {
        const auto& row = record(index_);
        text.pair("transacc", "").pair("taacc", fundField(row, "taacc")).pair("tacode", fundField(row, "tacode"))
            .pair("ofcode", fundField(row, "ofcode"));
    }
    text.pair("currentcost", newPriceField_->text());
    requests().send(kResetCostKey, TradeNetwork::kSubmitTries, text, [this](const ZELTCRS::List& sets) {
        ZELTCRS* set = trade::setAt(sets, 0);
        if (!set || !set->fetchFirst() || set->rowsAffected() == 0) {
            // The counter may or may not have taken it.
            showAlertMsg(TradeAlerts::kTipTitle, "重置成本的结果未知，请重新查询份额查看参考成本", std::string());
            return;
        }
        showAlertMsg(TradeAlerts::kTipTitle, "重置成本的请求已提交", std::string());
        if (m_baseAlert()) m_baseAlert()->setTag(kCostDoneTag);
    });
}
