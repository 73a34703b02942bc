#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/framework/UISelectDateView.h"

class UIVoteSelectDateView;

// The vote statistics of a proposal over a date range: nothing is asked
// until the bar's "查询" with a vote code and a proposal; one try.
class SMQueryVoteResultView : public SMTradeQueryView, public UISelectDateViewDelegate {
public:
    explicit SMQueryVoteResultView(const gfx::Rect& frame);
    ~SMQueryVoteResultView() override;

    void prepareSomething() override {}
    void queryDate(UISelectDateView& bar, std::int32_t start, std::int32_t end) override;
    TradeRequestText queryText(bool more) override;
    std::uint32_t tryTimes() const override { return 1; }
    void setTradeFrame(const gfx::Rect& frame) override;

    UIVoteSelectDateView& voteBar() const { return *bar_; }
    const std::string& voteCode() const { return voteCode_; }
    const std::string& voteResult() const { return voteResult_; }
    // 0 when a related party ("是"), 2 when not.
    int relationType() const { return relationType_; }

private:
    std::shared_ptr<UIVoteSelectDateView> bar_;
    std::int32_t startDate_ = 0;
    std::int32_t endDate_ = 0;
    std::string voteCode_;
    std::string voteResult_;
    int relationType_ = 0;
};
