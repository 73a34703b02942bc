#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/fund/FundRecord.h"
#include "trade/fund/UIOfMarketTableView.h"

namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

// The cycle the open-end fund forms share: a fund picked from the list below
// the form or typed by its code (six characters ask for its information), the
// form's own rows, the checks, a risk prompt when the counter sent one, the
// confirmation, a one-try order and its number; closing the result clears the
// form and lists again. A form is its rows (built in its constructor with the
// add… helpers), its information request, its checks and its order.
class FundFormView : public SMTradeBaseView, public UIOfMarketTableViewDelegate {
public:
    static constexpr int kRiskTag = 1284;
    static constexpr int kConfirmTag = 1282;
    static constexpr int kResultTag = 1286;

    void prepareSomething() override { updateTableView(); }
    // Asks the list again (once the form has one).
    void updateTableView();
    using SMTradeBaseView::updateData;
    // A fund picked from the list: its name, code and net value at once,
    // then the form's information request.
    void updateData(const FundRecord& record) override;
    void clearData() override;
    virtual void reset();
    void actionOK();
    virtual void showSubmitOK() = 0;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    ui::TextField& ofcode() const { return *ofcode_; }
    ui::Label& ofname() const { return *ofname_; }
    ui::Label& value() const { return *value_; }
    ui::TextField& price() const { return *price_; }
    ui::Button& btnOK() const { return *btnOK_; }
    ui::Button& btnReset() const { return *btnReset_; }
    UIOfMarketTableView& marketTableView() const { return *marketTableView_; }
    const std::optional<std::string>& tacode() const { return tacode_; }
    const std::optional<std::string>& errmsg() const { return errmsg_; }

protected:
    explicit FundFormView(const gfx::Rect& frame);
    ~FundFormView() override;

    // The rows, in the order they are added (and drawn).
    void addCaptions(const std::vector<std::string>& texts);
    // The fund code field: editing empties the form; six characters ask
    // for the fund's information.
    std::shared_ptr<ui::TextField> addCodeField();
    // Another code field (the fund converted into): six characters call
    // `complete`.
    std::shared_ptr<ui::TextField> addOtherCodeField(std::function<void()> complete);
    // The amount (or units) field, under the amount rule.
    std::shared_ptr<ui::TextField> addAmountField(const std::string& placeholder);
    // A value the information reply fills; emptied with the form.
    std::shared_ptr<ui::Label> addValueLabel(int size, bool shrink);
    // The fund list of the given type, and the order and reset buttons.
    void addListAndButtons(int listType, const std::string& okTitle);
    // Places the captions and values two to a row and the list below them;
    // answers the y the list starts at (the buttons' row).
    double layoutRows(const std::vector<ui::View*>& values);

    // The information request of the fund in the code field.
    virtual void sendFundInfo() = 0;
    // The form's own checks after the code's; empty when the input is good.
    virtual std::string inputProblem() const { return {}; }
    // The word the risk prompt asks to confirm ("是否确认…").
    virtual std::string riskWord() const { return "认购"; }
    virtual void submit() = 0;

    // A lookup (query tries) and the page's one-try order whose reply
    // reports the order number, noted by the confirmation the customer
    // accepted and where it shows (orderCheckIn); both with the fund pages'
    // bracket style. An order acts on its fund (and the fund it converts
    // into).
    void sendInfo(const std::string& key, const TradeRequestText& text,
                  std::function<void(const ZELTCRS::List&)> reply);
    void sendOrder(const std::string& key, const TradeRequestText& text);
    // The fund menu's entry where the form's orders show.
    virtual std::string orderCheckIn() const { return "当日委托"; }
    void closeKeyboards();
    void codeEditChanged();

    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::vector<std::shared_ptr<ui::Label>> values_;
    std::vector<std::shared_ptr<ui::TextField>> fields_;
    std::vector<ui::TextField*> codeFields_;
    std::shared_ptr<ui::TextField> ofcode_;
    std::shared_ptr<ui::Label> ofname_;
    std::shared_ptr<ui::Label> value_;
    std::shared_ptr<ui::TextField> price_;
    std::shared_ptr<ui::Button> btnOK_;
    std::shared_ptr<ui::Button> btnReset_;
    std::shared_ptr<UIOfMarketTableView> marketTableView_;
    std::optional<std::string> tacode_;
    std::optional<std::string> errmsg_;
};
