/*
 * Runs a contract form from its row list to the sent order. actionOK checks the input and asks for
 * confirmation, alertView submits when the customer agrees, and the result alert leads to reset,
 * which clears the quantity and tells the delegate to close the form. Subclasses supply the check,
 * the texts and the request.
 */
#include "trade/products/hvrUnexpiredEntrustBaseView.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

constexpr const char* kTaken = "委托已提交.";

constexpr double kKeyboardShift = -210;

} // namespace

hvrUnexpiredEntrustBaseView::hvrUnexpiredEntrustBaseView(const gfx::Rect& frame, std::vector<Row> rows,
                                                         const std::string& confirmTitle,
                                                         const std::string& placeholder)
    : ProductFormView(frame), rows_(std::move(rows)), confirmTitle_(confirmTitle), placeholder_(placeholder) {}

// Calls the virtual widgetFor, so a subclass constructor has to call it: during the base
// constructor the override would not be reached yet.
void hvrUnexpiredEntrustBaseView::build() {
    for (const Row& row : rows_) {
        if (row.field == kQuantityRow)
            addRow(row.caption, makeInput(placeholder_, kKeyboardShift));
        else if (auto own = widgetFor(row.field))
            addRow(row.caption, own);
        else
            addValueRow(row.caption, row.field);
    }
    addButtons(confirmTitle_, [this] { actionOK(); }, "取消", [this] { reset(); });
}

void hvrUnexpiredEntrustBaseView::setDataByDic(const std::optional<hvrRecord>& data) {
    // Without a record the former contract and its texts stay in place.
    if (!data) return;
    codeDic_ = *data;
    for (auto& [name, value] : values()) value->setText(record(name));
}

void hvrUnexpiredEntrustBaseView::cancel() {
    if (delegate_) delegate_->CancelByhvrUnexpiredEntrustBaseView(*this);
}

void hvrUnexpiredEntrustBaseView::actionOK() {
    if (refuse(check())) return;
    confirmOrder("委托确认提示", confirmation(), kConfirmTag);
}

void hvrUnexpiredEntrustBaseView::submit() {
    endEditing();
    sendOrder(kSubmitKey, submitText(), trade::fixedAnswer(kTaken),
              [this](const ZELTCRS::List&) { tell(kTaken, kResultTag); });
}

void hvrUnexpiredEntrustBaseView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Button 0 of the confirmation submits and other buttons do nothing; any button of the result
    // alert resets the form.
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    if (alert.tag() == kResultTag) reset();
}

void hvrUnexpiredEntrustBaseView::reset() {
    input().setText("");
    endEditing();
    cancel();
}
