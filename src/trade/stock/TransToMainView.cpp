/*
 * Gathers the customer's money in one currency into a main fund account. prepareSomething queries
 * the accounts, and loadFundAccounts keeps the main ones; m_moneySelectIndex then picks the record
 * that the button, the label, the confirm text and the request all read through getSelectedInfo.
 * Submitting takes two steps: submitTrans raises a tagged alert, and its answer returns through
 * alertView, which calls sendCollect. While no main account is loaded, the currency list does not
 * open and no collect is sent.
 */
#include "trade/stock/TransToMainView.h"

#include <unordered_set>

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/stock/TransFormRows.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);

// Looks up with find because the row is const; a column the reply did not carry reads as empty
// text.
std::string field(const TransToMainView::Row& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
}

} // namespace

TransToMainView::TransToMainView(const gfx::Rect& frame) : SMTradeBaseFunView(frame) {
    setBackgroundColor(gfx::Color::black());
    m_funTableView().setBackgroundColor(gfx::Color::black());
    moneyNameBtn_ = transrows::choiceButton(*this);
    moneyNameBtn_->addTarget(this, &TransToMainView::showMoneyList, ui::ControlEvents::TouchUpInside);
    fundTogetherLabel_ = ui::View::create<ui::Label>();
    fundTogetherLabel_->setFont(gfx::Font::boldSystem(18));
    fundTogetherLabel_->setTextColor(gfx::Color::whiteColor());
    fundTogetherLabel_->setBackgroundColor(gfx::Color::clear());
    submitBtn_ = transrows::actionButton(*this, "btn_bs.png", "资金归集");
    submitBtn_->addTarget(this, &TransToMainView::submitTrans, ui::ControlEvents::TouchUpInside);
    resetBtn_ = transrows::actionButton(*this, "btn_back.png", "重置"); // nothing to reset on this form
}

TransToMainView::~TransToMainView() {
    // The buttons are shared and may outlive this view, so the two that call back into it are
    // detached first. The reset button was given no target.
    moneyNameBtn_->removeTarget(this);
    submitBtn_->removeTarget(this);
}

std::shared_ptr<ui::View> TransToMainView::getCellAtIndexPath(int row) {
    const double w = bounds().width();
    const double h = getFieldHeight();
    switch (row) {
    case 0: return transrows::labelledRow(w, h, "币种:", moneyNameBtn_);
    case 1: return transrows::labelledRow(w, h, "归集账号:", fundTogetherLabel_);
    // getFieldCount gives 3, so this is row 2.
    default: return transrows::buttonRow(w, h, submitBtn_, resetBtn_);
    }
}

void TransToMainView::prepareSomething() {
    TradeRequester::Options options;
    options.onTransportFailure = [](const std::string&) {}; // the form stays empty
    requests().send(kFundInfoKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 122).session(),
                    [this](const ZELTCRS::List& sets) { loadFundAccounts(sets); }, options);
}

void TransToMainView::loadFundAccounts(const ZELTCRS::List& sets) {
    // The main accounts, one a currency (its first).
    const TradeRecords records = TradeRecords::of(sets, 0);
    // insert().second is true only for a currency not met before, and the fundseq test runs first
    // so that a secondary account cannot claim its currency. Rows (fundseq, moneytype) of (1,0),
    // (0,0), (0,1), (0,0) give mains {1, 2}.
    std::unordered_set<std::string> currencies;
    std::vector<std::size_t> mains;
    for (std::size_t r = 0; r < records.size(); ++r)
        if (records.shortField(r, "fundseq") == "0" && currencies.insert(records.shortField(r, "moneytype")).second)
            mains.push_back(r);
    showMoneyArray_ = records.only(mains);
    setShowData();
}

std::optional<TransToMainView::Row> TransToMainView::getSelectedInfo() const {
    // Also covers the empty list: index 0 is not below size 0, so there is no selection.
    if (m_moneySelectIndex < 0 || m_moneySelectIndex >= int(showMoneyArray_.size())) return std::nullopt;
    return showMoneyArray_.record(std::size_t(m_moneySelectIndex));
}

std::optional<std::string> TransToMainView::getSelectedMainFundid() const {
    const auto info = getSelectedInfo();
    if (!info) return std::nullopt;
    return field(*info, "fundid");
}

void TransToMainView::setShowData() {
    const auto info = getSelectedInfo();
    // Without a selection the button and label keep what they show.
    if (!info) return;
    setButtonTitle(*moneyNameBtn_, TradeDataBase::getMoneyName(field(*info, "moneytype")).value_or(""),
                   gfx::Color::black(), gfx::Font::system(14));
    fundTogetherLabel_->setText(field(*info, "fundid"));
}

void TransToMainView::showMoneyList() {
    if (showMoneyArray_.empty()) return;
    // The texts are produced row by row on request, so they read from their own shared copy of the
    // records; a reply that replaces showMoneyArray_ meanwhile does not change them.
    RowTexts names(showMoneyArray_.size(), [accounts = std::make_shared<const TradeRecords>(showMoneyArray_)](
                                               std::size_t row) {
        return TradeDataBase::getMoneyName(accounts->shortField(row, "moneytype")).value_or("");
    });
    showListSheet(kMoneyListTag, "选择银行账号", std::move(names), [this](int row) {
        // A negative row is no choice, and choosing the current row again changes nothing.
        if (row < 0 || row == m_moneySelectIndex) return;
        m_moneySelectIndex = row;
        setShowData();
    }, m_moneySelectIndex);
}

void TransToMainView::submitTrans() {
    const auto fundid = getSelectedMainFundid();
    if (!fundid) return showAlertMsg(TradeAlerts::kTipTitle, "选择资金账号有误", std::string());
    showConfirmAlert("确认提示",
                     "本次操作后,资金于下一工作日方可从本公司转出。您确认将所有辅资金账号中的资金转移到账号:\n" + *fundid +
                         "吗？",
                     "确认", kConfirmRed);
    // alertView recognises the confirmation by this tag alone, so without it a press on the
    // confirm button would send nothing.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void TransToMainView::alertView(ui::AlertView& alert, int buttonIndex) {
    // The tag keeps a button press on one of the view's other alerts from starting a collect.
    if (alert.tag() == kConfirmTag && buttonIndex == 0) sendCollect();
}

void TransToMainView::sendCollect() {
    // The selection is read afresh here, after the confirmation, and checked again since it may be
    // absent.
    const auto info = getSelectedInfo();
    if (!info) return;
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    // The note carries its own teller, the same one the reply callback below uses, so both word a
    // result alike.
    const TradeSubmitNote note{
        "操作类别:资金归集\n币种:" + TradeDataBase::getMoneyName(field(*info, "moneytype")).value_or("") +
            "\n转入账号:" + field(*info, "fundid"),
        "资金划转查询", collectTeller()};
    requests().submit(
        kCollectKey, note,
        TradeRequestText()
            .functions(500, 115)
            .session(TradeDataBase::sharedInstance().getNewErStringByFundid(field(*info, "fundid")))
            .raw("fundid=")
            .pair("moneytype", field(*info, "moneytype"))
            .pair("cashcheck", "0"),
        [this](const ZELTCRS::List& sets) { tellAnswer(kCollectKey, collectTeller(), sets); }, options);
}

TradeSubmitTeller TransToMainView::collectTeller() {
    // The lambda captures nothing, so it stays valid after the view is gone.
    return [](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        // A missing set or one without a first row proves neither success nor failure, so the user
        // is sent to the transfer query instead of being told to retry.
        if (!set || !set->fetchFirst()) return {TradeAlerts::kTipTitle, kUnknownResult, false};
        return {TradeAlerts::kTipTitle,
                "归集笔数:" + set->toStringWithFieldName("renum") +
                    ",归集金额:" + set->toStringWithFieldName("fundeffect"),
                true};
    };
}
