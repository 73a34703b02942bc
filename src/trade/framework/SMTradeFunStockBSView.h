#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "trade/framework/AccountInfo.h"
#include "trade/framework/KTUIStockbsOrderView.h"
#include "trade/framework/SMTradeFunBSView.h"
#include "trade/framework/TradeOrderType.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/framework/TradeRequester.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class Slider;
class TextField;
} // namespace ui

// The order-entry form on which the order pages stand: rows account (0),
// code (1), name (2), order type (3), price (4), usable funds (5), maximum
// quantity (6) and quantity (7), the submit and reset buttons in the last
// row's slot, and the bid and ask panel at the right. The form decides when
// each step of the order cycle happens; the page answers each hook with its
// request:
//
//   code reaches 6 characters      -> resetData, sendQueryTradeInfo
//   a price is confirmed (> 0)     -> SendQueryMaxVolumn(price)
//   an account is picked           -> SendQueryMaxBuyVolumn (+ SendQueryMaxSellVolumn when it changed)
//   an order type of another index -> SendQueryMaxBuyVolumn
//   submit button                  -> verifyInput: the page's checks, then confirmOrder(...)
//   the confirmation's first button-> the submit given to confirmOrder, sent once (sendOrder)
//   reset button                   -> clearData
//
// Input is judged on the whole text a change leaves (typed or pasted):
// digits for the code and quantity, a price with at most three decimals.
// A non-limit order type shows "市价委托" in the locked price field; the
// price an order sends for it is orderPriceText's, never that text.
class SMTradeFunStockBSView : public SMTradeFunBSView, public KTUIStockbsOrderViewDelegate {
public:
    // Request keys most order pages use for the cycle's steps.
    static constexpr const char* kStockInfoKey = "TradeReqStkInfo";
    static constexpr const char* kPriceInfoKey = "TradeReqPriceInfo";
    static constexpr const char* kMaxBuyKey = "TradeReqMaxBuyInfo";
    static constexpr const char* kMaxSellKey = "TradeReqMaxSellQtyInfo";
    static constexpr const char* kOrderKey = "TradeReqBuySellConfirm";
    // Tags of the form's lists and of its order confirmation.
    static constexpr int kOrderTypeListTag = 10;
    static constexpr int kAccountListTag = 12;
    static constexpr int kConfirmTag = 101;
    static constexpr const char* kMarketPriceText = "市价委托";
    static constexpr const char* kLimitOrderTitle = "限价委托";
    // What an order form tells the customer when the reply to an order does
    // not say what the counter did. The orders of every form (stocks, bonds,
    // credit, funds on the exchange, new shares, share transfers) show on the
    // trade menu's order query.
    static constexpr const char* kUnknownResult =
        "委托结果未知，请到交易菜单的\"委托查询\"中查看委托是否已提交，以免重复委托";

    explicit SMTradeFunStockBSView(const gfx::Rect& frame);
    // Builds the form from the row labels (the last row's slot holds the
    // two buttons) with or without the panel.
    SMTradeFunStockBSView(const gfx::Rect& frame, std::vector<std::string> fields, bool withHQ);
    ~SMTradeFunStockBSView() override;

    // ---- Hooks of the order pages
    virtual void sendQueryTradeInfo() {}
    virtual void SendQueryMaxVolumn(const std::string& price) {}
    virtual void SendQueryMaxBuyVolumn() {}
    virtual void SendQueryMaxSellVolumn() {}
    // The order types for the chosen account's market and the page's side.
    virtual std::vector<TradeOrderType> getOrderTypeArray() { return {}; }
    virtual char getSelectedFirstOrderTypeIndex();
    virtual char getSelectedOrderTypeIndex(int position);
    // A limit type was chosen: the page may put a price back.
    virtual void setPrice() {}
    // The submit button: the page's checks and confirmation.
    virtual void verifyInput();
    void clearData() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    int getFieldCount() override { return int(fieldNames_.size()); }
    double getFieldHeight() override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    // ---- The cycle
    void resetData();
    void stockCodeChanged(ui::TextField* field);
    // The text in the price field, while the limit order is chosen.
    void setPrice(const std::string& price);
    void showKeyBoard(ui::TextField* field);
    void closeKeyBoard(ui::TextField* field);
    void onKeyPressed(const std::string& key);
    void showAccountList();
    void showOrderType();
    void menuSelected(int row) override;
    void setOrderTypeWithIndex(int position);
    void setAccountTypeWithIndex(int position);
    void setAccountTypeWithMarket(std::int32_t market);
    void setAccountTypeWithMarketAndSecuid(std::int32_t market, const std::string& secuid);
    std::int32_t getSelectedAccountMarket() const;
    std::int32_t getFirstAccountMarket() const;
    std::string getSelectedAccountName() const;
    // The form after a placed order: the code goes, and with it every
    // figure of its stock (name, price, quantity, maximum, usable funds and
    // the quote panel); the account and the order type stay.
    void emptyStock();
    // The chosen account, when the position is within the accounts.
    const AccountInfo* selectedAccount() const;
    void setFunButtonTitle(const std::string& title);

    // ---- Helpers for the order pages' checks and requests
    const std::string& stockCode() const;
    const std::string& priceText() const;
    const std::string& quantityText() const;
    // The chosen order type (none when the list is empty or the position
    // is outside it).
    std::optional<TradeOrderType> selectedOrderType();
    bool isLimitOrderSelected();
    // "请输入股票代码" for an empty code, "输入的股票代码有误" for one that is
    // not 6 digits; nothing when the code will do.
    std::optional<std::string> checkStockCode() const;
    // For a limit type: "请输入<side>价格" unless the price is a number
    // above 0. Market types need none.
    std::optional<std::string> checkPrice(const std::string& side);
    // "请输入<side>数量" unless the quantity is a whole number above 0.
    std::optional<std::string> checkQuantity(const std::string& side) const;
    // The price an order sends: the price printed with the precision (2
    // or 3 decimals; the field's text otherwise) for a limit type; for a
    // market type 0 printed so, or empty when the precision is neither.
    std::string orderPriceText(int precision);
    // Shows the order confirmation (tag kConfirmTag, the confirm text on the
    // colour, then "取消"); its first button runs submit once.
    void confirmOrder(const std::string& title, const std::string& message, const std::string& confirm,
                      gfx::Color confirmColor, std::function<void()> submit);
    // Sends the order under kOrderKey as the page's submit, noted by the
    // confirmation the customer accepted (confirmOrder), the menu's entry
    // where it shows (orderCheckIn) and how its reply is told.
    bool sendOrder(const TradeRequestText& text, TradeSubmitTeller tell,
                   TradeRequester::ReplyHandler onReply);
    // Where the orders of the form show: the menu's "委托查询" unless the
    // page says otherwise.
    virtual std::string orderCheckIn() const { return kOrderCheckIn; }
    static constexpr const char* kOrderCheckIn = "委托查询";
    // How an order's reply is told: "<prefix><ordersno>" from the first
    // record of its first set, the counter's answer; without one the outcome
    // is unknown: the customer reads kUnknownResult and the next submit of
    // the order asks first.
    static TradeSubmitTeller orderTeller(std::string prefix = "委托已提交,委托序号为");
    // Tells an order's reply with the teller (showOutcomeUnknown when it
    // does not say what the counter did); true for the counter's answer.
    bool tellOrder(const TradeSubmitTeller& tell, const ZELTCRS::List& sets);

    // ---- Widgets (the pages read and write them)
    ui::Button& m_accountInfoBtn() const { return *accountInfoBtn_; }
    ui::Button& m_orderTypeBtn() const { return *orderTypeBtn_; }
    ui::Label& m_stockNameLabel() const { return *stockNameLabel_; }
    ui::Label& m_canUseMoneyLabel() const { return *canUseMoneyLabel_; }
    ui::Label& m_maxVolumnLabel() const { return *maxVolumnLabel_; }
    ui::TextField& m_stockCodeField() const { return *stockCodeField_; }
    ui::TextField& m_stockPriceField() const { return *stockPriceField_; }
    ui::TextField& m_stockVolumnField() const { return *stockVolumnField_; }
    ui::Button& m_funBtn() const { return *funBtn_; }
    ui::Button& m_cancelBtn() const { return *cancelBtn_; }
    KTUIStockbsOrderView* stockbsOrderView() const { return stockbsOrderView_.get(); }
    // Fills the quote panel from a stock-information reply: the header from
    // the current record of info (set 0), the levels and the panel's own
    // code and exchange from the reply's quote set (set 1). Nothing without
    // a quote set or a panel.
    void showQuoteLevels(const ZELTCRS& info, const ZELTCRS::List& sets, int precision);
    ui::TextField* m_curTextField() const { return curTextField_; }

    // ---- State (the pages read and write it)
    char m_cOldOrder = 'Z';
    int m_nOrderIndex = 0;
    int m_nAccountIndex = 0;
    bool m_bQuickTrade = false;

    static constexpr double kPriceRaise = 80;
    static constexpr double kQuantityRaise = 180;
    // How far the rows rise while the field is typed into, so that it shows
    // above the keyboard: kPriceRaise for the price, kQuantityRaise for the
    // quantity, nothing for the code. A page whose rows sit elsewhere says
    // its own.
    virtual double keyboardRaise(const ui::TextField& field) const;

protected:
    std::shared_ptr<ui::Button> accountInfoBtn_;
    std::shared_ptr<ui::Button> orderTypeBtn_;
    std::shared_ptr<ui::Label> stockNameLabel_;
    std::shared_ptr<ui::Label> canUseMoneyLabel_;
    std::shared_ptr<ui::Label> maxVolumnLabel_;
    std::shared_ptr<ui::Slider> volumnSlider_;
    std::shared_ptr<ui::TextField> stockCodeField_;
    std::shared_ptr<ui::TextField> stockPriceField_;
    std::shared_ptr<ui::TextField> stockVolumnField_;
    std::shared_ptr<ui::Button> funBtn_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::ActivityIndicatorView> loadWaitView_;
    std::shared_ptr<KTUIStockbsOrderView> stockbsOrderView_;

    // A row view of the form's width and row height with its label (the
    // row's text) and the widget, placed as the standard rows place theirs.
    std::shared_ptr<ui::View> rowWithWidget(int row, const std::shared_ptr<ui::View>& widget);
    // The row with the widget at its place in the form's widgets, top to
    // bottom (rows past them have none).
    std::shared_ptr<ui::View> rowOf(int row, std::initializer_list<std::shared_ptr<ui::View>> widgets);

    // The reply handler of a lookup of the stock in the code field: it runs
    // only while that code is still there, so that a late answer for an
    // earlier code (or for a code since emptied) draws nothing.
    TradeRequester::ReplyHandler forCurrentCode(TradeRequester::ReplyHandler onReply);

    // The confirm colours of a buy and a sell.
    static constexpr gfx::Color kBuyColor = gfx::Color::rgb255(157, 7, 18);
    static constexpr gfx::Color kSellColor = gfx::Color::rgb255(15, 114, 49);

private:
    void build(bool withHQ);
    // Empties the stock's figures (name, price, quantity, maximum, usable
    // funds) and the quote panel.
    void emptyOutputs();
    void makeEditable(bool editable);

    ui::TextField* curTextField_ = nullptr;
    std::function<void()> pendingSubmit_;
};
