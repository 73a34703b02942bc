#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/CCInfoList.h"
#include "trade/framework/SMTradeFunStockBSView.h"
#include "trade/framework/TradePageHooks.h"
#include "trade/framework/TradeRequestText.h"

class UICustomPicker;

// The stock order form of the ordinary account: buy (type 0) or sell
// (type 1). A 6-digit code asks the stock information (name, price,
// maximum quantity, unit, the five levels and, on the buy form, a risk
// tip); a new price, account or order type asks a new maximum; the submit
// button checks the inputs, confirms and sends the order once. The sell form
// also picks a stock from the positions ("持").
class StockBSView : public SMTradeFunStockBSView, public TradeStockCodeTarget {
public:
    static constexpr const char* kPositionsKey = "TradeReqQueryCC";
    // Tags of the risk tips (consent types 1 and 2, informational) and of
    // the order result.
    static constexpr int kTipConsent1Tag = 201;
    static constexpr int kTipConsent2Tag = 202;
    static constexpr int kTipInfoTag = 203;
    static constexpr int kResultTag = 102;
    // Shown when the counter announces a consent tip without its text.
    static constexpr const char* kGenericRiskTip = "该证券存在交易风险，请确认您已了解相关风险后再委托。";

    StockBSView(const gfx::Rect& frame, int type);
    // A form of the side with its own row labels, kept as given.
    StockBSView(const gfx::Rect& frame, int type, std::vector<std::string> labels);
    ~StockBSView() override;

    // ---- Hooks of the form
    std::vector<TradeOrderType> getOrderTypeArray() override;
    void sendQueryTradeInfo() override;
    void SendQueryMaxVolumn(const std::string& price) override;
    void SendQueryMaxBuyVolumn() override;
    void SendQueryMaxSellVolumn() override;
    void setPrice() override;
    void verifyInput() override;
    void clearData() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    // ---- Entries
    void setQuickTradeWithCode(const std::string& code, const std::optional<std::string>& price) override;
    void setStockCode(const std::string& code) override;
    void setStockCode(const std::string& code, const std::string& account, const std::string& quantity) override;
    void setStockCode(const std::string& code, const std::optional<std::string>& price);

    // ---- The position picker (sell form)
    virtual void showCCPicker();
    void showCCView();
    void ccPickerOK();

    // Empties the form after a risk tip was turned down or was informational.
    void clearUIForOut();

    // ---- What the form holds (tests read it)
    int m_bsType() const { return bsType_; }
    int m_nDeciLen() const { return deciLen_; }
    bool m_isZq() const { return isZq_; }
    bool m_isNhg() const { return isNhg_; }
    int m_nOutType() const { return outType_; }
    bool tipConsented() const { return tipConsented_; }
    const CCInfoList& ccInfo() const { return ccInfo_; }
    UICustomPicker* ccPicker() const { return ccPicker_.get(); }
    ui::Button* ccButton() const { return ccBtn_.get(); }
    // The start of the form's counter requests: the session and the function
    // pair; the credit forms add their credit pairs for the buy or sell side.
    virtual TradeRequestText orderText(int sfunc, bool buySide);
    // The stock-information request up to its bsflag (500/4 on the buy
    // form, 500/5 on the sell form); the form adds the code and price.
    virtual TradeRequestText stockInfoText();
    // The order's bsflag: the selected order type's key.
    virtual std::string orderFlag();
    // The side word of the checks and the confirmation.
    std::string sideWord() const;

protected:
    // Whether a reverse repo (class id 106) turns the form's words into
    // financing and short-selling ones (the ordinary account's form); the
    // credit forms keep their buy and sell words, since on a credit account
    // those words name borrowing.
    virtual bool wordsRepoAsFinancing() const { return true; }
    // Called with the first record of a stock-information reply, after the
    // form has read it (a form with more rows reads its own fields).
    virtual void stockInfoRead(ZELTCRS& info) {}
    // Called once a stock-information reply has been read whole, the quote
    // panel filled.
    virtual void stockInfoShown() {}
    // Whether the form reads the risk tip of a stock-information reply and
    // sends the customer's consent with the order: the ordinary buy form
    // does; its sell form and the credit forms do not.
    virtual bool takesRiskTips() const { return isBuy(); }
    // Whether a transport failure of a lookup (stock information, maximum,
    // pick list) is told; the order's own failure always is.
    virtual bool tellsLookupFailures() const { return true; }
    // Empties the form after a submit reply (placed: the reply carried the
    // order's number); this form starts again from the first account.
    virtual void clearAfterSubmit(bool placed);
    // Sends the order of the filled form once.
    void submit();
    // Lists the rows in the picker (none: "没有查到持仓").
    void showPickList(CCInfoList rows);
    TradeRequester::Options quietOptions();

    // A form of another family on this one (the bond form): its own rows,
    // neither side's buttons nor labels.
    struct OwnRows {};
    StockBSView(const gfx::Rect& frame, int type, std::vector<std::string> labels, OwnRows);

    bool isBuy() const { return bsType_ == 0; }
    std::string unit() const { return isZq_ ? "张" : "股"; }
    std::string accountMarket() const;

    int deciLen_ = 0;
    bool isZq_ = false;
    std::optional<std::string> oldPrice_;    // the reference price

private:
    char selectedKey();
    void readStockInfo(const ZELTCRS::List& sets);
    void readClass(std::int32_t classid);
    void relabel();
    void settleOutHint();
    void readSubmit(const ZELTCRS::List& sets);
    void resetOwnState();
    void dropHeld();

    int bsType_ = 0;
    bool isNhg_ = false;
    std::optional<std::string> inputPrice_;  // a quick trade's price, until the reply places it
    std::string heldSecuid_;                 // a position's account, until the reply selects it
    std::string heldQuantity_;               // a position's available quantity
    CCInfoList ccInfo_;
    std::shared_ptr<UICustomPicker> ccPicker_;
    std::shared_ptr<ui::Button> ccBtn_;
    int outType_ = -1;
    std::string outHint_;
    bool tipConsented_ = false;
    bool ownLabels_ = false;
};
