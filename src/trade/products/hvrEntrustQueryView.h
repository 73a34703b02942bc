/*
 * Declares a page that pairs a segment control with two grids and names two request keys for its
 * queries. The page shares ownership of its child views through shared pointers, and the getters
 * hand out references to them.
 */
#pragma once

#include <memory>

#include "trade/framework/SMTradeBaseView.h"

class KTRichTableView;
class kpMCSegmentControl;

// "委托查询" of 澄盈宝: the product's orders (500/153) and, on the second
// tab, the large early-repurchase bookings (500/218).
class hvrEntrustQueryView : public SMTradeBaseView {
public:
    static constexpr const char* kEntrustKey = "TradeRequestEntrust";
    static constexpr const char* kLargeKey = "TradeRequestLargeAppointEntrust";
    explicit hvrEntrustQueryView(const gfx::Rect& frame);
    void prepareSomething() override;
    void segmentValueChange();
    void layoutSubviews() override;
    // Dereferences the pointer unchecked, as the two getters below do, so the member has to be set
    // first.
    kpMCSegmentControl& segmentControl() const { return *segmentControl_; }
    KTRichTableView& table() const { return *table_; }
    KTRichTableView& largeTable() const { return *largeTable_; }

private:
    void query(const char* key);

    std::shared_ptr<kpMCSegmentControl> segmentControl_;
    std::shared_ptr<KTRichTableView> table_;
    std::shared_ptr<KTRichTableView> largeTable_;
};
