/*
 * Asks for the vote result of one proposal over a range of dates. The bar calls queryDate, which
 * copies the dates and fields into members, checks them and starts the base class's query.
 * queryText then builds the request from those members, not from the bar, so later edits in the
 * bar wait for the next queryDate.
 */
#include "trade/margin/SMQueryVoteResultView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/margin/NameCodeRecipe.h"
#include "trade/margin/UIVoteSelectDateView.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"

SMQueryVoteResultView::SMQueryVoteResultView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "VoteRequestResultList", margin::nameCodeRecipe({"stkname", "stkcode"}),
                       UIVoteSelectDateView::kHeight) {
    bar_ = ui::View::create<UIVoteSelectDateView>(gfx::Rect{0, 0, frame.width(), UIVoteSelectDateView::kHeight});
    bar_->setStartDateByIsToday(false);
    bar_->setDelegate(this);
    addSubview(bar_);
    startDate_ = bar_->getStartDate();
    endDate_ = bar_->getEndDate();
}

SMQueryVoteResultView::~SMQueryVoteResultView() {
    // The bar is held by shared pointer and may outlive this page, so it must not keep a pointer
    // to it.
    bar_->setDelegate(nullptr);
}

void SMQueryVoteResultView::queryDate(UISelectDateView&, std::int32_t start, std::int32_t end) {
    startDate_ = start;
    endDate_ = end;
    voteCode_ = bar_->voteCodeField().text();
    voteResult_ = bar_->voteResultField().text();
    relationType_ = bar_->voteRelationControl().selectedSegmentIndex() == 0 ? 0 : 2;
    // The first failing check wins. Length is counted in bytes: 5 is refused, 6 or more pass.
    const char* refusal = voteCode_.empty()        ? "请输入投票代码"
                          : voteCode_.size() < 6   ? "输入的投票代码有误"
                          : voteResult_.empty()    ? "请输入议案代码"
                                                   : nullptr;
    if (refusal) return showAlertMsg(TradeAlerts::kTipTitle, refusal, TradeAlerts::kCloseButton);
    // Named on the base class because this class's own prepareSomething() is empty and would send
    // nothing.
    SMTradeQueryView::prepareSomething();
}

TradeRequestText SMQueryVoteResultView::queryText(bool) {
    return TradeRequestText().functions(500, 215, true).session().pair("rzrq", 1).pair("market", "")
        .pair("begindate", startDate_).pair("enddate", endDate_).pair("stkcode", voteCode_)
        .pair("orderprice", voteResult_).pair("haverelation", relationType_);
}

void SMQueryVoteResultView::setTradeFrame(const gfx::Rect& frame) {
    SMTradeQueryView::setTradeFrame(frame);
    bar_->resetFrame({0, 0, frame.width(), UIVoteSelectDateView::kHeight});
}
