#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/AccountInfo.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeRecords.h"
#include "trade/framework/TradeRequestText.h"

namespace ui {
class Button;
class Control;
class Label;
class TextField;
} // namespace ui

// What the product buy and booking forms share: a black panel of captioned
// rows, at most one typed field that lifts the panel while it is edited, the
// confirm and reset buttons on the last row, the refusal or the confirmation
// of an order, and the order going out once. A form is its rows (added in its
// constructor, top to bottom), its checks, its confirmation and its order.
class ProductFormView : public SMTradeBaseView {
public:
    // The key every form's order goes out under.
    static constexpr const char* kSubmitKey = "TradeRequestSubmit";
    using Record = std::map<std::string, std::string>;

    // The products a form offers (a record each, read from their reply
    // when asked) and the one chosen.
    struct Products {
        TradeRecords records;
        int index = -1;

        bool chosen() const { return index >= 0 && std::size_t(index) < records.size(); }
        // The chosen product's field; empty without one.
        std::string field(const std::string& name) const;
        // That field of every product, in order, read as it is asked for.
        RowTexts column(const std::string& name) const;
    };

    ~ProductFormView() override;

    // The typed field accepts an edit that deletes, ends with a line feed or
    // ends with a digit.
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void layoutSubviews() override;

    ui::View& backgroundView() const { return *backgroundView_; }

    // A field of a record; empty when it has none.
    static std::string fieldOf(const Record& record, const std::string& name);
    // The shareholder accounts of the session, and one as a selector shows it.
    static const std::vector<AccountInfo>& accounts();
    static std::string accountTitle(const AccountInfo& account);

protected:
    explicit ProductFormView(const gfx::Rect& frame);

    // ---- Rows, top to bottom
    // A row: its caption ("" for none) and its widget.
    void addRow(const std::string& caption, std::shared_ptr<ui::View> widget);
    // A row whose value is a label, kept under the field that fills it.
    std::shared_ptr<ui::Label> addValueRow(const std::string& caption, const std::string& field);
    // The typed field (the "Done" key ends editing), lifting the panel to y
    // while it is edited; it is the form's input.
    std::shared_ptr<ui::TextField> makeInput(const std::string& placeholder, double lift);
    // A chooser button (the checkbox look) with its title and action.
    std::shared_ptr<ui::Button> makeSelector(const std::string& title, gfx::Color color, std::function<void()> action);
    // The confirm ("btn_bs.png") and reset ("btn_back.png") buttons.
    void addButtons(const std::string& okTitle, std::function<void()> ok, const std::string& resetTitle,
                    std::function<void()> reset);
    // A control of the form's own whose target is the form: let go with it.
    void holdTarget(std::shared_ptr<ui::Control> control);
    // Lays the rows and buttons out in the panel (hvrForm::layout).
    virtual void layoutRows(const gfx::Size& size);

    bool hasValue(const std::string& field) const { return values_.count(field) != 0; }
    ui::Label& value(const std::string& field) const { return *values_.at(field); }
    // The text of a value row; empty when there is no such row.
    std::string valueText(const std::string& field) const;
    const std::map<std::string, std::shared_ptr<ui::Label>>& values() const { return values_; }
    ui::TextField& input() const { return *input_; }
    const std::vector<std::shared_ptr<ui::Label>>& rowLabels() const { return labels_; }
    const std::vector<std::shared_ptr<ui::View>>& rowFields() const { return fields_; }
    ui::Button& okButtonView() const { return *ok_; }
    ui::Button& resetButtonView() const { return *reset_; }
    void selectorTitle(ui::Button& button, const std::string& title, gfx::Color color = gfx::Color::black());

    // ---- Choosers
    // The account sheet ("选择股东账户") under the tag; the choice goes to onChoice.
    void showAccountSheet(int tag, std::function<void(int)> onChoice);

    // ---- Queries and the order
    // A query whose failure the form leaves silent.
    void querySilently(const std::string& key, const TradeRequestText& text,
                       std::function<void(const ZELTCRS::List&)> onReply);
    // Shows the problem under "温馨提示"; true when there is one.
    bool refuse(const std::optional<std::string>& problem);
    // The confirmation under the title (red "确认"), tagged.
    void confirmOrder(const std::string& title, const std::string& message, int tag);
    // A message under "温馨提示" with one "关闭", tagged.
    void tell(const std::string& message, int tag = 0);
    // The order, sent once as the page's submit (transport failures in
    // full-width brackets), noted by the confirmation the customer accepted
    // and the menu's entry where it shows (orderCheckIn).
    void sendOrder(const std::string& key, const TradeRequestText& text, TradeSubmitTeller tell,
                   std::function<void(const ZELTCRS::List&)> onReply);
    // Where the form's orders show: the product menu's "委托查询" unless the
    // form says otherwise.
    virtual std::string orderCheckIn() const { return "委托查询"; }
    // What a reply whose first row lacks the number field says.
    enum class MissingNumber {
        ReadsEmpty,     // the counter's answer all the same: the number is empty text
        OutcomeUnknown, // the counter took something without saying what
    };
    // The order whose reply names it by the number field of its first row
    // (no field: a first row is enough). A reply without a row, or without
    // the field where it must be there, shows the outcome as unknown, and
    // the next submit of the order asks first. Taken, it tells the words
    // followed by the number under "温馨提示", the alert tagged.
    void sendNumberedOrder(const std::string& key, const TradeRequestText& text,
                           const std::string& numberField, MissingNumber missing, std::string words, int tag);
    // Ends editing and lowers the panel.
    void endEditing();

private:

    std::shared_ptr<ui::View> backgroundView_;
    std::vector<std::shared_ptr<ui::Label>> labels_; // null for a row without caption
    std::vector<std::shared_ptr<ui::View>> fields_;
    std::map<std::string, std::shared_ptr<ui::Label>> values_;
    std::shared_ptr<ui::TextField> input_;
    double lift_ = 0;
    std::shared_ptr<ui::Button> ok_;
    std::shared_ptr<ui::Button> reset_;
    std::vector<std::shared_ptr<ui::Control>> targets_;
};
