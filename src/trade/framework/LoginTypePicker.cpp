/*
 * Wraps a one-column wheel that draws its rows and names from AccountType and passes each choice
 * on as a name rather than a row number.
 */
#include "trade/framework/LoginTypePicker.h"

#include "trade/framework/AccountType.h"

LoginTypePicker::LoginTypePicker() : ui::View(gfx::Rect{0, 0, kWidth, kHeight}) {
    picker_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 0, kWidth, kHeight});
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    addSubview(picker_);
}

// The wheel is shared and may outlive this view, so its raw pointers back here are cleared.
LoginTypePicker::~LoginTypePicker() {
    picker_->setDataSource(nullptr);
    picker_->setDelegate(nullptr);
}

void LoginTypePicker::initData(LoginTypePickerDelegate* receiver) {
    receiver_ = receiver;
    // Resets the wheel, so setSelectedIndex has to come after this call.
    picker_->selectRow(1, 0, false);
}

void LoginTypePicker::setSelectedIndex(int row) {
    picker_->selectRow(row, 0, false);
}

int LoginTypePicker::numberOfRowsInComponent(ui::PickerView&, int) {
    return AccountType::kCount;
}

std::optional<std::string> LoginTypePicker::titleForRow(ui::PickerView&, int row, int) {
    return AccountType::getContentByIndex(row);
}

void LoginTypePicker::didSelectRow(ui::PickerView&, int row, int component) {
    if (receiver_) receiver_->loginTypePickerSelected(AccountType::getContentByIndex(row), component);
}
