#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Date.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/products/ProductDatePanel.h"

namespace ui {
class Label;
class TextField;
} // namespace ui

// "预约取款" of the cash products: the customer picks one of the cash
// products held (500/215), sees its share (500/41), types an amount, picks
// a day (today or later), confirms, and the booking goes out once (500/212,
// action "A").
class CashWithdrawalsView : public SMTradeBaseView {
public:
    static constexpr const char* kProductKey = "TradeRequestProductCode";
    static constexpr const char* kInfoKey = "FundRequestFundInfo";
    static constexpr const char* kSubmitKey = "TradeRequestSubmit";
    static constexpr int kCodeSheetTag = 201;
    static constexpr int kConfirmTag = 101;
    static constexpr int kDoneTag = 102;
    using Record = std::map<std::string, std::string>;

    explicit CashWithdrawalsView(const gfx::Rect& frame);
    ~CashWithdrawalsView() override;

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
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void layoutSubviews() override;

    // ---- What the tests read
    ui::Button& codeButton() const { return *codeButton_; }
    ui::Button& dateButton() const { return *dateButton_; }
    ui::Label& productNameLabel() const { return *productNameLabel_; }
    ui::Label& shareLabel() const { return *shareLabel_; }
    ui::TextField& priceTextField() const { return *priceTextField_; }
    ui::DatePicker& datePicker() const { return *panel_.picker; }
    int selectedCodeIndex() const { return selectedCodeIndex_; }
    const std::vector<Record>& codeArray() const { return codeArray_; }

private:
    void sendInfoQuery();
    void submit();
    void endEditing();
    void moveBackground(double y);
    bool hasProduct() const;
    std::string product(const std::string& field) const;
    std::string day() const;

    std::shared_ptr<ui::View> backgroundView_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::vector<std::shared_ptr<ui::View>> fields_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::Label> productNameLabel_;
    std::shared_ptr<ui::Label> shareLabel_;
    std::shared_ptr<ui::TextField> priceTextField_;
    std::shared_ptr<ui::Button> dateButton_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    ProductDatePanel panel_;
    std::vector<Record> codeArray_;
    int selectedCodeIndex_ = -1;
};
