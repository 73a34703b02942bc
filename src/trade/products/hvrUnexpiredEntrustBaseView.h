#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/products/ProductFormView.h"
#include "trade/products/hvrRecordGrid.h"

class hvrUnexpiredEntrustBaseView;

class hvrUnexpiredEntrustBaseViewDelegate {
public:
    virtual ~hvrUnexpiredEntrustBaseViewDelegate() = default;
    virtual void CancelByhvrUnexpiredEntrustBaseView(hvrUnexpiredEntrustBaseView& form) = 0;
};

// The 澄盈宝 contract forms (early repurchase, roll-over adjustment, large
// repurchase booking): rows from the contract's record, a quantity, a
// confirmation and one submit; the result takes the customer back to the
// list. A form states its rows, its check, its message and its request.
class hvrUnexpiredEntrustBaseView : public ProductFormView {
public:
    static constexpr int kResultTag = 1280;
    static constexpr int kConfirmTag = 1281;
    static constexpr const char* kQuantityRow = "@qty";

    struct Row {
        std::string caption;
        std::string field; // the record's field, kQuantityRow, or a form's own widget
    };

    hvrUnexpiredEntrustBaseView(const gfx::Rect& frame, std::vector<Row> rows, const std::string& confirmTitle,
                                const std::string& placeholder);

    hvrUnexpiredEntrustBaseViewDelegate* delegate() const { return delegate_; }
    void setDelegate(hvrUnexpiredEntrustBaseViewDelegate* delegate) { delegate_ = delegate; }
    virtual void setDataByDic(const std::optional<hvrRecord>& record);
    void cancel();
    void actionOK();
    void reset();

    void alertView(ui::AlertView& alert, int buttonIndex) override;

    ui::TextField& quantityField() const { return input(); }
    ui::Button& okButton() const { return okButtonView(); }
    ui::Label& valueLabel(const std::string& field) const { return value(field); }
    const hvrRecord& codeDic() const { return codeDic_; }

protected:
    // The refusal of the input, if any (shown under "温馨提示").
    virtual std::optional<std::string> check() const = 0;
    virtual std::string confirmation() const = 0;
    virtual TradeRequestText submitText() const = 0;
    // A widget of the form's own for a row that is not a record field.
    virtual std::shared_ptr<ui::View> widgetFor(const std::string& field) { return nullptr; }
    std::string label(const std::string& field) const { return valueText(field); }
    std::string record(const std::string& field) const { return fieldOf(codeDic_, field); }
    std::string quantity() const { return input().text(); }

    // Builds the rows; called by each form once its own widgets exist.
    void build();

private:
    void submit();

    std::vector<Row> rows_;
    std::string confirmTitle_;
    std::string placeholder_;
    hvrUnexpiredEntrustBaseViewDelegate* delegate_ = nullptr;
    hvrRecord codeDic_;
};
