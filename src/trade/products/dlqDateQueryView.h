#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UISelectDateView.h"

// A 澄利通 list below the date bar: the bar's accepted range is kept and
// starts a new query (rows and paging position forgotten). A range of today
// alone is the day's list (m_nQueryWay 0), any other a history range (1).
class dlqDateQueryView : public SMTradeQueryView, public UISelectDateViewDelegate {
public:
    dlqDateQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe, double barHeight);
    ~dlqDateQueryView() override;

    void queryDate(UISelectDateView& bar, std::int32_t start, std::int32_t end) override;
    void setTradeFrame(const gfx::Rect& frame) override;

    UISelectDateView& dateBar() const { return *dateBar_; }
    std::int32_t startDate() const { return startDate_; }
    std::int32_t endDate() const { return endDate_; }
    int m_nQueryWay() const { return queryWay_; }

protected:
    // Takes the range the bar shows.
    void readDates();
    // Before the new range's query goes out.
    virtual void rangeChanged() {}

private:
    std::shared_ptr<UISelectDateView> dateBar_;
    double barHeight_;
    std::int32_t startDate_ = 0;
    std::int32_t endDate_ = 0;
    int queryWay_ = 0;
};
