#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trade/products/ProductDatePanel.h"
#include "trade/products/ProductFormView.h"

class dlqReservationRepurchaseViewDelegate {
public:
    virtual ~dlqReservationRepurchaseViewDelegate() = default;
    virtual void reset() = 0;
};

// The booking form of an early repurchase: the chosen contract, an
// execution day (tomorrow at first, any day may be picked), a confirmation
// and a one-try booking (500/1520, action "A").
class dlqReservationRepurchaseView : public ProductFormView {
public:
    static constexpr int kConfirmTag = 1280;
    static constexpr int kResultTag = 1281;
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    explicit dlqReservationRepurchaseView(const gfx::Rect& frame);

    void setDataByDic(const std::optional<std::map<std::string, std::string>>& record);
    // Now plus that many days, "yyyyMMdd  " in GMT+8.
    static std::string getDateByFromDays(int days);
    void pickDateClicked();
    void pickerDateChange();
    void actionOK();
    void reset();
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    std::string orderCheckIn() const override { return "预约流水查询"; }

    dlqReservationRepurchaseViewDelegate* delegate() const { return delegate_; }
    void setDelegate(dlqReservationRepurchaseViewDelegate* delegate) { delegate_ = delegate; }
    // The contract's pairs for the booking; none while no contract is loaded.
    const std::optional<Pairs>& commissionUrl() const { return commissionUrl_; }
    const std::string& selectedDate() const { return selectedDate_; }
    void setSelectedDate(std::string date) { selectedDate_ = std::move(date); }

    ui::Label& valueLabel(const std::string& field) const { return value(field); }
    ui::Button& dateButton() const { return *dateButton_; }
    ui::DatePicker& datePicker() const { return *panel_.picker; }

private:
    void clearForm();
    void submit();

    std::shared_ptr<ui::Button> dateButton_;
    ProductDatePanel panel_;
    std::optional<Pairs> commissionUrl_;
    std::string selectedDate_;
    dlqReservationRepurchaseViewDelegate* delegate_ = nullptr;
};
