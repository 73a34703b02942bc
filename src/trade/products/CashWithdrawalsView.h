#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Date.h"
#include "trade/products/ProductDatePanel.h"
#include "trade/products/ProductFormView.h"

// "预约取款" of the cash products: the customer picks one of the cash
// products held (500/215), sees its share (500/41), types an amount, picks
// a day (today or later), confirms, and the booking goes out once (500/212,
// action "A").
class CashWithdrawalsView : public ProductFormView {
public:
    static constexpr const char* kProductKey = "TradeRequestProductCode";
    static constexpr const char* kInfoKey = "FundRequestFundInfo";
    static constexpr int kCodeSheetTag = 201;
    static constexpr int kConfirmTag = 101;
    static constexpr int kDoneTag = 102;

    explicit CashWithdrawalsView(const gfx::Rect& frame);

    void prepareSomething() override;
    void showCodeList();
    void setProductInfo(int index);
    void showDatePicker();
    void pickerDateChange();
    void actionOK();
    void reset();
    // "yyyyMMdd" of a day in GMT+8; empty for none.
    static std::string getShowDate(const std::optional<foundation::Date>& date);

    void alertView(ui::AlertView& alert, int buttonIndex) override;
    std::string orderCheckIn() const override { return "预约取款查询"; }
    // The amount: a price with two decimals; a lone "." reads "0.".
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    // ---- What the tests read
    ui::Button& codeButton() const { return *codeButton_; }
    ui::Button& dateButton() const { return *dateButton_; }
    ui::Label& productNameLabel() const { return *productNameLabel_; }
    ui::Label& shareLabel() const { return *shareLabel_; }
    ui::TextField& priceTextField() const { return input(); }
    ui::DatePicker& datePicker() const { return *panel_.picker; }
    int selectedCodeIndex() const { return products_.index; }
    const TradeRecords& codeArray() const { return products_.records; }

protected:
    // Rows of a ninth of the height, ten points apart, from 12 down.
    void layoutRows(const gfx::Size& size) override;

private:
    void sendInfoQuery();
    void submit();
    // The chosen product's rows afresh, today's day, and its share asked.
    void showProduct(int index);
    std::string day() const;

    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Label> productNameLabel_;
    std::shared_ptr<ui::Label> shareLabel_;
    std::shared_ptr<ui::Button> dateButton_;
    ProductDatePanel panel_;
    Products products_;
};
