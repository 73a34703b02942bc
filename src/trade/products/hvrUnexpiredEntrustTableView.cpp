/*
 * Lists contracts in a grid and turns a tap into an action on the tapped record. A tap stores the
 * row number and opens the popup menu; the chosen item then looks the record up in dataArray_ and
 * passes it to the delegate with an action type. The grid and dataArray_ are filled from the same
 * reply, so the row number fits both.
 */
#include "trade/products/hvrUnexpiredEntrustTableView.h"

#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/JNPopupMenu.h"

namespace {

// Hidden only in the grid: the records keep these fields, and clickTermination still reads
// autoflag from them. prodname and prodcode are listed because hvrFillGrid already puts them in
// the leading columns.
const std::vector<std::string> kHidden = {"prodname", "prodcode", "pdctname", "pdctcode", "stkcode", "remainqty",
                                          "cancountqty", "secuid", "~market", "market", "autoflag", "brkcontflag"};

} // namespace

hvrUnexpiredEntrustTableView::hvrUnexpiredEntrustTableView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    table_ = ui::View::create<KTRichTableView>(bounds(), KTRichTableView::kStyleLocked);
    table_->setStockMerge();
    // The page travels as void*, so the cast must name the same type as the this pointer passed
    // beside it.
    table_->setSelectEvent(
        [](void* page, int row) { static_cast<hvrUnexpiredEntrustTableView*>(page)->selectIndex(row); }, this);
    table_->setQueryEvent(
        [](void* page, int kind) { static_cast<hvrUnexpiredEntrustTableView*>(page)->queryMoreType(kind); }, this);
    table_->showMoreStyle(0);
    addSubview(table_);
    auto item = [this](const char* title, double width, void (hvrUnexpiredEntrustTableView::*action)()) {
        auto it = JNPopupMenuItem::itemWithTitle(title, [this, action](JNPopupMenuItem&) { (this->*action)(); });
        it->width = width;
        return it;
    };
    popupMenu_ = ui::View::create<JNPopupMenu>(std::vector{
        item("提前购回", 90, &hvrUnexpiredEntrustTableView::clickRepurchase),
        item("续做调整", 90, &hvrUnexpiredEntrustTableView::clickTermination),
        item("大额购回预约", 120, &hvrUnexpiredEntrustTableView::clickLargeAppoint)});
}

hvrUnexpiredEntrustTableView::~hvrUnexpiredEntrustTableView() {
    // The items call back into this list: a menu still showing does nothing more.
    for (const auto& item : popupMenu_->items()) item->action = nullptr;
    popupMenu_->dismiss();
}

void hvrUnexpiredEntrustTableView::updateData() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kListKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 151, true).session().pair("market", "0").pair("stkcode", "")
                        .pair("qrytype", ""),
                    [this](const ZELTCRS::List& sets) {
                        // Without a first set the former list stays on screen and in dataArray_.
                        if (trade::setAt(sets, 0)) dataArray_ = hvrFillGrid(*table_, sets[0], kHidden);
                    },
                    options);
}

void hvrUnexpiredEntrustTableView::selectIndex(int row) {
    if (row < 0 || std::size_t(row) >= dataArray_->size()) return;
    selectedIndex_ = row;
    // Without a selected cell the menu opens at the table's top edge. Otherwise the cell's offset
    // is added: a table at y = 10 and a cell at 66 inside it give 76.
    double y = table_->frame().y();
    if (KTRichRowCell* cell = table_->getSelectedCell()) {
        const gfx::Rect inTable = cell->convertRectTo(cell->bounds(), table_.get());
        y = table_->frame().y() + inTable.y();
    }
    popupMenu_->showInView(this, {table_->frame().x() + table_->frame().width() / 2, y});
}

void hvrUnexpiredEntrustTableView::hand(int type) {
    // The index is checked again because a reply may have put a shorter list in place since the
    // tap: row 7 of a list that now has 5 is dropped.
    if (selectedIndex_ < 0 || std::size_t(selectedIndex_) >= dataArray_->size() || !delegate_) return;
    delegate_->hvrUnexpiredEntrustTableView(*this, type, (*dataArray_)[std::size_t(selectedIndex_)]);
}

void hvrUnexpiredEntrustTableView::clickRepurchase() { hand(0); }

void hvrUnexpiredEntrustTableView::clickTermination() {
    if (selectedIndex_ < 0 || std::size_t(selectedIndex_) >= dataArray_->size()) return;
    const auto& record = (*dataArray_)[std::size_t(selectedIndex_)];
    auto flag = record.find("autoflag");
    // A missing autoflag counts as not rolling over, and so does any value but "1"; the alert then
    // ends the action.
    if (flag == record.end() || flag->second != "1") {
        showAlertMsg(TradeAlerts::kErrorTitle, "您没有续做，不允许终止！", std::string());
        return;
    }
    hand(1);
}

void hvrUnexpiredEntrustTableView::clickLargeAppoint() { hand(2); }

void hvrUnexpiredEntrustTableView::queryMoreType(int kind) {
    if (kind == 1) updateData();
}
