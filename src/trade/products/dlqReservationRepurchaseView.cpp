/*
 * Books an early repurchase for one contract at a time. setDataByDic() loads the contract and
 * proposes tomorrow, the picker may change the day, actionOK() asks for confirmation and
 * alertView() then calls submit(). commissionUrl_ and selectedDate_ carry the booking between
 * these steps, and while no contract is loaded actionOK() does nothing.
 */
#include "trade/products/dlqReservationRepurchaseView.h"

#include "foundation/Date.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"

namespace {

const gfx::Color kBlue = gfx::Color::rgb255(0, 0, 255);

// Gives the button's title and selectedDate_, both with two trailing blanks; dayFormat() reads the
// day back without them.
const foundation::DateFormatter& titleFormat() {
    static const foundation::DateFormatter format("yyyyMMdd  ", foundation::TimeZone::gmtPlus8());
    return format;
}

const foundation::DateFormatter& dayFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

struct ValueRow {
    const char* caption;
    const char* field;
};
constexpr ValueRow kValueRows[] = {{"委托日期:", "orderdate"}, {"产品代码:", "pdctcode"},  {"产品名称:", "pdctname"},
                                   {"成交数量:", "matchqty"},  {"成交金额:", "matchamt"},  {"百元资金到期年收益:", "lastrate"},
                                   {"成交编号:", "matchcode"}};

} // namespace

dlqReservationRepurchaseView::dlqReservationRepurchaseView(const gfx::Rect& frame)
    : ProductFormView(frame), panel_(ProductDatePanel::make(this, &dlqReservationRepurchaseView::pickerDateChange)) {
    holdTarget(panel_.confirm);
    for (const ValueRow& row : kValueRows) addValueRow(row.caption, row.field);
    dateButton_ = makeSelector("选择日期", kBlue, [this] { pickDateClicked(); });
    addRow("预约执行日期:", dateButton_);
    addButtons("预约确认", [this] { actionOK(); }, "重置", [this] { reset(); });
}

std::string dlqReservationRepurchaseView::getDateByFromDays(int days) {
    // Adds whole days of 86400 seconds to now; GMT+8 has no clock changes, so 1 gives tomorrow's
    // date at any hour.
    return titleFormat().stringFromDate(foundation::Date::now().addingTimeInterval(double(days) * 86400));
}

void dlqReservationRepurchaseView::setDataByDic(const std::optional<std::map<std::string, std::string>>& record) {
    // Without a record the form keeps the contract it has; a field absent from a record reads as
    // empty.
    if (!record) return;
    auto field = [&](const char* name) {
        auto it = record->find(name);
        return it == record->end() ? std::string() : it->second;
    };
    for (const ValueRow& row : kValueRows) value(row.field).setText(field(row.field));
    // These pairs are copied from the record when it is loaded, so the booking does not depend on
    // the label texts.
    commissionUrl_ = Pairs{{"orderdate", field("orderdate")}, {"pdctcode", field("pdctcode")},
                           {"matchqty", field("matchqty")},   {"matchamt", field("matchamt")},
                           {"lastrate", field("lastrate")},   {"matchcode", field("matchcode")},
                           {"matchdate", field("orderdate")}};
    // Each newly loaded contract starts from tomorrow again, dropping a day picked for the one
    // before.
    selectedDate_ = getDateByFromDays(1);
    selectorTitle(*dateButton_, selectedDate_);
}

void dlqReservationRepurchaseView::pickDateClicked() {
    // The day is empty until a contract is loaded and again after clearForm(), so the picker stays
    // closed then.
    if (selectedDate_.empty()) return;
    // The text carries two trailing blanks: the day is its first eight characters.
    auto day = dayFormat().dateFromString(selectedDate_.substr(0, 8));
    // A day that cannot be parsed opens the picker at the present day.
    panel_.picker->setDate(day.value_or(foundation::Date::now()));
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void dlqReservationRepurchaseView::pickerDateChange() {
    cancelActionSheet();
    selectedDate_ = titleFormat().stringFromDate(panel_.picker->date());
    selectorTitle(*dateButton_, selectedDate_);
}

void dlqReservationRepurchaseView::actionOK() {
    // The length check protects the cuts below, since substr() throws when it starts beyond the
    // end. "20250308  " reads 2025年03月08日.
    if (!commissionUrl_ || selectedDate_.size() < 8) return;
    const std::string message = "该笔合约申请提前购回预约执行日期：" + selectedDate_.substr(0, 4) + "年" +
                                selectedDate_.substr(4, 2) + "月" + selectedDate_.substr(6, 2) + "日，是否确认？";
    confirmOrder("提前购回预约确认", message, kConfirmTag);
}

void dlqReservationRepurchaseView::submit() {
    TradeRequestText text = TradeRequestText().functions(500, 1520, true).session().pair("action", "A");
    if (commissionUrl_)
        for (const auto& [name, value] : *commissionUrl_) text.pair(name, value);
    text.pair("execdate", selectedDate_).pair("market", "1");
    sendNumberedOrder(kSubmitKey, text, "sno", MissingNumber::ReadsEmpty, "委托已提交，委托序号为",
                      kResultTag);
}

void dlqReservationRepurchaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Closing the result message empties the form but leaves it on screen; only reset() tells the
    // delegate.
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    else if (alert.tag() == kResultTag) clearForm();
}

void dlqReservationRepurchaseView::clearForm() {
    for (auto& [name, label] : values()) label->setText("");
    selectedDate_.clear();
    selectorTitle(*dateButton_, "");
    // Dropping the pairs is what blocks another booking until setDataByDic() loads a contract.
    commissionUrl_.reset();
}

void dlqReservationRepurchaseView::reset() {
    clearForm();
    if (delegate_) delegate_->reset();
}
