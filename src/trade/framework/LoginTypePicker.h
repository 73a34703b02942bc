#pragma once

#include <memory>
#include <string>

#include "ui/PickerView.h"
#include "ui/View.h"

// Told which account kind was chosen (its name, and the picker column,
// which is always 0).
class LoginTypePickerDelegate {
public:
    virtual ~LoginTypePickerDelegate() = default;
    virtual void loginTypePickerSelected(const std::string& name, int component) {}
};

// The account-kind picker of the trade login screens: one wheel of the
// eight kinds' names (AccountType), shown in a sheet.
class LoginTypePicker : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 216;

    LoginTypePicker();
    ~LoginTypePicker() override;

    // Keeps the receiver (not owned) and selects row 1 (资金账号).
    void initData(LoginTypePickerDelegate* receiver);
    void setSelectedIndex(int row);
    ui::PickerView& m_loginTypePickerView() const { return *picker_; }

    int numberOfComponentsInPickerView(ui::PickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView& pickerView, int row, int component) override;
    void didSelectRow(ui::PickerView& pickerView, int row, int component) override;

private:
    std::shared_ptr<ui::PickerView> picker_;
    LoginTypePickerDelegate* receiver_ = nullptr;
};
