#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/products/ProductFormView.h"

class UICanContinueDateView;

// "买入" of 澄利通: the customer picks a product (500/150) and a shareholder
// account, sees the usable funds and the largest quantity they buy (500/159,
// asked again whenever the product or the account changes), types a
// quantity, may choose roll-over until a day, confirms, and the order goes
// out once (500/111, bsflag "1K").
class dlqPurchaseView : public ProductFormView {
public:
    static constexpr const char* kProductKey = "TradeRequestProductCode";
    static constexpr const char* kFundKey = "TradeRequestUsableFund";
    static constexpr int kResultTag = 1280;
    static constexpr int kConfirmTag = 1281;
    static constexpr int kAccountSheetTag = 12;
    static constexpr int kCodeSheetTag = 13;

    explicit dlqPurchaseView(const gfx::Rect& frame);

    void prepareSomething() override;
    void showAccountList();
    void showCodeList();
    void setAccountTypeWithIndex(int index);
    void setProductInfo(int index);
    std::optional<std::string> getSelectedAccount() const;
    void actionOK();
    void reset();

    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- What the tests read
    ui::Button& accountButton() const { return *accountButton_; }
    ui::Button& codeButton() const { return *codeButton_; }
    ui::TextField& quantityField() const { return input(); }
    UICanContinueDateView& selectDateView() const { return *selectDateView_; }
    ui::Label& valueLabel(const std::string& field) const { return value(field); }
    int accountIndex() const { return accountIndex_; }
    int productIndex() const { return products_.index; }
    const TradeRecords& products() const { return products_.records; }

private:
    void sendFundQuery();
    void submit();
    void selectAccount(int index);
    // The funds and the largest quantity, until the funds query answers.
    void clearFunds();

    std::shared_ptr<ui::Button> accountButton_;
    std::shared_ptr<ui::Button> codeButton_;
    std::shared_ptr<UICanContinueDateView> selectDateView_;
    Products products_;
    int accountIndex_ = 0;
};
