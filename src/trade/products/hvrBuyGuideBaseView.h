#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/products/ProductFormView.h"
#include "trade/products/hvrRecordGrid.h"

class hvrBuyGuideBaseView;
class UICanContinueDateView;

class hvrBuyGuideBaseViewDelegate {
public:
    virtual ~hvrBuyGuideBaseViewDelegate() = default;
    virtual void CancelByhvrBuyGuideBaseView(hvrBuyGuideBaseView& form) = 0;
};

// The 澄盈宝 buy forms (buy now, booked buy): a column of captioned rows on
// a black panel; the customer picks a shareholder account (which queries the
// usable funds, 500/159), types a quantity, ticks roll-over, confirms and
// submits. A form states its rows, its confirmation and its submit text
// (Spec); everything else lives here.
class hvrBuyGuideBaseView : public ProductFormView {
public:
    static constexpr const char* kFundKey = "TradeRequestUsableFund";
    static constexpr int kResultTag = 1280;
    static constexpr int kConfirmTag = 1281;
    static constexpr int kNoticeTag = 1282;
    static constexpr int kAccountSheetTag = 12;
    static constexpr const char* kRollOverEndDate = "20361231";

    // One form's differences.
    static constexpr const char* kAccountRow = "@account";
    static constexpr const char* kQuantityRow = "@qty";
    static constexpr const char* kRollOverRow = "@rollover";
    struct Row {
        std::string caption; // "" for a row without caption
        std::string field;   // the offer's (or the funds reply's) field, or one of the rows above
    };
    struct Spec {
        std::vector<Row> rows;
        std::vector<Row> confirmLines; // the confirmation's lines between the account and the quantity
        std::string confirmButton;     // "买入" / "预约买入"
        std::string operation;         // the confirmation's 操作类别
    };

    hvrBuyGuideBaseView(const gfx::Rect& frame, Spec spec);

    hvrBuyGuideBaseViewDelegate* delegate() const { return delegate_; }
    void setDelegate(hvrBuyGuideBaseViewDelegate* delegate) { delegate_ = delegate; }

    // Fills the form for an offer.
    virtual void setDataByDic(const std::optional<hvrRecord>& record);
    void cancel();
    void actionOK();
    void reset();
    void showAccountList();
    void setAccountTypeWithIndex(int index);
    void setAccountTypeWithMarket(std::int32_t market);
    void setAccountNoUsFundWithMarket(std::int32_t market);
    const std::vector<AccountInfo>& getAccountList() const;
    std::optional<std::string> getSelectedAccount() const;
    std::optional<std::string> getSelectedMarket() const;
    void sendFundQuery();

    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- What the tests and the forms read
    ui::Button& accountButton() const { return *accountInfoButton_; }
    ui::TextField& quantityField() const { return input(); }
    UICanContinueDateView& selectDateView() const { return *selectDateView_; }
    ui::Button& okButton() const { return okButtonView(); }
    ui::Button& cancelButton() const { return resetButtonView(); }
    ui::Label& valueLabel(const std::string& field) const { return value(field); }
    int accountIndex() const { return accountIndex_; }
    const hvrRecord& codeDic() const { return codeDic_; }

protected:
    // The form's submit text (after the common pairs of its function).
    virtual TradeRequestText submitText() const = 0;
    std::string field(const std::string& name) const { return valueText(name); }
    std::string quantity() const;
    std::string rollOverFlag() const;
    std::string rollOverDate() const;

private:
    void submit();

    Spec spec_;
    hvrBuyGuideBaseViewDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::Button> accountInfoButton_;
    int accountIndex_ = -1;
    std::shared_ptr<UICanContinueDateView> selectDateView_;
    hvrRecord codeDic_;
};
