#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/AccountInfo.h"
#include "trade/framework/SMTradeBaseView.h"

class UICanContinueDateView;

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// "买入" of 澄利通: the customer picks a product (500/150) and a shareholder
// account, sees the usable funds and the largest quantity they buy (500/159,
// asked again whenever the product or the account changes), types a
// quantity, may choose roll-over until a day, confirms, and the order goes
// out once (500/111, bsflag "1K").
class dlqPurchaseView : public SMTradeBaseView {
public:
    static constexpr const char* kProductKey = "TradeRequestProductCode";
    static constexpr const char* kFundKey = "TradeRequestUsableFund";
    static constexpr const char* kSubmitKey = "TradeRequestSubmit";
    static constexpr int kResultTag = 1280;
    static constexpr int kConfirmTag = 1281;
    static constexpr int kAccountSheetTag = 12;
    static constexpr int kCodeSheetTag = 13;

    using Record = std::map<std::string, std::string>;

    explicit dlqPurchaseView(const gfx::Rect& frame);
    ~dlqPurchaseView() override;

    void prepareSomething() override;
    void showAccountList();
    void showCodeList();
    void setAccountTypeWithIndex(int index);
    void setProductInfo(int index);
    std::optional<std::string> getSelectedAccount() const;
    void actionOK();
    void reset();

    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void layoutSubviews() override;

    // ---- What the tests read
    ui::Button& accountButton() const { return *accountButton_; }
    ui::Button& codeButton() const { return *codeButton_; }
    ui::TextField& quantityField() const { return *quantityField_; }
    UICanContinueDateView& selectDateView() const { return *selectDateView_; }
    ui::Label& valueLabel(const std::string& field) const { return *valueLabels_.at(field); }
    int accountIndex() const { return accountIndex_; }
    int productIndex() const { return productIndex_; }
    const std::vector<Record>& products() const { return products_; }

private:
    void build();
    void sendFundQuery();
    void submit();
    void endEditing();
    void moveBackground(double y);
    void selectAccount(int index);
    std::string product(const std::string& field) const;
    bool hasProduct() const;

    std::shared_ptr<ui::View> backgroundView_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::vector<std::shared_ptr<ui::View>> fields_;
    std::map<std::string, std::shared_ptr<ui::Label>> valueLabels_;
    std::shared_ptr<ui::Button> accountButton_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<ui::TextField> quantityField_;
    std::shared_ptr<UICanContinueDateView> selectDateView_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    std::vector<Record> products_;
    int productIndex_ = -1;
    int accountIndex_ = 0;
};
