#pragma once

#include <functional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeFunStockBSView.h"

// What the exchange-side fund forms share (listed funds, their conversion,
// tender offers, ETF subscriptions): the order form with the quote panel,
// requests that begin with the session string, lookups whose error sets are
// dropped, the information reply that fills the account, name, limits and
// panel, the maximum of an account (500/182), and the order's one-try cycle
// with its result under "温馨提示" (tag 102) and the reset after it.
class ListedFundForm : public SMTradeFunStockBSView {
public:
    static constexpr int kResultTag = 102;
    static constexpr const char* kComponentInfoKey = "TradeReq2StkInfo";

    void clearData() override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    // Clears the form, puts the code in and asks for its information.
    void setStockCode(const std::string& code);

    int m_nDeciLen() const { return deciLen_; }

protected:
    ListedFundForm(const gfx::Rect& frame, std::vector<std::string> fields);

    // What the information reply fills besides the account, name, precision
    // and panel.
    struct InfoFields {
        bool num = true;     // the maximum label takes "num"
        bool fundavl = true; // the usable-funds label takes "fundavl"
    };
    // "<session>&TC_MFUNCNO=500&TC_SFUNCNO=<sfunc>&bsflag=<flag>[&extra]&fundid=&stkcode=<code>&price=".
    static TradeRequestText lookupText(int sfunc, const std::string& bsflag, const std::string& code,
                                       const std::string& extraPair = {});
    // A lookup: error sets are dropped, transport failures told; the answer
    // of one about the form's stock is drawn only while its code stays.
    void sendLookup(const char* key, const TradeRequestText& text, TradeRequester::ReplyHandler onReply);
    // Reads an information reply; false when its first set has no row.
    bool readInfo(const ZELTCRS::List& sets, InfoFields fields);
    // The account's maximum for the flag (500/182; only with a 6-character code).
    void sendMaxSellQuantity(const std::string& bsflag);
    // Price rule of the price field: decimals (at most m_nDeciLen, 3 when 0)
    // or digits only.
    virtual bool priceTakesDecimals() const { return true; }
    // "&ordertime=" of an order: whole seconds since 1970.
    static std::int64_t orderTime();
    // Sends the order; a reply with a row shows resultPrefix + its number
    // field (tag 102) and resets the form; a reply without a row says the
    // result is unknown and keeps the order on the form.
    void sendListedOrder(const TradeRequestText& text, const std::string& resultPrefix, const char* numberField);
    // Run after a successful order, before the reset.
    virtual void orderAccepted() {}
    // Two checks of a code field's text: empty, then not 6 characters.
    static std::optional<std::string> checkCode(const std::string& code, const std::string& empty,
                                                const std::string& wrong);
    // A check failure under "温馨提示".
    void refuse(const std::string& message);
    // Captions right-aligned in a column as wide as the text in bold 15
    // points, 10 points from the left; the values fill the rest of the row.
    void setCaptionColumn(const std::string& widest);
    // The row of the standard look, with the caption column's alignment.
    std::shared_ptr<ui::View> captionRow(int row, const std::shared_ptr<ui::View>& widget);

    int deciLen_ = 0;

private:
    bool captionsRight_ = false;
};
