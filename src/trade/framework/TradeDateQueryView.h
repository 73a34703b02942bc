#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UISelectDateView.h"

// A list page with the date bar above its grid: both dates start as today;
// the bar's "查询" starts a new query over the chosen range (rows and paging
// position forgotten). A range of today alone is the day's list
// (m_nQueryWay 0), any other a history range (1).
class TradeDateQueryView : public SMTradeQueryView, public UISelectDateViewDelegate {
public:
    static constexpr double kDateBarHeight = 40;

    TradeDateQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe,
                       double barHeight = kDateBarHeight);
    ~TradeDateQueryView() override;

    void queryDate(UISelectDateView& bar, std::int32_t start, std::int32_t end) override;
    void setTradeFrame(const gfx::Rect& frame) override;

    UISelectDateView& dateBar() const { return *dateBar_; }
    std::int32_t startDate() const { return startDate_; }
    std::int32_t endDate() const { return endDate_; }
    // 0 the day's list, 1 a history range.
    int m_nQueryWay() const { return queryWay_; }
    bool isHistory() const { return queryWay_ == 1; }

protected:
    // Takes the range the bar shows (after the page changed it).
    void readDates();
    // The query way changed, before the new range's query goes out: the page
    // may change its columns.
    virtual void queryWayChanged() {}

private:
    static int queryWayOf(std::int32_t start, std::int32_t end);

    std::shared_ptr<UISelectDateView> dateBar_;
    double barHeight_;
    std::int32_t startDate_ = 0;
    std::int32_t endDate_ = 0;
    int queryWay_ = 0;
};
