#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/stock/NewSharesList.h"
#include "trade/stock/NewSharesTableView.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// "新股申购": subscribes new shares. The code is picked from the counter's
// list of new shares (the first one at once); its information brings the
// issue price, the usable funds and the most the quota allows. The customer
// types the quantity (and may change the price, which asks for the maximum
// again), confirms, and gets the order number; the inputs are then emptied.
class NewSharesPurchaseView : public SMTradeBaseView, public NewSharesTableViewDelegate {
public:
    static constexpr const char* kStockInfoKey = "TradeReqStkInfo";
    static constexpr const char* kMaxKey = "TradeRequestMax";
    static constexpr const char* kSubmitKey = "TradeRequestSubmit";
    static constexpr int kConfirmTag = 101;
    static constexpr int kResultTag = 102;
    static constexpr int kAccountSheetTag = 12;
    static constexpr int kCodeSheetTag = 13;

    explicit NewSharesPurchaseView(const gfx::Rect& frame);
    ~NewSharesPurchaseView() override;

    // Loads the list of new shares.
    void prepareSomething() override;
    // "重置" (and after a subscription's result): empties the price, funds,
    // maximum and quantity and forgets the chosen entry and its market; the
    // code button keeps its title.
    void updateData() override;
    void reset() { updateData(); }

    void showAccountList();
    void showCodeList();
    void setAccountTypeWithIndex(int index);
    // Keeps the chosen account when it is of that market, else the first of
    // the market (the first account when none is).
    void setAccountTypeWithMarket(std::int32_t market);
    std::string getSelectedAccountName() const;
    // Chooses a list entry and asks for its information; nothing when it is
    // out of the list or already chosen.
    void setCodeWithIndex(int index);
    std::optional<NewSharesList::Entry> getNewSharesByIndex(int index) const;
    // "申购": the checks, then the confirmation.
    void actionOK();

    // ---- NewSharesTableViewDelegate
    void selectIndex(int index) override { setCodeWithIndex(index); }
    void setNewShares(const TradeRecords& shares, const std::optional<std::string>& notice) override;

    // ---- Page hooks
    void layoutSubviews() override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                       const std::string& replacement) override;

    // ---- Read by tests
    const TradeRecords& newSharesArray() const { return _newSharesArray; }
    int selectedCodeIndex() const { return _selectedCodeIndex; }
    int accountIndex() const { return _accountIndex; }
    int deciLen() const { return m_nDeciLen; }
    const std::string& market() const { return market_; }
    ui::Button& accountInfoButton() const { return *_accountInfoButton; }
    ui::Button& codeButton() const { return *_codeButton; }
    ui::TextField& priceTextField() const { return *_priceTextField; }
    ui::Label& fundLabel() const { return *_fundLabel; }
    ui::Label& maxLabel() const { return *_maxLabel; }
    ui::TextField& numTextField() const { return *_numTextField; }
    ui::Button& okButton() const { return *_btnOK; }
    ui::Button& resetButton() const { return *_btnReset; }
    ui::View& backgroundView() const { return *_backgroundView; }
    // The input fields' editing handlers (begin editing; the return key).
    void textFieldEditStart(ui::TextField* field);
    void textFieldEditExit(ui::TextField* field);

private:
    void sendStockInfo();
    void sendMax();
    void showStockInfo(const ZELTCRS::List& sets, bool withPrice);
    void sendSubmit();
    void showResult(const ZELTCRS::List& sets);
    // The request text of the information and maximum queries at a price.
    std::optional<TradeRequestText> infoText(const std::string& price) const;
    std::optional<NewSharesList::Entry> selectedEntry() const { return getNewSharesByIndex(_selectedCodeIndex); }

    TradeRecords _newSharesArray;
    int _selectedCodeIndex = -1;
    int _accountIndex = 0;
    int m_nDeciLen = 0;
    std::string market_; // of the last information; empty: none for the chosen entry

    std::shared_ptr<ui::View> _backgroundView;
    std::shared_ptr<ui::Button> _accountInfoButton, _codeButton, _btnOK, _btnReset;
    std::shared_ptr<ui::TextField> _priceTextField, _numTextField;
    std::shared_ptr<ui::Label> _fundLabel, _maxLabel;
    std::vector<std::shared_ptr<ui::Label>> _labels;
    std::vector<std::shared_ptr<ui::View>> _fields;
};
