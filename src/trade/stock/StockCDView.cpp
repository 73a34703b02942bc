/*
 * Lists the orders that can be cancelled and sends single or batch cancels. cancelBtnClicked
 * copies what the request needs into members and asks for confirmation; the alert's tag tells
 * alertView which request to send through sendCancel. The reply is worded by cancelTeller, and
 * closing the alert of a known result queries the list again.
 */
#include "trade/stock/StockCDView.h"

#include <cmath>

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);

} // namespace

StockCDView::StockCDView(const gfx::Rect& frame) : SMTradeQueryView(frame, "QueryCancelReq", recipe(), 30) {
    setBackgroundColor(gfx::Color::black());
    // Two buttons, each a third of the width less a gap of 4, sit roughly centred: at width 320, e
    // is 106 and left is 55, so they start at 55 and 161 and are 102 wide.
    const double e = std::floor(frame.width() / 3);
    const double left = std::floor(e / 2) + 2;
    auto button = [this](const char* image, const char* title, gfx::Rect at) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(at);
        b->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*b, title, gfx::Color::whiteColor());
        addSubview(b);
        return b;
    };
    selectAllBtn_ = button("btn_back.png", "全选中", {left, 2, e - 4, 26});
    selectAllBtn_->addTarget(this, &StockCDView::selectAllRecord, ui::ControlEvents::TouchUpInside);
    cancelBtn_ = button("btn_bs.png", "撤单", {left + e, 2, e - 4, 26});
    cancelBtn_->addTarget(this, &StockCDView::cancelBtnClicked, ui::ControlEvents::TouchUpInside);
    // Check marks are switched on before the first query goes out.
    setMultiSelect();
    prepareSomething();
}

StockCDView::~StockCDView() {
    // The submit callback captures this, so requests are cancelled here while the members still
    // exist.
    requests().cancelAll();
}

TradeGridRecipe StockCDView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    // The raw bsflag is hidden; "~bsflag" is a separate field name, used for the row colour and in
    // the confirmation text.
    recipe.hidden = {"poststr", "market", "orderstatus", "bsflag", "cancelflag", "stkname", "stkcode"};
    recipe.colorField = "~bsflag";
    recipe.colorOf = TradeGridRecipe::buySellColor;
    return recipe;
}

TradeRequestText StockCDView::queryText(bool) {
    return TradeRequestText().functions(500, 121).session().pair("count", 9999).pair("poststr", "");
}

void StockCDView::queryAnswered() {
    // A new list starts unmarked; the toggle keeps its title.
    selectAllRecordWithFlag(false);
}

void StockCDView::selectAllRecordWithFlag(bool flag) {
    grid().setFlagAllSelected(flag);
}

// The title names what the next tap will do. On the first tap allSelected_ is false, so the title
// turns to "全不选中", the rows are marked and the flag becomes true. The flag flips last because both
// lines above read its old value.
void StockCDView::selectAllRecord() {
    setButtonTitle(*selectAllBtn_, allSelected_ ? "全选中" : "全不选中", gfx::Color::whiteColor());
    selectAllRecordWithFlag(!allSelected_);
    allSelected_ = !allSelected_;
}

std::string StockCDView::field(int row, const char* name) const {
    return value(row, name);
}

void StockCDView::cancelBtnClicked() {
    // Only rows the list holds carry marks; none past them is read.
    const std::vector<int> marked = markedRows();
    if (marked.empty()) {
        showAlertMsg(TradeAlerts::kTipTitle, "请至少选择一条数据.", std::string());
        return;
    }
    if (marked.size() == 1) {
        const int row = marked.front();
        if (row < 0 || row >= rowCount()) return;
        // Both values are kept in members because the request is built later, in alertView, when
        // the row could already hold another order.
        secuid_ = field(row, "secuid");
        ordersno_ = field(row, "ordersno");
        showConfirmAlert("委托撤单确认",
                         "股东代码:" + secuid_ + "\n操作类型:委托撤单\n证券名称:" + field(row, "stkname") +
                             "\n证券代码:" + field(row, "stkcode") + "\n委托价格:" + field(row, "orderprice") +
                             "\n委托数量:" + field(row, "orderqty") + "\n委托类型:" + field(row, "~bsflag") +
                             "\n委托序号:" + ordersno_,
                         "确认", kBuyRed);
        if (auto* alert = m_baseAlert()) alert->setTag(kCancelTag);
        return;
    }
    // Both are reset for each batch, since a count of 0 also marks the first order, which takes no
    // comma. Marked orders 11, 15 and 18 give "11,15,18" and a count of 3.
    sendStr_.clear();
    curCancelCnt_ = 0;
    for (int row : marked) {
        sendStr_ += (curCancelCnt_ == 0 ? "" : ",") + field(row, "ordersno");
        ++curCancelCnt_;
    }
    showConfirmAlert(TradeAlerts::kTipTitle, "确定要撤销选中所有委托?", "确认", kBuyRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kBatchTag);
}

// Button 0 is the confirm button; closing a confirmation in another way sends nothing.
void StockCDView::alertView(ui::AlertView& alert, int buttonIndex) {
    switch (alert.tag()) {
    case kCancelTag:
        if (buttonIndex == 0)
            sendCancel(kCancelKey, confirmedNote(kCheckIn),
                       TradeRequestText()
                           .functions(500, 7)
                           .session()
                           .pair("market", "")
                           .pair("secuid", secuid_)
                           .pair("ordersno", ordersno_));
        break;
    case kBatchTag:
        if (buttonIndex == 0)
            sendCancel(
                kBatchKey,
                {"操作类别:批量撤单\n撤单笔数:" + std::to_string(curCancelCnt_) + "\n委托序号:" + sendStr_,
                 kCheckIn},
                TradeRequestText()
                    .functions(500, 180)
                    .session()
                    .pair("count", curCancelCnt_)
                    .pair("market", "")
                    .pair("snos", sendStr_));
        break;
    // Whichever button closes the result, the list is loaded again to show the orders as they now
    // stand.
    case kDoneTag: prepareSomething(); break;
    default: SMTradeQueryView::alertView(alert, buttonIndex);
    }
}

// The key alone decides between single and batch wording. The same teller goes into the note and
// into the callback, so both word a reply alike.
void StockCDView::sendCancel(const std::string& key, TradeSubmitNote note, const TradeRequestText& text) {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    const bool batch = key == kBatchKey;
    note.tell = cancelTeller(batch);
    requests().submit(
        key, std::move(note), text,
        [this, key, batch](const ZELTCRS::List& sets) {
            // Nothing saying what became of the orders, the customer checks
            // before cancelling them again.
            if (!tellAnswer(key, cancelTeller(batch), sets).known) return;
            // Only a known result gets the tag that makes closing the alert reload the list.
            if (auto* alert = m_baseAlert()) alert->setTag(kDoneTag);
        },
        options);
}

// The teller captures nothing but batch, so it does not depend on the page staying alive.
TradeSubmitTeller StockCDView::cancelTeller(bool batch) {
    return [batch](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        // The order matters: the set must exist before its first row is fetched. No set, no row or
        // no affected rows all count as unknown.
        if (!set || !set->fetchFirst() || set->rowsAffected() == 0)
            return {TradeAlerts::kTipTitle, kUnknownResult, false};
        // A batch reply counts as known even when some cancels failed, say 3 done and 1 failed;
        // the customer sees both numbers.
        return {TradeAlerts::kTipTitle,
                batch ? "批量撤单\n成功数量:" + set->toStringWithFieldName("success") +
                            "\n失败数量:" + set->toStringWithFieldName("failed")
                      : std::string("撤单申请已提交"),
                true};
    };
}
