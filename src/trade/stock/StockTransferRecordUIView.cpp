/*
 * Loads the market's quotes into a grid and turns a tapped quote into a filled deal-confirm form.
 * The constructor builds the table and sends the query; show swaps in the rows when the reply
 * arrives. A tap stores the row in m_nCurIndex and opens a sheet, and the sheet's answer reads
 * that row again to choose and fill the form that replaces this page.
 */
#include "trade/stock/StockTransferRecordUIView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/stock/StockTransferBSView.h"
#include "ui/ActionSheet.h"

namespace {

constexpr int kConfirmBuyPage = 4;
constexpr int kConfirmSellPage = 5;

} // namespace

StockTransferRecordUIView::StockTransferRecordUIView(const gfx::Rect& frame, int bsView)
    : StockTransferBaseView(frame, bsView) {
    setBackgroundColor(gfx::Color::clear());
    // The table starts below the title bar: a frame 400 high leaves 364 points. A frame shorter
    // than the bar gives height 0, not a negative one.
    table_ = ui::View::create<KTRichTableView>(
        gfx::Rect{0, kTitleBarHeight, frame.width(), std::max(0.0, frame.height() - kTitleBarHeight)},
        KTRichTableView::kStyleLocked);
    table_->setStockMerge();
    table_->showMoreStyle(0);
    table_->setSelectEvent(
        [](void* page, int row) { static_cast<StockTransferRecordUIView*>(page)->rowSelected(row); }, this);
    addSubview(table_);
    updateData();
}

StockTransferRecordUIView::~StockTransferRecordUIView() {
    // The table's callback and the sheet's delegate point to this page without owning it, and
    // either object may outlive it. Both links are cut here, and the pending requests, whose
    // handlers capture this, are cancelled.
    table_->setSelectEvent(nullptr, nullptr);
    if (auto sheet = action_.lock()) sheet->setDelegate(nullptr);
    requests().cancelAll();
}

TradeGridRecipe StockTransferRecordUIView::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    // Hidden fields get no column of their own but can still be read by name, which rowSelected
    // and the form need. The name and code are listed because the leading column already shows
    // them.
    r.hidden = {"posstr", "bsflag", "stkname", "stkcode"};
    return r;
}

void StockTransferRecordUIView::updateData() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kQueryKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 130, true).pair("qryrec", 9999).pair("qryflag", 1)
                        .pair("posstr", "").session(),
                    [this](const ZELTCRS::List& sets) { show(sets); }, options);
}

void StockTransferRecordUIView::show(const ZELTCRS::List& sets) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // A reply without a first set leaves the rows already on screen untouched.
    if (!set) return;
    // A new row object replaces the old one instead of changing it, since the table is handed the
    // same shared pointer.
    ccDataArray_ = std::make_shared<TradeGridRows>(sets[0], recipe());
    table_->setStockMerge();
    table_->fillWithRows(ccDataArray_->titles(), ccDataArray_);
    table_->setTextAlignments(ccDataArray_->alignments());
    table_->reloadTableView();
}

bool StockTransferRecordUIView::answeredByBuy(const std::string& bsflag) {
    return bsflag == "1E" || bsflag == "1H";
}

void StockTransferRecordUIView::rowSelected(int row) {
    if (row < 0 || row >= rowCount()) return;
    const std::string bsflag = ccDataArray_->value(row, "bsflag");
    // Without a flag the side of the answer cannot be chosen, so the tap is ignored.
    if (bsflag.empty()) return;
    // The sheet reports just a button index, so the row has to be remembered here. For a flag of
    // 1E the sheet then offers the title of page 4, for another non-empty flag that of page 5.
    m_nCurIndex = row;
    action_ = TradeAlerts::showButtonSheet("", *this, this,
                                           {titleOf(answeredByBuy(bsflag) ? kConfirmBuyPage : kConfirmSellPage)},
                                           std::string(TradeAlerts::kCancelButton));
}

void StockTransferRecordUIView::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
    // Button 0 is the answer. The row is checked again because a reply may have changed the rows
    // while the sheet was open.
    if (buttonIndex != 0 || m_nCurIndex < 0 || m_nCurIndex >= rowCount()) return;
    ui::View* parent = superview();
    if (!parent) return;
    const int row = m_nCurIndex;
    auto valueOf = [this, row](const char* name) { return ccDataArray_->value(row, name); };
    const auto self = sharedFromThis(); // the list lives to the end of the answer
    auto form = ui::View::create<StockTransferBSView>(
        frame(), answeredByBuy(valueOf("bsflag")) ? kConfirmBuyPage : kConfirmSellPage);
    // The values are matched by position and are all text, so the compiler would not notice two of
    // them being swapped.
    form->setStockCode(valueOf("stkcode"), valueOf("orderprice"), valueOf("secuid"), valueOf("stkavl"),
                       valueOf("seat"), valueOf("promiseno"));
    parent->insertSubviewAbove(form, this);
    removeFromSuperview();
}
