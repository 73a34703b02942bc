#pragma once

#include <string>
#include <vector>

#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradePageHooks.h"
#include "trade/fund/FundRecord.h"

// The open-end fund sub-menu: the thirteen fund pages, and the way other
// pages open a fund form on a chosen fund (fundConvertType): 0 purchase,
// 1 subscription, 2 redemption, 3 conversion, 4 dividend method.
class FundTradeSubView : public SMTradeSubView, public FundTradeSubViewDelegate, public TradeFundCodeTarget {
public:
    FundTradeSubView(const gfx::Rect& frame, std::vector<std::string> titles, std::vector<SubViewMethod> pages)
        : SMTradeSubView(frame, std::move(titles), std::move(pages)) {}

    void menuSelected(int index) override;
    void fundConvertType(int type, const FundRecord& record) override;
    // A record of only the code and TA code (name and net value empty).
    void fundConvertType(std::int32_t type, const std::string& code, const std::string& taCode) override;

    // The page class of a form type; empty for other types.
    static std::string formClassOfType(int type);
};
