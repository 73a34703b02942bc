/*
 * Takes an order that converts units of one listed fund into another. The source fund uses the
 * code field and lookups of the base form, while the target has its own field, name label and
 * lookup. Six characters in the target field start its lookup and end the editing. verifyInput
 * checks both codes and the quantity before asking for confirmation, and submit then packs the
 * target code into the price pair.
 */
#include "trade/fund/InnerFundBSZHView.h"

#include <cstdio>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundForms.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Passed negated to liftForKeyboard, so the table gets an offset of -70 while the target code is
// edited.
constexpr double kTargetRaise = 70;

} // namespace

InnerFundBSZHView::InnerFundBSZHView(const gfx::Rect& frame)
    : ListedFundForm(frame, {"股东代码:", "转出代码:", "转出名称:", "转入代码:", "转入名称:", "可转份额:", "转换份额:", " "}) {
    inturnofcode_ = ui::View::create<ui::TextField>();
    setTextField(*inturnofcode_, "输入代码");
    inturnofcode_->setReturnKeyType(ui::ReturnKeyType::Done);
    inturnofcode_->addTarget(this, &InnerFundBSZHView::codeEditStart, ui::ControlEvents::EditingDidBegin);
    inturnofcode_->addTarget(this, &InnerFundBSZHView::codeChanged, ui::ControlEvents::EditingChanged);
    inturnofcode_->addTarget(this, &InnerFundBSZHView::codeEditExit, ui::ControlEvents::EditingDidEndOnExit);
    inturnofname_ = ui::View::create<ui::Label>();
    setFontSize(14, *inturnofname_);
    inturnofname_->setAdjustsFontSizeToFitWidth(true);
    setFunButtonTitle("基金转换");
    m_funBtn().setBackgroundImage(gfx::Image::named("btn_sell.png"), ui::ControlState::Normal);
    m_stockVolumnField().setPlaceholder("输入份额");
    // The target's field and label are created after the base constructor has run, so the rows are
    // loaded again now that their widgets exist.
    reloadRows();
    clearData();
}

// The field is held by a shared pointer and may outlive the form, so its events must stop pointing
// here.
InnerFundBSZHView::~InnerFundBSZHView() {
    inturnofcode_->removeTarget(this);
}

std::shared_ptr<ui::View> InnerFundBSZHView::getCellAtIndexPath(int row) {
    const std::shared_ptr<ui::View> widgets[] = {accountInfoBtn_, stockCodeField_, stockNameLabel_, inturnofcode_,
                                                 inturnofname_,   maxVolumnLabel_, stockVolumnField_};
    return rowWithWidget(row, row >= 0 && row < 7 ? widgets[row] : nullptr);
}

void InnerFundBSZHView::clearData() {
    if (inturnofcode_) inturnofcode_->setText("");
    if (inturnofname_) inturnofname_->setText("");
    ListedFundForm::clearData();
}

// ---- Lookups ----------------------------------------------------------------------------------

void InnerFundBSZHView::sendQueryTradeInfo() {
    // This form has no row for usable funds, so only the maximum is taken from the reply, along
    // with the account, name, precision and quote panel.
    sendLookup(kStockInfoKey, lookupText(4, kFlag, stockCode()),
               [this](const ZELTCRS::List& sets) { readInfo(sets, {.num = true, .fundavl = false}); });
}

void InnerFundBSZHView::SendQueryMaxSellVolumn() {
    sendMaxSellQuantity(kFlag);
}

void InnerFundBSZHView::codeEditStart(ui::TextField* field) {
    if (field != inturnofcode_.get()) return;
    inturnofcode_->setText("");
    inturnofname_->setText("");
    liftForKeyboard(m_funTableView(), -kTargetRaise);
}

// Only a text of exactly six characters asks for the target. The request uses kComponentInfoKey,
// which keeps sendLookup from tying the answer to the source fund's code. A reply without a row
// leaves the name empty, as codeEditStart set it.
void InnerFundBSZHView::codeChanged(ui::TextField* field) {
    if (field != inturnofcode_.get() || inturnofcode_->text().size() != 6) return;
    sendLookup(kComponentInfoKey, lookupText(302, kFlag, inturnofcode_->text()), [this](const ZELTCRS::List& sets) {
        ZELTCRS* target = trade::setAt(sets, 0);
        if (target && target->fetchFirst() && target->rowsAffected() > 0)
            inturnofname_->setText(target->toStringWithFieldName("stkname"));
    });
    m_stockCodeField().resignFirstResponder();
    codeEditExit(inturnofcode_.get());
}

void InnerFundBSZHView::codeEditExit(ui::TextField*) {
    m_stockCodeField().resignFirstResponder();
    if (inturnofcode_->isFirstResponder()) inturnofcode_->resignFirstResponder();
    dropFromKeyboard();
}

// The target field has to be answered here, because the base form refuses a change to a field it
// does not know.
bool InnerFundBSZHView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                      const std::string& text) {
    if (&field == inturnofcode_.get()) return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
    // A new source fund drops the target.
    if (&field == &m_stockCodeField()) {
        inturnofcode_->setText("");
        inturnofname_->setText("");
    }
    return ListedFundForm::shouldChangeCharactersInRange(field, range, text);
}

// ---- Checks and order -------------------------------------------------------------------------

std::string InnerFundBSZHView::encodedTargetCode(const std::string& code) {
    const float value = float(foundation::text::doubleValue(code)) / 1000.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%0.3f", double(value));
    return text;
}

// Checks run in the order of the rows and stop at the first failure, so one message is shown at a
// time. The length check on the target also matters for the price pair, since encodedTargetCode
// relies on at most six digits.
void InnerFundBSZHView::verifyInput() {
    if (auto problem = checkCode(stockCode(), "请输入转出代码", "输入的转出代码有误")) return refuse(*problem);
    if (auto problem = checkCode(inturnofcode_->text(), "请输入转入代码", "输入的转入代码有误")) return refuse(*problem);
    if (quantityText().empty()) return refuse("请输入转换份额");
    const std::string message = "操作类别:基金转换\n股东账号:" + getSelectedAccountName() + "\n转出代码:" + stockCode() +
                                "\n转出名称:" + m_stockNameLabel().text() + "\n转入代码:" + inturnofcode_->text() +
                                "\n转入名称:" + inturnofname_->text() + "\n转换份额:" + quantityText() +
                                "\n\n是否确认以上转换委托?";
    confirmOrder("委托确认提示", message, "转换", fundform::kConfirmRed, [this] { submit(); });
}

// The stkcode pair carries the source fund and the price pair the target, so swapping the two
// would reverse the conversion.
void InnerFundBSZHView::submit() {
    sendListedOrder(TradeRequestText().session().functions(500, 6).pair("stkcode", stockCode())
                        .pair("price", encodedTargetCode(inturnofcode_->text())).pair("qty", quantityText())
                        .pair("market", getSelectedAccountMarket()).pair("secuid", getSelectedAccountName())
                        .pair("bsflag", kFlag).pair("ordertime", orderTime()),
                    "基金转换委托已提交,委托序号为", "ordersno");
}
