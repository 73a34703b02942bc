/*
 * Declares the contract list and the delegate through which it hands a chosen record on. The list
 * keeps the rows of the last usable reply together with the index of the tapped row, and the click
 * handlers work on that pair.
 */
#pragma once

#include <memory>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/products/hvrRecordGrid.h"

class JNPopupMenu;
class JNPopupMenuItem;
class KTRichTableView;
// The delegate's method has the same name and hides the class inside it, so the parameter there
// needs the class keyword.
class hvrUnexpiredEntrustTableView;

class hvrUnexpiredEntrustTableViewDelegate {
public:
    virtual ~hvrUnexpiredEntrustTableViewDelegate() = default;
    // type: 0 early repurchase, 1 roll-over adjustment, 2 large-repurchase booking.
    virtual void hvrUnexpiredEntrustTableView(class hvrUnexpiredEntrustTableView& list, int type,
                                              const hvrRecord& record) = 0;
};

// The customer's unexpired 澄盈宝 contracts (500/151); a tap on a row opens
// the action menu over it.
class hvrUnexpiredEntrustTableView : public SMTradeBaseView {
public:
    static constexpr const char* kListKey = "TradeRequestBuyUnexpiredEntrust";
    explicit hvrUnexpiredEntrustTableView(const gfx::Rect& frame);
    ~hvrUnexpiredEntrustTableView() override;
    hvrUnexpiredEntrustTableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(hvrUnexpiredEntrustTableViewDelegate* delegate) { delegate_ = delegate; }
    void updateData() override;
    void selectIndex(int row);
    void clickRepurchase();
    void clickTermination();
    void clickLargeAppoint();
    void queryMoreType(int kind);
    KTRichTableView& grid() const { return *table_; }
    JNPopupMenu& popupMenu() const { return *popupMenu_; }
    const TradeGridRows& records() const { return *dataArray_; }

private:
    void hand(int type);

    // Not owned: whoever sets it has to stay alive or set null again.
    hvrUnexpiredEntrustTableViewDelegate* delegate_ = nullptr;
    std::shared_ptr<KTRichTableView> table_;
    // Starts as an empty list rather than null, so size checks work before the first reply.
    std::shared_ptr<const TradeGridRows> dataArray_ = std::make_shared<TradeGridRows>();
    int selectedIndex_ = 0;
    std::shared_ptr<JNPopupMenu> popupMenu_;
};
