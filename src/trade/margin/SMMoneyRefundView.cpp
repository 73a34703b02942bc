/*
 * Runs the cash repayment form for one currency at a time. The choice in moneyIndex_ is read
 * through selected() by the debt query, the input filter, the confirmation and the order.
 * queryDebt fetches the available and owed amounts and reloads the rows, which getCellAtIndexPath
 * builds from the stored strings. submitRefund only checks and asks; alertView calls submit once
 * the question is confirmed. When the alert with a known result closes, the debt is queried again.
 */
#include "trade/margin/SMMoneyRefundView.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);

std::shared_ptr<ui::Label> valueLabel(const gfx::Rect& frame, const std::string& text) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::boldSystem(18));
    return label;
}

} // namespace

const std::vector<SMMoneyRefundView::Currency>& SMMoneyRefundView::currencies() {
    // The middle value is the moneytype sent in requests, the last the unit put after the repaid
    // amount. The list is static, so the references selected() returns stay valid.
    static const std::vector<Currency> list = {{"人民币", "0", "元"}, {"港币", "1", "港元"}, {"美元", "2", "美元"}};
    return list;
}

SMMoneyRefundView::SMMoneyRefundView(const gfx::Rect& frame) : SMTradeBaseFunView(frame) {
    // Shared by the controls and values of the first four rows: at width 360 it starts at x 120
    // and is 210 wide.
    cellFieldRect_ = {frame.width() / 3, 7, frame.width() / 2 + 30, 30};
    setBackgroundColor(gfx::Color::black());
    m_funTableView().setBackgroundColor(gfx::Color::black());
    // The controls are made once and kept as members because the rows around them are rebuilt on a
    // reload; the typed amount survives that way.
    moneyNameBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    moneyNameBtn_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    setButtonTitle(*moneyNameBtn_, selected().name, gfx::Color::black());
    moneyNameBtn_->addTarget(this, &SMMoneyRefundView::showMoneyList, ui::ControlEvents::TouchUpInside);
    refundField_ = ui::View::create<ui::TextField>();
    refundField_->setDelegate(this);
    setTextField(*refundField_, "输入转账金额");
    refundField_->setFont(gfx::Font::boldSystem(18));
    refundField_->setReturnKeyType(ui::ReturnKeyType::Done);
    refundField_->setTag(10);
    refundField_->addTarget(this, &SMMoneyRefundView::showKeyPopView, ui::ControlEvents::EditingDidBegin);
    auto action = [this](const char* image, const char* title) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::whiteColor());
        return button;
    };
    const double w = frame.width();
    refundBtn_ = action("btn_bs.png", "现金还款");
    // The two buttons leave 20 points around the centre: at width 360 they cover x 50 to 170 and
    // 190 to 310.
    refundBtn_->setFrame({w / 2 - 10 - w / 3, 2, w / 3, 30});
    refundBtn_->addTarget(this, &SMMoneyRefundView::submitRefund, ui::ControlEvents::TouchUpInside);
    resetBtn_ = action("btn_back.png", "重置");
    resetBtn_->setFrame({w / 2 + 10, 2, w / 3, 30});
    resetBtn_->addTarget(this, &SMMoneyRefundView::clearData, ui::ControlEvents::TouchUpInside);
    // Comes last because the reply reloads the rows, and these use the controls made above.
    queryDebt();
}

SMMoneyRefundView::~SMMoneyRefundView() {
    // The reply handlers capture this page, so requests still open are cancelled before its
    // members go.
    requests().cancelAll();
    if (refundField_) {
        refundField_->removeTarget(this);
        refundField_->setDelegate(nullptr);
    }
}

const SMMoneyRefundView::Currency& SMMoneyRefundView::selected() const {
    const auto& list = currencies();
    // An index outside the list falls back to the first currency, so there is always one to refer
    // to.
    return list[moneyIndex_ >= 0 && std::size_t(moneyIndex_) < list.size() ? std::size_t(moneyIndex_) : 0];
}

// ---- Rows ---------------------------------------------------------------------------------

std::shared_ptr<ui::View> SMMoneyRefundView::row(int index, const std::shared_ptr<ui::View>& control) {
    static const char* const labels[] = {"币种:", "可用金额:", "需还金额:", "还款金额:"};
    const double w = frame().width();
    const double h = getFieldHeight();
    auto view = ui::View::create<ui::View>(gfx::Rect{0, 0, w, h});
    view->setBackgroundColor(gfx::Color::black());
    // The button row has index 4 and no caption; the check keeps it from reading past the four
    // labels.
    if (index < 4) {
        auto label = valueLabel(gfx::Rect{0, 1, w / 3, h - 2}, labels[index]);
        label->setTextAlignment(ui::TextAlignment::Right);
        view->addSubview(label);
    }
    if (control) view->addSubview(control);
    return view;
}

// Amounts get a new label each time, so a reload shows the current strings. The kept controls are
// placed again and put into the new row.
std::shared_ptr<ui::View> SMMoneyRefundView::getCellAtIndexPath(int index) {
    switch (index) {
    case 0:
        moneyNameBtn_->setFrame(cellFieldRect_);
        return row(0, moneyNameBtn_);
    case 1: return row(1, valueLabel(cellFieldRect_, fundavl_));
    case 2: return row(2, valueLabel(cellFieldRect_, debt_));
    case 3:
        refundField_->setFrame(cellFieldRect_);
        return row(3, refundField_);
    default: {
        auto buttons = row(4, nullptr);
        buttons->addSubview(refundBtn_);
        buttons->addSubview(resetBtn_);
        return buttons;
    }
    }
}

// ---- Debt ---------------------------------------------------------------------------------

void SMMoneyRefundView::queryDebt() {
    // The request carries the currency selected at the time of sending.
    requests().send(kDebtKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(600, 275).session().pair("moneytype", selected().moneytype),
                    [this](const ZELTCRS::List& sets) {
                        // Without a row the strings stay as they are, and the rows are reloaded
                        // all the same.
                        if (ZELTCRS* set = trade::setAt(sets, 0); set && set->fetchFirst() && set->rowsAffected() > 0) {
                            fundavl_ = set->toStringWithFieldName("fundavl");
                            debt_ = set->toStringWithFieldName("debt");
                        }
                        reloadRows();
                    },
                    TradeRequester::Options::fullWidth());
}

void SMMoneyRefundView::showMoneyList() {
    std::vector<std::string> names;
    for (const auto& currency : currencies()) names.emplace_back(currency.name);
    showListSheet(kCurrencySheetTag, "币种银行", names, [this](int index) { menuSelected(index); }, moneyIndex_);
}

void SMMoneyRefundView::menuSelected(int index) {
    // Picking the current currency again does nothing, so the typed amount is not lost.
    if (index < 0 || std::size_t(index) >= currencies().size() || index == moneyIndex_) return;
    moneyIndex_ = index;
    setButtonTitle(*moneyNameBtn_, selected().name, gfx::Color::black());
    // The amounts belong to the old currency. Cleared here, they show as blank if the new query
    // brings no row.
    fundavl_.clear();
    debt_.clear();
    refundField_->setText("");
    queryDebt();
}

// ---- Amount -------------------------------------------------------------------------------

bool SMMoneyRefundView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                     const std::string& text) {
    // Any other field accepts only a deletion or text ending in a line break.
    if (&field != refundField_.get()) return text.empty() || text.back() == '\n';
    if (text == "." && field.text().empty()) {
        // A leading point becomes "0."; false is returned because the text has already been set
        // here.
        field.setText("0.");
        return false;
    }
    // 美元, with moneytype "2", passes a limit of 3 decimals, the other currencies 2.
    const int decimals = std::string(selected().moneytype) == "2" ? 3 : 2;
    return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, decimals);
}

bool SMMoneyRefundView::textFieldShouldReturn(ui::TextField& field) {
    closeKeyBoard(&field);
    return true;
}

// Lifts the table while the amount is edited. Both closeKeyBoard and clearData drop it again, so a
// new way to end editing has to do the same.
void SMMoneyRefundView::showKeyPopView(ui::TextField*) {
    liftForKeyboard(m_funTableView(), -kAmountRaise);
}

void SMMoneyRefundView::closeKeyBoard(ui::TextField* field) {
    if (field) field->resignFirstResponder();
    dropFromKeyboard();
}

void SMMoneyRefundView::clearData() {
    refundField_->setText("");
    refundField_->resignFirstResponder();
    dropFromKeyboard();
}

// ---- Repayment ----------------------------------------------------------------------------

void SMMoneyRefundView::submitRefund() {
    const std::string& amount = refundField_->text();
    // The input filter itself can leave "0." in the field, which is a step towards "0.5" but worth
    // 0. The amount is therefore checked again, and zero is refused before a question is asked.
    if (!trade::keepsRule(amount, trade::InputRule::Price) || trade::doubleValue(amount) <= 0) {
        showAlertMsg(TradeAlerts::kTipTitle, "请输入还款金额", std::string());
        return;
    }
    showConfirmAlert("现金还款交易确认",
                     std::string("操作类别:现金还款\n       币种:") + selected().name + "\n还款金额:" + amount +
                         "\n是否确认以上现金还款交易委托?",
                     "现金还款", kBuyRed);
    // alertView sends the order only for an alert with this tag; nothing has gone out yet.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void SMMoneyRefundView::submit() {
    // Copied now, because another currency may be selected by the time the reply comes.
    const std::string unit = selected().unit;
    const TradeSubmitTeller tell = [unit](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        // A reply without a row does not tell whether the repayment went through, so it is
        // reported as unknown, with false as the last value.
        if (!set || !set->fetchFirst() || set->rowsAffected() <= 0)
            return {TradeAlerts::kTipTitle, kUnknownResult, false};
        // A fundeffect of 100.00 in 人民币 reads "已经现金还款100.00元".
        return {TradeAlerts::kTipTitle, "已经现金还款" + set->toStringWithFieldName("fundeffect") + unit,
                true};
    };
    // The same tell goes into the note and into the handler below, so both word the result alike.
    requests().submit(
        kSubmitKey, confirmedNote("信用资产", tell),
        TradeRequestText()
            .functions(500, 76)
            .session()
            .pair("moneytype", selected().moneytype)
            .pair("fundeffect", refundField_->text()),
        [this, tell](const ZELTCRS::List& sets) {
            // The amounts shown before the repayment no longer hold, and the emptied field keeps a
            // second tap from asking for the same amount again.
            fundavl_.clear();
            debt_.clear();
            refundField_->setText("");
            // Only a known result gets the tag, so an unknown one does not lead to a new debt
            // query.
            if (tellAnswer(kSubmitKey, tell, sets).known) {
                if (auto* alert = m_baseAlert()) alert->setTag(kResultTag);
            }
        },
        TradeRequester::Options::fullWidth());
}

void SMMoneyRefundView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Another button leaves the form as it was, with the amount still typed in.
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    // The button does not matter here: closing the result is enough to fetch the amounts that
    // submit cleared.
    if (alert.tag() == kResultTag) queryDebt();
}
