#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/products/hvrRecordGrid.h"

class hvrUnexpiredEntrustBaseView;

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

class hvrUnexpiredEntrustBaseViewDelegate {
public:
    virtual ~hvrUnexpiredEntrustBaseViewDelegate() = default;
    virtual void CancelByhvrUnexpiredEntrustBaseView(hvrUnexpiredEntrustBaseView& form) = 0;
};

// The 澄盈宝 contract forms (early repurchase, roll-over adjustment, large
// repurchase booking): rows from the contract's record, a quantity, a
// confirmation and one submit; the result takes the customer back to the
// list. A form states its rows, its check, its message and its request.
class hvrUnexpiredEntrustBaseView : public SMTradeBaseView {
public:
    static constexpr const char* kSubmitKey = "TradeRequestSubmit";
    static constexpr int kResultTag = 1280;
    static constexpr int kConfirmTag = 1281;
    static constexpr const char* kQuantityRow = "@qty";

    struct Row {
        std::string caption;
        std::string field; // the record's field, kQuantityRow, or a form's own widget
    };

    hvrUnexpiredEntrustBaseView(const gfx::Rect& frame, std::vector<Row> rows, const std::string& confirmTitle,
                                const std::string& placeholder);
    ~hvrUnexpiredEntrustBaseView() override;

    hvrUnexpiredEntrustBaseViewDelegate* delegate() const { return delegate_; }
    void setDelegate(hvrUnexpiredEntrustBaseViewDelegate* delegate) { delegate_ = delegate; }
    virtual void setDataByDic(const std::optional<hvrRecord>& record);
    void cancel();
    void actionOK();
    void reset();

    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void layoutSubviews() override;

    ui::TextField& quantityField() const { return *priceTextField_; }
    ui::Button& okButton() const { return *btnOK_; }
    ui::Label& valueLabel(const std::string& field) const { return *valueLabels_.at(field); }
    const hvrRecord& codeDic() const { return codeDic_; }

protected:
    // The refusal of the input, if any (shown under "温馨提示").
    virtual std::optional<std::string> check() const = 0;
    virtual std::string confirmation() const = 0;
    virtual TradeRequestText submitText() const = 0;
    // A widget of the form's own for a row that is not a record field.
    virtual std::shared_ptr<ui::View> widgetFor(const std::string& field) { return nullptr; }
    std::string label(const std::string& field) const;
    std::string record(const std::string& field) const;
    std::string quantity() const;

    void build();

private:
    void submit();
    void endEditing();
    void moveBackground(double y);

    std::vector<Row> rows_;
    std::string confirmTitle_;
    std::string placeholder_;
    hvrUnexpiredEntrustBaseViewDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::View> backgroundView_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::vector<std::shared_ptr<ui::View>> fields_;
    std::map<std::string, std::shared_ptr<ui::Label>> valueLabels_;
    std::shared_ptr<ui::TextField> priceTextField_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    hvrRecord codeDic_;
};
