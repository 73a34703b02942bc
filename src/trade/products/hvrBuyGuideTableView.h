/*
 * Declares the offer list and the interface through which it reports a picked row. The list keeps
 * the records of its last filled reply, so a pick needs no further request.
 */
#pragma once

#include <memory>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/products/hvrBuyGuideBaseView.h"

class KTRichTableView;
class hvrBuyGuideTableView;

class hvrBuyGuideTableViewDelegate {
public:
    virtual ~hvrBuyGuideTableViewDelegate() = default;
    // The word "class" is needed because the method has the same name as the type and hides it in
    // this scope. The record is a reference into the list's own data, so copy whatever must last.
    virtual void hvrBuyGuideTableView(class hvrBuyGuideTableView& list, const hvrRecord& record) = 0;
};

// The 澄盈宝 offers (500/150): name and code locked, then every field the
// counter describes; a row hands its whole record to the delegate.
class hvrBuyGuideTableView : public SMTradeBaseView {
public:
    static constexpr const char* kListKey = "TradeRequestBuyGuideInfo";
    explicit hvrBuyGuideTableView(const gfx::Rect& frame);
    hvrBuyGuideTableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(hvrBuyGuideTableViewDelegate* delegate) { delegate_ = delegate; }
    void updateData() override;
    void selectIndex(int row);
    void queryMoreType(int kind);
    KTRichTableView& grid() const { return *grid_; }
    const TradeGridRows& records() const { return *dataArray_; }

private:
    void fill(std::shared_ptr<ZELTCRS> set);

    // Not owned: the delegate must outlive the list or be reset to null.
    hvrBuyGuideTableViewDelegate* delegate_ = nullptr;
    std::shared_ptr<KTRichTableView> grid_;
    // Starts as an empty list, not null, so records() and selectIndex() can use it before the
    // first reply.
    std::shared_ptr<const TradeGridRows> dataArray_ = std::make_shared<TradeGridRows>();
};
