/*
 * Runs an order form from offer to submission. The constructor builds the rows from the Spec, and
 * setDataByDic() fills them from an offer and picks the account of its market. Choosing an account
 * sends the funds query, whose reply fills "num" and "fundavl". actionOK() checks the quantity and
 * asks for confirmation; the answer comes back through alertView(), which calls submit(). The
 * derived form adds its own submitText(), which reads the labels, the kept offer and the selected
 * account.
 */
#include "trade/products/hvrBuyGuideBaseView.h"

#include "foundation/Text.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/UICanContinueDateView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBlue = gfx::Color::rgb255(0, 0, 255);
// The selector's title while no account is chosen.
constexpr const char* kNoAccount = "股东账号";

} // namespace

hvrBuyGuideBaseView::hvrBuyGuideBaseView(const gfx::Rect& frame, Spec spec)
    : ProductFormView(frame), spec_(std::move(spec)) {
    // The three "@" names build a control; any other name becomes a value label, found again later
    // by that field name.
    for (const Row& row : spec_.rows) {
        if (row.field == kAccountRow) {
            accountInfoButton_ = makeSelector(kNoAccount, kBlue, [this] { showAccountList(); });
            addRow(row.caption, accountInfoButton_);
        } else if (row.field == kQuantityRow) {
            addRow(row.caption, makeInput("输入委托数量", -160));
        } else if (row.field == kRollOverRow) {
            selectDateView_ = ui::View::create<UICanContinueDateView>(gfx::Rect{0, 0, 200, 30});
            selectDateView_->setIsShowDate(false);
            selectDateView_->setContinueDate(kRollOverEndDate);
            selectDateView_->setContinueText("到期自动续做");
            addRow(row.caption, selectDateView_);
        } else {
            addValueRow(row.caption, row.field);
        }
    }
    addButtons(spec_.confirmButton, [this] { actionOK(); }, "取消", [this] { reset(); });
}

std::string hvrBuyGuideBaseView::quantity() const { return input().text(); }
std::string hvrBuyGuideBaseView::rollOverFlag() const { return selectDateView_->selectType() ? "1" : "0"; }
// The date goes out only while roll-over is ticked; otherwise it is empty, in step with the flag
// "0".
std::string hvrBuyGuideBaseView::rollOverDate() const {
    return selectDateView_->selectType() ? selectDateView_->selectedDate() : std::string();
}

// ---- The offer ---------------------------------------------------------------------------

void hvrBuyGuideBaseView::setDataByDic(const std::optional<hvrRecord>& record) {
    if (!record) return;
    // The offer and the labels must be set before an account is chosen below: sendFundQuery()
    // takes stkcode from this copy and prodcode from its label.
    codeDic_ = *record;
    auto value = [&](const std::string& name) {
        auto it = codeDic_.find(name);
        return it == codeDic_.end() ? std::string() : it->second;
    };
    // "fundavl" and "num" come from the funds reply, not from the offer, so they are left alone
    // here. A field the offer lacks blanks its label, so nothing stays from the offer before.
    for (auto& [name, label] : values())
        if (name != "fundavl" && name != "num") label->setText(value(name));
    // The row is hidden and unticked together, so a tick made for an earlier offer does not go out
    // with an order for this one.
    const bool rollOver = value("autobuyflag") == "1";
    selectDateView_->setHidden(!rollOver);
    selectDateView_->setSelectType(rollOver);
    const bool hasMarket = codeDic_.count("market") != 0;
    const std::int32_t market = foundation::text::intValue(value("market"));
    // An offer with a notice selects the account without asking for the funds; alertView() asks
    // once the notice is answered, so the query goes out after the alert and not behind it.
    if (!value("info").empty()) {
        if (hasMarket) setAccountNoUsFundWithMarket(market);
        tell(value("info"), kNoticeTag);
        return;
    }
    if (!hasMarket) return;
    // With the old index kept, setAccountTypeWithIndex() would take the same account for a
    // repeated choice and return before the funds query. Going back to -1 makes it ask for the new
    // offer.
    accountIndex_ = -1;
    selectorTitle(*accountInfoButton_, kNoAccount, kBlue);
    setAccountTypeWithMarket(market);
}

void hvrBuyGuideBaseView::cancel() {
    if (delegate_) delegate_->CancelByhvrBuyGuideBaseView(*this);
}

// ---- The account ---------------------------------------------------------------------------

const std::vector<AccountInfo>& hvrBuyGuideBaseView::getAccountList() const {
    return accounts();
}

void hvrBuyGuideBaseView::showAccountList() {
    showAccountSheet(kAccountSheetTag, [this](int row) { setAccountTypeWithIndex(row); });
}

void hvrBuyGuideBaseView::setAccountTypeWithIndex(int index) {
    const auto& list = getAccountList();
    if (index < 0 || std::size_t(index) >= list.size()) return;
    selectorTitle(*accountInfoButton_, accountTitle(list[std::size_t(index)]));
    // Picking the account that is already selected does not repeat the funds query.
    if (index == accountIndex_) return;
    accountIndex_ = index;
    sendFundQuery();
}

// The first account of the market wins. If there is none, the selection stays as it was, which is
// -1 when setDataByDic() calls this.
void hvrBuyGuideBaseView::setAccountTypeWithMarket(std::int32_t market) {
    const auto& list = getAccountList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].marketCode == market) return setAccountTypeWithIndex(int(i));
}

// Selects like setAccountTypeWithMarket(), but sets the index and title itself, so no funds query
// is sent.
void hvrBuyGuideBaseView::setAccountNoUsFundWithMarket(std::int32_t market) {
    const auto& list = getAccountList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].marketCode != market) continue;
        accountIndex_ = int(i);
        selectorTitle(*accountInfoButton_, accountTitle(list[i]));
        return;
    }
}

// Empty until an account is chosen, and also when the index no longer fits the list. The request
// texts then send "" as the account.
std::optional<std::string> hvrBuyGuideBaseView::getSelectedAccount() const {
    const auto& list = getAccountList();
    if (accountIndex_ < 0 || std::size_t(accountIndex_) >= list.size()) return std::nullopt;
    return list[std::size_t(accountIndex_)].secuid;
}

// Empty in the same cases as getSelectedAccount(); the funds query and the submit texts then send
// market "0".
std::optional<std::string> hvrBuyGuideBaseView::getSelectedMarket() const {
    const auto& list = getAccountList();
    if (accountIndex_ < 0 || std::size_t(accountIndex_) >= list.size()) return std::nullopt;
    return std::to_string(list[std::size_t(accountIndex_)].marketCode);
}

void hvrBuyGuideBaseView::sendFundQuery() {
    auto code = codeDic_.find("stkcode");
    querySilently(kFundKey,
                  TradeRequestText().functions(500, 159, true).session().pair("prodcode", field("prodcode"))
                      .pair("stkcode", code == codeDic_.end() ? std::string() : code->second)
                      .pair("bsflag", "1K").pair("price", "").pair("secuid", getSelectedAccount().value_or(""))
                      .pair("market", getSelectedMarket().value_or("0")).pair("moneytype", "0"),
                  [this](const ZELTCRS::List& sets) {
                      ZELTCRS* set = trade::setAt(sets, 0);
                      // Without a row the figures shown before stay. Below, each figure is
                      // replaced only if the reply carries its field.
                      if (!set || !set->fetchFirst()) return;
                      if (set->fieldsIndexWithName("num") >= 0) valueLabel("num").setText(set->toStringWithFieldName("num"));
                      if (set->fieldsIndexWithName("fundavl") >= 0)
                          valueLabel("fundavl").setText(set->toStringWithFieldName("fundavl"));
                  });
}

// ---- Confirm and submit ------------------------------------------------------------------

void hvrBuyGuideBaseView::actionOK() {
    const std::string qty = quantity();
    // An empty quantity or "0" is refused here, before any confirmation opens.
    if (qty.empty() || foundation::text::intValue(qty) == 0) {
        refuse("请输入委托数量");
        return;
    }
    std::string message = "操作类别:" + spec_.operation + "\n股东代码:" + getSelectedAccount().value_or("") + "\n";
    // The captions in confirmLines carry no colon, because it is added here: caption "期限" with
    // "28" in the gh_days label gives "期限:28". The values are read from the labels, so the
    // customer confirms what the form shows.
    for (const Row& line : spec_.confirmLines) message += line.caption + ":" + field(line.field) + "\n";
    message += "委托数量:" + qty + "\n";
    message += std::string("到期自动续做:") + (selectDateView_->selectType() ? "是" : "否") + "\n";
    message += "\n是否确认以上" + spec_.confirmButton + "委托?";
    // The tag brings the answer back to the kConfirmTag case of alertView().
    confirmOrder("委托确认提示", message, kConfirmTag);
}

void hvrBuyGuideBaseView::submit() {
    endEditing();
    // A reply without the number would leave the customer without a word:
    // it reads as an unknown outcome.
    sendNumberedOrder(kSubmitKey, submitText(), "ordersno", MissingNumber::OutcomeUnknown,
                      "委托已提交，委托序号为", kResultTag);
}

void hvrBuyGuideBaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    switch (alert.tag()) {
    case kResultTag:
        // Once the result alert is answered, the quantity is emptied, so another order has to be
        // typed anew, and the funds are asked for again.
        input().setText("");
        sendFundQuery();
        break;
    case kConfirmTag:
        // Only button 0 submits; any other button leaves the form as it is.
        if (buttonIndex == 0) submit();
        break;
    case kNoticeTag:
        sendFundQuery();
        break;
    default:
        break;
    }
}

// ---- Cancel --------------------------------------------------------------------------------

void hvrBuyGuideBaseView::reset() {
    // Leaving through the cancel button empties the quantity first, while cancel() alone keeps it.
    // The account and the offer stay until setDataByDic() is called again.
    input().setText("");
    endEditing();
    cancel();
}
