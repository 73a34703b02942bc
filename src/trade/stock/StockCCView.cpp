#include "trade/stock/StockCCView.h"

#include "shell/MyColor.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeCostField.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/framework/Utility.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);
const gfx::Color kSellGreen = gfx::Color::rgb255(15, 114, 49);

gfx::Color profitColor(const std::string& text) {
    const double value = trade::doubleValue(text);
    if (value > 0) return MyColor::rgbRise();
    if (value < 0) return MyColor::rgbFall();
    return gfx::Color::whiteColor();
}

TradeViewManagerController* tradeMenu() {
    auto* login = SMLoginViewController::getInstance();
    return login ? login->tradeViewManagerController() : nullptr;
}

} // namespace

StockCCView::StockCCView(const gfx::Rect& frame) : SMTradeQueryView(frame, "TradeRequestCCQuery", recipe()) {
    setRowsSelectable(true);
    setPlainFailureBrackets();
    prepareSomething();
}

StockCCView::~StockCCView() {
    requests().cancelAll();
    index_ = -1;
}

TradeGridRecipe StockCCView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    recipe.hidden = {"poststr", "market", "hq_market", "stkname", "stkcode"};
    recipe.colorField = "proincome";
    recipe.colorOf = profitColor;
    return recipe;
}

TradeRequestText StockCCView::queryText(bool) {
    return TradeRequestText().functions(500, 3, true).pair("sign", "proincome").pair("position", "poststr")
        .pair("unlist", "|market|hq_market|").session().pair("market", "").pair("secuid", "").pair("stkcode", "")
        .pair("qryflag", 1).pair("count", 9999).pair("poststr", "");
}

// ---- Row actions --------------------------------------------------------------------------

void StockCCView::rowSelected(int row) {
    index_ = row;
    if (!hasChangePriceFun_) return;
    showAlertWithList("选择操作类型", "", actionTitles());
    if (auto* alert = m_baseAlert()) {
        alert->setTag(kActionListTag);
        const gfx::Color colors[] = {kBuyRed, kSellGreen};
        for (int i = 0; i < 2; ++i)
            if (auto* button = alert->buttonAtIndex(i)) {
                button->setBackgroundColor(colors[i]);
                Utility::setLayer(*button, colors[i], 5, 1);
            }
    }
}

void StockCCView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (buttonIndex < 0) return;
    switch (alert.tag()) {
    case kActionListTag: actionChosen(buttonIndex); break;
    case kCostAlertTag:
        if (buttonIndex == 0) confirmCost();
        break;
    case kCostConfirmTag:
        if (buttonIndex == 0) sendCost();
        break;
    case kCostDoneTag: prepareSomething(); break;
    default: break;
    }
}

void StockCCView::actionChosen(int button) {
    if (!validRow()) return;
    const auto& row = record(index_);
    auto field = [&](const char* name) {
        const auto at = row.find(name);
        return at == row.end() ? std::string() : at->second;
    };
    switch (button) {
    case 0:
        if (auto* menu = tradeMenu()) menu->gotoStockBuyPageWithCode(field("stkcode"), field("secuid"), field("stkavl"));
        break;
    case 1:
        if (auto* menu = tradeMenu()) menu->gotoStocSellPageWithCode(field("stkcode"), field("secuid"), field("stkavl"));
        break;
    case 2: showCostAlert(); break;
    default: break;
    }
}

// ---- Cost reset ---------------------------------------------------------------------------

void StockCCView::showCostAlert() {
    showAlertWithList("重置成本", "\n\n", {"确定", "取消"});
    auto* alert = m_baseAlert();
    if (!alert) return;
    alert->setTag(kCostAlertTag);
    newPriceField_ = trade::addCostField(*alert);
    newPriceField_->addTarget(this, &StockCCView::showKeyBoard, ui::ControlEvents::EditingDidBegin);
}

void StockCCView::showKeyBoard(ui::TextField* field) {
    if (!field) return;
    keyboard_ = trade::showPriceKeypad(*this, *field, this);
}

void StockCCView::onKeyPressed(const std::string& key) {
    if (key == "OK") closeKeyBoard(newPriceField_.get());
}

void StockCCView::closeKeyBoard(ui::TextField* field) {
    cancelActionSheet();
    if (field) field->resignFirstResponder();
}

void StockCCView::confirmCost() {
    const std::string typed = newPriceField_ ? newPriceField_->text() : std::string();
    // A cost must be a price above zero ("0", "0." and "." included).
    if (typed.empty() || !trade::keepsRule(typed, trade::InputRule::Price) || trade::doubleValue(typed) <= 0) {
        showAlertMsg(TradeAlerts::kTipTitle, "调整价格不能为0", std::string());
        return;
    }
    if (!validRow()) return;
    const auto& row = record(index_);
    auto field = [&](const char* name) {
        const auto at = row.find(name);
        return at == row.end() ? std::string() : at->second;
    };
    showConfirmAlert("调整成本价确认",
                     "确认要把" + field("stkname") + "[" + field("stkcode") + "]参考成本从" + field("profitprice") +
                         "修改为" + typed + "吗？",
                     "确认", kBuyRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kCostConfirmTag);
}

void StockCCView::sendCost() {
    if (!newPriceField_ || newPriceField_->text().empty()) return;
    TradeRequestText text;
    text.functions(500, 124, true).session();
    if (validRow()) {
        const auto& row = record(index_);
        for (const char* name : {"stkcode", "market", "secuid"}) {
            const auto at = row.find(name);
            text.pair(name, at == row.end() ? std::string() : at->second);
        }
    }
    text.pair("costprice", newPriceField_->text());
    TradeRequester::Options options;
    options.onFailure = [this](const std::string& message) {
        showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
    };
    requests().send(kResetCostKey, TradeNetwork::kSubmitTries, text,
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        if (!set || !set->fetchFirst() || set->rowsAffected() == 0) return;
                        showAlertMsg(TradeAlerts::kTipTitle, "修改成本价的请求已提交", std::string());
                        if (auto* alert = m_baseAlert()) alert->setTag(kCostDoneTag);
                    },
                    options);
}
