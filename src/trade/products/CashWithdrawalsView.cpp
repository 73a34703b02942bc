/*
 * Keeps the booking in its widgets and in products_: the day is the date button's title, the
 * amount the input's text. The list reply selects its first row through setProductInfo, as a
 * choice from the sheet does; showProduct then fills the rows and asks for the share. actionOK
 * checks the entries and asks for confirmation, alertView passes the answer on by tag, and submit
 * reads the widgets again to build the order.
 */
#include "trade/products/CashWithdrawalsView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Text.h"
#include "gfx/Text.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeReply.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

// Formatting and parsing share this formatter, so a title from getShowDate reads back as the same
// day in the picker. The fixed zone keeps today independent of the device's own zone.
const foundation::DateFormatter& dayFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

} // namespace

CashWithdrawalsView::CashWithdrawalsView(const gfx::Rect& frame)
    : ProductFormView(frame), panel_(ProductDatePanel::make(this, &CashWithdrawalsView::pickerDateChange)) {
    // This button is not made by makeSelector, so it must be held here for the base destructor to
    // remove the form as its target.
    holdTarget(panel_.confirm);
    codeButton_ = makeSelector("选择产品代码", gfx::Color::black(), [this] { showCodeList(); });
    dateButton_ = makeSelector(getShowDate(foundation::Date::now()), gfx::Color::black(), [this] { showDatePicker(); });
    addRow("产品代码:", codeButton_);
    productNameLabel_ = addValueRow("产品名称:", "ofname");
    shareLabel_ = addValueRow("当前份额:", "ofbal");
    addRow("预约取款金额:", makeInput("输入预约取款金额", -80));
    addRow("预约取款日期:", dateButton_);
    addButtons("预约取款", [this] { actionOK(); }, "重置", [this] { reset(); });
}

// With H = 360, r is 40: the five rows start at 12, 62, 112, 162 and 212 and are 36 high, so the
// last ends at 248, above the buttons at 316.
void CashWithdrawalsView::layoutRows(const gfx::Size& size) {
    const double W = size.width, H = size.height;
    const double r = H / 9;
    double column = 0;
    // The widest caption sets one column, so the fields line up. The rows need captions here:
    // addRow stores a null label for an empty one.
    for (const auto& label : rowLabels())
        column = std::max(column, gfx::measureText(label->text(), label->font(), W - 20, gfx::LineBreak::WordWrap).width);
    column = std::ceil(column);
    for (std::size_t i = 0; i < rowLabels().size(); ++i) {
        const double y = 12 + double(i) * (r + 10);
        rowLabels()[i]->setFrame({10, y, column, r - 4});
        rowFields()[i]->setFrame({10 + column, y, W - column - 20, r - 4});
    }
    okButtonView().setFrame({50, H - r - 4, W / 2 - 60, r});
    resetButtonView().setFrame({W / 2 + 10, H - r - 4, W / 2 - 60, r});
}

std::string CashWithdrawalsView::getShowDate(const std::optional<foundation::Date>& date) {
    return date ? dayFormat().stringFromDate(*date) : std::string();
}

std::string CashWithdrawalsView::day() const {
    return dateButton_->titleForState(ui::ControlState::Normal).value_or("");
}

// ---- Products ------------------------------------------------------------------------------

void CashWithdrawalsView::prepareSomething() {
    querySilently(kProductKey, TradeRequestText().functions(500, 215, true).session(), [this](const ZELTCRS::List& sets) {
        if (!trade::setAt(sets, 0)) return;
        products_ = Products{TradeRecords::of(sets, 0)};
        if (products_.records.empty())
            selectorTitle(*codeButton_, "选择产品代码");
        else
            setProductInfo(0);
    });
}

void CashWithdrawalsView::showCodeList() {
    if (products_.records.empty()) return;
    showListSheet(kCodeSheetTag, "选择产品代码", products_.column("ofcode"), [this](int row) {
        if (row >= 0) setProductInfo(row);
    });
}

void CashWithdrawalsView::setProductInfo(int index) {
    // Picking the product already shown changes nothing, so a typed amount survives; another
    // product clears it.
    if (index < 0 || std::size_t(index) >= products_.records.size() || index == products_.index) return;
    input().setText("");
    showProduct(index);
}

// Has no same-index test, which lets reset reload product 0 while it is already chosen. The index
// comes first because field() reads the row it points to.
void CashWithdrawalsView::showProduct(int index) {
    products_.index = index;
    selectorTitle(*codeButton_, products_.field("ofcode"));
    productNameLabel_->setText(products_.field("ofname"));
    selectorTitle(*dateButton_, getShowDate(foundation::Date::now()));
    sendInfoQuery();
}

void CashWithdrawalsView::sendInfoQuery() {
    if (!products_.chosen()) return;
    querySilently(kInfoKey, TradeRequestText().functions(500, 41, true).session().pair("ofcode", products_.field("ofcode")),
                  [this](const ZELTCRS::List& sets) {
                      ZELTCRS* set = trade::setAt(sets, 0);
                      if (!set || !set->fetchFirst()) return;
                      shareLabel_->setText(set->toStringWithFieldName("ofbal"));
                  });
}

// ---- The day -------------------------------------------------------------------------------

void CashWithdrawalsView::showDatePicker() {
    if (auto date = dayFormat().dateFromString(foundation::text::trim(day()))) panel_.picker->setDate(*date);
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void CashWithdrawalsView::pickerDateChange() {
    cancelActionSheet();
    selectorTitle(*dateButton_, getShowDate(panel_.picker->date()));
}

// ---- Booking -------------------------------------------------------------------------------

void CashWithdrawalsView::actionOK() {
    const std::string amount = input().text();
    // An eight-digit yyyyMMdd number fits an int32 and sorts like its day, so a plain comparison
    // with today's number finds past days.
    const std::int32_t chosen = foundation::text::intValue(day());
    // The first failing test gives the message. The amount is also compared as a number, so "0.00"
    // is refused like an empty field.
    std::optional<std::string> problem;
    if (!products_.chosen()) problem = "请选择产品代码";
    else if (amount.empty() || foundation::text::doubleValue(amount) == 0) problem = "请输入预约取款金额";
    else if (chosen == 0) problem = "请设置预约取款日期";
    else if (chosen < foundation::text::intValue(getShowDate(foundation::Date::now())))
        problem = "预约取款日期不能选择小于当前交易日";
    if (refuse(problem)) return;
    confirmOrder("委托确认提示",
                 "操作类别:预约取款\n产品代码:" + products_.field("ofcode") + "\n产品名称:" + productNameLabel_->text() +
                     "\n预约取款金额:" + amount + "\n预约取款日期:" + day() + "\n",
                 kConfirmTag);
}

void CashWithdrawalsView::submit() {
    if (!products_.chosen()) return;
    endEditing();
    // With an empty number field, a first row in the reply is enough for success. That alert gets
    // kDoneTag, so closing it resets the form; an unknown outcome gets no such tag and the entries
    // stay.
    sendNumberedOrder(kSubmitKey,
                      TradeRequestText()
                          .functions(500, 212, true)
                          .session()
                          .pair("ofcode", products_.field("ofcode"))
                          .pair("reservedate", day())
                          .pair("cptlamt", input().text())
                          .pair("action", "A"),
                      "", MissingNumber::ReadsEmpty, "预约取款请求已提交", kDoneTag);
}

void CashWithdrawalsView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    else if (alert.tag() == kDoneTag) reset();
}

void CashWithdrawalsView::reset() {
    input().setText("");
    endEditing();
    if (products_.records.empty()) return;
    // The share query fails silently; without this line a failed one would leave the old share on
    // screen.
    shareLabel_->setText("");
    showProduct(0);
}

// ---- Typing --------------------------------------------------------------------------------

bool CashWithdrawalsView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                        const std::string& text) {
    if (text.empty() || text.back() == '\n') return true;
    if (&field != &input()) return false;
    if (text == "." && field.text().empty()) {
        // The text is set here and the edit refused, or the dot would be entered twice.
        field.setText("0.");
        return false;
    }
    return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, 2);
}
