#pragma once

#include <memory>
#include <string>
#include <vector>

#include "trade/framework/CCInfoList.h"
#include "trade/framework/KTUICombobox.h"
#include "trade/framework/TradeRequester.h"
#include "trade/stock/StockTransferBaseView.h"
#include "trade/stock/stockTransferProtocol.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui
class KTUIStockbsOrderView;
class UICustomPicker;

// The share-transfer market's order form, one class for its six order
// types (page numbers 0 to 5, sent as bsflag 1E to 1J): intention, fixed-
// price and deal-confirm buys and sells. Rows: shareholder account, code
// (with "持", the position picker, on sell forms), name, price, usable
// funds (buy forms), maximum, quantity, and on the deal-confirm forms the
// counterparty's seat beside the agreement number; the five-level panel
// stands at the right. A code of 6 characters asks for the stock's
// information; the Done key on a buy form's price asks for the maximum at
// that price; an account change on a sell form asks for the maximum sell.
// The submit checks the inputs, shows the confirmation (tag 233) and sends
// the order once.
class StockTransferBSView : public StockTransferBaseView, public KTUIComboboxDelegate, public stockTransferProtocol {
public:
    static constexpr const char* kStockInfoKey = "TradeReqStkInfo";
    static constexpr const char* kMaxBuyKey = "TradeReqPriceInfo";
    static constexpr const char* kMaxSellKey = "TradeReqMaxSellQtyInfo";
    static constexpr const char* kPositionsKey = "TradeReqQueryCC";
    static constexpr const char* kOrderKey = "TradeReqBuySellConfirm";
    static constexpr int kConfirmTag = 233;

    StockTransferBSView(const gfx::Rect& frame, int bsView);
    ~StockTransferBSView() override;

    // ---- Callers that fill the form
    // The position picker: on sell forms the account and the held quantity
    // are kept for the stock's information; a price above 0 goes in.
    void setStockCode(const std::string& code, const std::string& price, const std::string& secuid,
                      const std::string& stkqty);
    // The quote list: as above (the quantity is not used), and on the deal-
    // confirm forms the seat and the agreement number.
    void setStockCode(const std::string& code, const std::string& price, const std::string& secuid,
                      const std::string& stkqty, const std::string& seat, const std::string& promiseno);
    void setStockCode(const std::string& code);

    // ---- Actions
    void actionOK();
    void reset();
    void showCCPicker();
    void ccPickerOK();
    void valueChange(int index) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    // ---- Accounts
    std::int32_t getSelectedAccountMarket() const;
    std::string getSelectedAccountName() const;
    void setAccountTypeWithIndex(int index);
    void setAccountTypeWithMarket(std::int32_t market);
    void setAccountTypeWithMarketAndSecuid(std::int32_t market, const std::string& secuid);

    // The type's bsflag ("1E" to "1J").
    std::string GetOrderType() const;
    bool isBuy() const { return m_bsType == 0; }
    bool isDealConfirm() const { return bsView() >= 4; }
    int rowCount() const { return line_; }

    // ---- Text fields
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;
    void textFieldEditStart(ui::TextField* field);
    void textFieldEditChanged(ui::TextField* field);
    void textFieldEditExit(ui::TextField* field);

    // ---- Controls
    KTUICombobox& accountBox() const { return *accountBox_; }
    ui::TextField& scodeTextField() const { return *codeField_; }
    ui::Label& snameResult() const { return *nameLabel_; }
    ui::TextField& priceField() const { return *priceField_; }
    ui::Label& fundLabel() const { return *fundLabel_; }
    ui::Label& maxLabel() const { return *maxLabel_; }
    ui::TextField& volumeField() const { return *volumeField_; }
    ui::TextField* seatTextField() const { return seatField_.get(); }
    ui::TextField* orderTextField() const { return orderField_.get(); }
    ui::Button* ccButton() const { return ccBtn_.get(); }
    ui::Button& okButton() const { return *okBtn_; }
    ui::Label& rowLabel(int row) const { return *labels_[std::size_t(row)]; }
    KTUIStockbsOrderView& orderPanel() const { return *panel_; }
    // The page's shift while it is lifted for the keyboard (0 once down).
    double movPixels() const { return isLiftedForKeyboard() ? movPixels_ : 0; }

    void layoutSubviews() override;

    // ---- State the Part's callers read
    int m_bsType = 0;
    int m_nDeciLen = 0;
    bool m_isZq = false;
    bool m_isNhg = false;
    std::string m_strOldPrice;
    std::string m_strSecuCode;
    std::string m_strStkQty;
    int m_nAccountIndex = 0;
    CCInfoList ccInfo;

private:
    void buildRows();
    std::shared_ptr<ui::TextField> makeField(const std::string& placeholder);
    void addRow(const std::string& label, const std::shared_ptr<ui::View>& control);
    void clearOutputs();
    void sendStockInfo();
    void sendMaxBuy();
    void sendMaxSell();
    void sendOrder();
    void readStockInfo(const ZELTCRS::List& sets);
    void readMaximum(const ZELTCRS::List& sets, bool sell);
    void readPositions(const ZELTCRS::List& sets);
    void readOrderReply(const ZELTCRS::List& sets);
    void setLabelsWording();
    void showMaximum(const std::string& quantity);
    std::string unit() const { return m_isZq ? "张" : "股"; }
    std::string formattedPrice() const;
    std::string tradeWord() const;
    void resignFields();
    void shiftFor(ui::TextField* field);
    TradeRequester::Options quietOptions();

    int line_ = 0;
    double movPixels_ = 0;
    double panelTop_ = 36;
    std::shared_ptr<KTUICombobox> accountBox_;
    std::shared_ptr<ui::TextField> codeField_;
    std::shared_ptr<ui::Button> ccBtn_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::TextField> priceField_;
    std::shared_ptr<ui::Label> fundLabel_;
    std::shared_ptr<ui::Label> maxLabel_;
    std::shared_ptr<ui::TextField> volumeField_;
    std::shared_ptr<ui::TextField> seatField_;
    std::shared_ptr<ui::TextField> orderField_;
    std::shared_ptr<ui::Label> orderLabel_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::vector<std::shared_ptr<ui::View>> controls_;
    std::shared_ptr<ui::Button> okBtn_;
    std::shared_ptr<ui::Button> resetBtn_;
    std::shared_ptr<KTUIStockbsOrderView> panel_;
    std::shared_ptr<UICustomPicker> ccPicker_;
    int priceRow_ = 3;
    int maxRow_ = 0;
    int volumeRow_ = 0;
};
