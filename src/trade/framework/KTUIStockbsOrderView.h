#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class Button;
}

// The form that hosts a quote panel. The panel keeps it and never calls it:
// a tap on a level's price changes nothing.
class KTUIStockbsOrderViewDelegate {
public:
    virtual ~KTUIStockbsOrderViewDelegate() = default;
};

// The quote panel beside an order form: up to three header rows (latest
// price, then the change and the upper limit for bonds, or the two limits)
// over five ask and five bid levels (asks 5 to 1, then bids 1 to 5), each
// with its price and volume. A form fills it from its stock-information
// reply (fillWithRecordSets), or the panel fetches the quote itself when
// the customer taps it anywhere (31000/30, in clear, without the trade
// session): a transparent button over the whole panel, on top of the rows,
// takes every tap.
class KTUIStockbsOrderView : public SMTradeBaseView {
public:
    struct HeaderValue {
        std::string value;
        gfx::Color color;
    };
    struct Level {
        std::string price = "--";
        gfx::Color color;
        bool action = false; // the price can be tapped
        std::string vol = "--";
    };
    struct Header {
        std::vector<std::string> titles; // without the ":" the panel adds
        std::vector<std::string> buys;   // marks of the bid rows
        std::vector<std::string> sells;  // marks of the ask rows
    };

    static constexpr const char* kRequestKey = "TradeReqHQStkInfo";
    static constexpr int kHeaderLabelTag = 4096;
    static constexpr int kHeaderValueTag = 8192;
    static constexpr int kMarkTag = 256;
    static constexpr int kPriceTag = 512;
    static constexpr int kVolumeTag = 1024;
    static constexpr int kMiddleLineTag = 2048;
    static constexpr int kHeaderLineTag = 2049;
    static constexpr int kTapButtonTag = 12288;

    explicit KTUIStockbsOrderView(const gfx::Rect& frame);
    KTUIStockbsOrderView(const gfx::Rect& frame, bool show5, bool showTitle);
    ~KTUIStockbsOrderView() override;

    // Fills the header rows (titles[h] + ":" and values[h]) and the levels:
    // the asks (five, top first) and then the bids.
    void setWithTitle(const Header& header, const std::vector<HeaderValue>& values, const std::vector<Level>& buys,
                      const std::vector<Level>& sells);
    // Fills the panel from a quote: the header fields from the current
    // record of header (classid, zrsp, zdbz, price, zdf, zt, dt, with their
    // descriptions as titles) and the levels from the current record of
    // levels (bj1..bj5/bl1..bl5, sj1..sj5/sl1..sl5), prices printed with the
    // given decimals. The panel's own reply carries both in one set; a
    // stock-information reply in two.
    void fillWithRecordSets(const ZELTCRS& header, const ZELTCRS& levels, int precision);
    void setCodeAndExchid(const std::string& code, std::int32_t exchid);
    const std::string& code() const { return code_; }
    std::int32_t exchid() const { return nExchid_; }
    void setBtnAction(bool on) { bBtnAction_ = on; }
    void setTitleVisible(bool visible);
    // Forgets the code and empties every value; a quote asked for the code
    // before is not drawn when it comes.
    void clearData() override;
    void setButtonTitle(ui::Button& button, const std::string& title, gfx::Color color, bool action);
    bool bshow5() const { return bshow5_; }
    void setBshow5(bool on);
    KTUIStockbsOrderViewDelegate* bsDelegate() const { return bsDelegate_; }
    void setBsDelegate(KTUIStockbsOrderViewDelegate* delegate) { bsDelegate_ = delegate; }

    // The tap button's action: asks for the quote of a 6-character code.
    void viewClicked();
    // The value buttons' tap handler; it does nothing.
    void priceBtnClicked(ui::Button* button);

    // What a row shows (tests and pages).
    int levelCount() const { return bshow5_ ? 10 : 6; }
    std::string levelPrice(int row) const;
    std::string levelVolume(int row) const;
    std::string levelMark(int row) const;
    std::string headerText(int row) const;
    std::string headerValue(int row) const;

    void layoutSubviews() override;

private:
    void build();
    void readReply(const ZELTCRS::List& sets);

    bool bshow5_ = true;
    bool bshowTitle_ = true;
    KTUIStockbsOrderViewDelegate* bsDelegate_ = nullptr;
    bool bBtnAction_ = true;
    std::string code_;
    std::int32_t nExchid_ = 0;
};
