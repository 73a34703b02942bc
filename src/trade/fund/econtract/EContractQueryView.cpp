/*
 * Lists contracts in a grid and opens a document of the tapped row. The reply to prepareSomething
 * fills the table and replaces records_, the rows that later taps are looked up in. A tap goes
 * from the table to rowSelected, which stores selectedIndex_ and opens the menu; the menu item
 * then calls showDocument, which reads the address from that row. The selection must therefore be
 * set before either menu action can do anything.
 */
#include "trade/fund/econtract/EContractQueryView.h"

#include "kit/ZELTCRS.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "trade/products/JNPopupMenu.h"
#include "ui/HtmlPopupWindow.h"

EContractQueryView::EContractQueryView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    table_ = ui::View::create<KTRichTableView>(bounds(), KTRichTableView::kStyleLocked);
    table_->showMoreStyle(0);
    // The table takes a plain function and an untyped pointer, so the lambda captures nothing and
    // casts the pointer back to the type it was passed as.
    table_->setSelectEvent([](void* page, int row) { static_cast<EContractQueryView*>(page)->rowSelected(row); }, this);
    addSubview(table_);
    auto item = [this](const char* title, void (EContractQueryView::*action)()) {
        auto made = JNPopupMenuItem::itemWithTitle(title, [this, action](JNPopupMenuItem&) { (this->*action)(); });
        made->width = 120;
        return made;
    };
    popupMenu_ = ui::View::create<JNPopupMenu>(std::vector{item("风险揭示书", &EContractQueryView::clickFxjss),
                                                           item("电子合同", &EContractQueryView::clickCpht)});
}

EContractQueryView::~EContractQueryView() {
    // Table and menu are shared objects whose callbacks hold a raw pointer to this page, so both
    // are disconnected before it goes.
    table_->setSelectEvent(nullptr, nullptr);
    popupMenu_->dismiss();
    popupMenu_->setItems({});
}

void EContractQueryView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    table_->layoutWithFrame(bounds());
}

void EContractQueryView::prepareSomething() {
    requests().send("EContractRequestQuery", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 255, true).raw("unlist=|fxjss|cpht|").session(),
                    [this](const ZELTCRS::List& sets) {
                        // A reply without sets keeps the rows already listed.
                        if (sets.empty()) return;
                        records_ = fillEContractGrid(*table_, sets[0], "fundname1", "fundcode1",
                                                     {"fundname1", "fundcode1", "fxjss", "cpht"});
                    },
                    fullWidthBrackets());
}

void EContractQueryView::rowSelected(int row) {
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
    if (row < 0 || std::size_t(row) >= records_->size()) return;
    selectedIndex_ = row;
    const ui::TableView& rows = table_->tableView();
    // The row's rectangle is in the table's coordinates; converting it puts the menu at the row's
    // middle height in this view, centred across the grid.
    const gfx::Rect cell = rows.convertRectTo(rows.rectForRowAtIndexPath({0, row}), this);
    const gfx::Rect grid = table_->frame();
    popupMenu_->showInView(this, {grid.x() + grid.width() / 2, cell.y() + cell.height() / 2});
}

void EContractQueryView::clickFxjss() { showDocument("fxjss"); }

void EContractQueryView::clickCpht() { showDocument("cpht"); }

void EContractQueryView::showDocument(const char* field) {
    // The index is checked again because a reply may have replaced the rows since the tap: row 5
    // of an old list is out of range in a new list of 3.
    if (selectedIndex_ < 0 || std::size_t(selectedIndex_) >= records_->size()) return;
    const auto& record = (*records_)[std::size_t(selectedIndex_)];
    const auto at = record.find(field);
    // A contract whose field is absent or blank opens nothing.
    if (at == record.end() || at->second.empty()) return;
    // The web view's own policy: trusted hosts, http(s) only.
    document_ = ui::HtmlPopupWindow::showWithURL(at->second, *this, 0);
}
