#pragma once

#include <string>

#include "trade/fund/ListedFundForm.h"

// A listed-fund order form of one operation: subscription (0), purchase
// (1), split (2), merge (3) or redemption (4). Rows: account, code, name,
// usable funds, the operation's limit and its quantity (or amount); the
// information request (500/4, redemption 500/5), the account's maximum
// (500/182; not for subscription and purchase) and the order (500/6) carry
// the operation's business flag.
class InnerFundBSView : public ListedFundForm {
public:
    static constexpr int kRedemption = 4;

    struct Member {
        const char* operation;   // "基金认购": the submit button and the confirmation's 操作类别
        const char* word;        // "认购": the confirmation's button
        const char* limit;       // "认购上限"
        const char* quantity;    // "认购份额"
        const char* placeholder; // "输入份额"
        const char* bsflag;
        int infoSfunc;           // 4, or 5 for the redemption
        bool asksMaximum;        // 500/182 when the account changes
        bool buySide;            // red confirmation and "btn_bs.png"; else green and "btn_sell.png"
    };
    // The operation's texts and flags (null outside 0..4).
    static const Member* memberFor(int type);

    InnerFundBSView(const gfx::Rect& frame, int type);

    void sendQueryTradeInfo() override;
    void SendQueryMaxSellVolumn() override;
    void verifyInput() override;
    std::shared_ptr<ui::View> getCellAtIndexPath(int row) override;

    int m_nType() const { return type_; }
    const Member& member() const { return *member_; }

private:
    void submit();

    int type_ = 0;
    const Member* member_ = nullptr;
};
