/*
 * Takes a buy order from product choice to submission. prepareSomething() loads the products and
 * picks the first; setProductInfo() fills the rows, looks for an account of the product's market
 * and asks for the funds, as does a later change of account. actionOK() only checks the input and
 * shows the confirmation, and alertView() calls submit() from there. Confirmation and order both
 * read the current product, account, quantity and roll-over choice.
 */
#include "trade/products/dlqPurchaseView.h"

#include "foundation/Text.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/UICanContinueDateView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kBlue = gfx::Color::rgb255(0, 0, 255);

// The value rows: caption and the field that fills them.
struct ValueRow {
    const char* caption;
    const char* field;
};
// The first four rows are filled from the product record, the last two from the funds reply;
// clearFunds() empties just those two.
constexpr ValueRow kValueRows[] = {{"产品名称:", "pdctname"},   {"最小买入数量:", "minqty"}, {"期限:", "gh_days"},
                                   {"到期年收益率:", "lastrate"}, {"可用余额:", "fundavl"},  {"最大可买数量:", "num"}};

} // namespace

dlqPurchaseView::dlqPurchaseView(const gfx::Rect& frame) : ProductFormView(frame) {
    accountButton_ = makeSelector("股东账号", kBlue, [this] { showAccountList(); });
    codeButton_ = makeSelector("选择产品代码", kBlue, [this] { showCodeList(); });
    addRow("股东代码:", accountButton_);
    addRow("产品代码:", codeButton_);
    for (const ValueRow& row : kValueRows) addValueRow(row.caption, row.field);
    addRow("委托数量:", makeInput("输入委托数量", -160));
    selectDateView_ = ui::View::create<UICanContinueDateView>(gfx::Rect{0, 0, 200, 30});
    addRow("", selectDateView_);
    addButtons("买入", [this] { actionOK(); }, "重置", [this] { reset(); });
    // accountIndex_ is already 0 and no product is chosen yet, so this sets the button's title
    // without sending a funds query.
    setAccountTypeWithIndex(0);
}

// ---- Products ------------------------------------------------------------------------------

void dlqPurchaseView::prepareSomething() {
    querySilently(kProductKey, TradeRequestText().functions(500, 150, true).session(), [this](const ZELTCRS::List& sets) {
        // A reply without a first set keeps the products already loaded.
        if (!trade::setAt(sets, 0)) return;
        // A new Products drops the old index with the old records, so setProductInfo(0) does not
        // take the first product for one already shown.
        products_ = Products{TradeRecords::of(sets, 0)};
        if (!products_.records.empty()) setProductInfo(0);
    });
}

void dlqPurchaseView::showCodeList() {
    if (products_.records.empty()) return;
    showListSheet(kCodeSheetTag, "选择产品代码", products_.column("pdctcode"), [this](int row) {
        if (row >= 0) setProductInfo(row);
    });
}

void dlqPurchaseView::setProductInfo(int index) {
    // Choosing the product already shown does nothing, so its roll-over choice and funds stay.
    if (index < 0 || std::size_t(index) >= products_.records.size() || index == products_.index) return;
    products_.index = index;
    selectorTitle(*codeButton_, products_.field("pdctcode"));
    for (const char* field : {"pdctname", "minqty", "gh_days", "lastrate"}) value(field).setText(products_.field(field));
    clearFunds();
    // The roll-over choice belongs to the earlier product and is dropped first. Only autobuyflag
    // "1" shows the date view again, limited by that product's contmaxdays.
    selectDateView_->reset();
    const bool rollOver = products_.field("autobuyflag") == "1";
    if (rollOver) selectDateView_->setAfterDays(foundation::text::intValue(products_.field("contmaxdays")));
    selectDateView_->setHidden(!rollOver);
    const std::string market = products_.field("market");
    const auto& list = accounts();
    // The first account whose market code, as text, equals the product's market is taken; with no
    // match the present account stays. selectAccount() is used because setAccountTypeWithIndex()
    // would send a funds query of its own before the one below.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::to_string(list[i].marketCode) == market) {
            selectAccount(int(i));
            break;
        }
    sendFundQuery();
}

// ---- Accounts ------------------------------------------------------------------------------

void dlqPurchaseView::showAccountList() {
    showAccountSheet(kAccountSheetTag, [this](int row) { setAccountTypeWithIndex(row); });
}

// Does not check the index: callers must pass one that lies within accounts().
void dlqPurchaseView::selectAccount(int index) {
    accountIndex_ = index;
    selectorTitle(*accountButton_, accountTitle(accounts()[std::size_t(index)]));
}

void dlqPurchaseView::setAccountTypeWithIndex(int index) {
    if (index < 0 || std::size_t(index) >= accounts().size()) return;
    // Compared before selectAccount() overwrites accountIndex_; afterwards the two would be equal
    // and the funds would not be asked again.
    const bool changed = index != accountIndex_;
    selectAccount(index);
    // The funds and the maximum shown belong to the account shown.
    if (changed && products_.chosen()) {
        clearFunds();
        sendFundQuery();
    }
}

// Gives nothing when the customer has no accounts; the requests and the confirmation then carry an
// empty text.
std::optional<std::string> dlqPurchaseView::getSelectedAccount() const {
    if (accountIndex_ < 0 || std::size_t(accountIndex_) >= accounts().size()) return std::nullopt;
    return accounts()[std::size_t(accountIndex_)].secuid;
}

void dlqPurchaseView::clearFunds() {
    value("fundavl").setText("");
    value("num").setText("");
}

void dlqPurchaseView::sendFundQuery() {
    TradeRequestText text = TradeRequestText().functions(500, 159, true).session().pair("bsflag", "1K")
        .pair("price", "").pair("secuid", getSelectedAccount().value_or("")).pair("moneytype", "0");
    if (products_.chosen()) text.pair("stkcode", products_.field("pdctcode")).pair("market", products_.field("market"));
    // A reply for an earlier account never lands: a new query replaces the pending one.
    querySilently(kFundKey, text, [this](const ZELTCRS::List& sets) {
        ZELTCRS* set = trade::setAt(sets, 0);
        // Without a row both values stay as they are: blank after clearFunds(), or the earlier
        // figures when the query follows an order.
        if (!set || !set->fetchFirst()) return;
        value("num").setText(set->toStringWithFieldName("num"));
        value("fundavl").setText(set->toStringWithFieldName("fundavl"));
    });
}

// ---- Order ---------------------------------------------------------------------------------

void dlqPurchaseView::actionOK() {
    const std::string qty = input().text();
    std::optional<std::string> problem;
    // One problem is reported at a time, the missing product first. A quantity of "0" is refused
    // like an empty one.
    if (!products_.chosen()) problem = "请选择产品代码";
    else if (qty.empty() || foundation::text::intValue(qty) == 0) problem = "请输入委托数量";
    if (refuse(problem)) return;
    std::string message = "股东代码:" + getSelectedAccount().value_or("") + "\n操作类别:澄利通买入委托\n产品代码:" +
                          products_.field("pdctcode") + "\n产品名称:" + valueText("pdctname") + "\n到期年收益率:" +
                          valueText("lastrate") + "\n委托数量:" + qty + "\n";
    if (selectDateView_->selectType())
        message += "是否续作:是\n终止日期:" + selectDateView_->selectedDate() + "\n";
    else
        message += "是否续作:否\n";
    message += "\n是否确认以上买入委托?";
    confirmOrder("委托确认提示", message, kConfirmTag);
}

// Runs once the confirmation is accepted and builds the order from the form, not from the message.
// With roll-over it sends autoflag "1" and the chosen end date, otherwise "0" and an empty date.
void dlqPurchaseView::submit() {
    endEditing();
    const bool rollOver = selectDateView_->selectType();
    TradeRequestText text = TradeRequestText().functions(500, 111, true).session().pair("bsflag", "1K")
        .pair("price", "").pair("qty", input().text()).pair("secuid", getSelectedAccount().value_or(""))
        .pair("autoflag", rollOver ? "1" : "0").pair("enddate", rollOver ? selectDateView_->selectedDate() : "");
    if (products_.chosen()) text.pair("stkcode", products_.field("pdctcode")).pair("market", products_.field("market"));
    sendNumberedOrder(kSubmitKey, text, "ordersno", MissingNumber::ReadsEmpty, "委托已提交，委托序号为",
                      kResultTag);
}

// The confirmation acts on button 0 only, the result message on any button. Closing the result
// clears the quantity and roll-over but keeps product and account, and asks for the funds again
// because the order may have changed them.
void dlqPurchaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) {
        submit();
    } else if (alert.tag() == kResultTag) {
        input().setText("");
        selectDateView_->reset();
        sendFundQuery();
    }
}

// Product, account and the funds shown are kept; only what the customer entered goes.
void dlqPurchaseView::reset() {
    input().setText("");
    selectDateView_->reset();
    endEditing();
}
