/*
 * Sends the request text a subclass builds under the page's key and lays out the first set of the
 * reply as a grid. fill does the layout without touching the page, so it also works on another
 * page's table. A reply without sets or without fields leaves the grid as it was.
 */
#include "trade/fund/econtract/WholeSetQueryView.h"

#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeGridRows.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/econtract/EContractRequests.h"

WholeSetQueryView::WholeSetQueryView(const gfx::Rect& frame, std::string key, int gridStyle, int alignment)
    : SMTradeBaseView(frame), key_(std::move(key)), alignment_(alignment) {
    table_ = ui::View::create<KTRichTableView>(bounds(), gridStyle);
    table_->showMoreStyle(0);
    addSubview(table_);
}

WholeSetQueryView::~WholeSetQueryView() = default;

void WholeSetQueryView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    table_->layoutWithFrame(bounds());
}

void WholeSetQueryView::prepareSomething() {
    requests().send(key_, TradeNetwork::kQueryTries, queryText(), [this](const ZELTCRS::List& sets) {
        if (!sets.empty()) fill(*table_, sets[0], alignment_);
    }, fullWidthBrackets());
}

void WholeSetQueryView::fill(KTRichTableView& table, std::shared_ptr<ZELTCRS> set, int alignment) {
    // Read before the set is moved into the rows below, after which set is null.
    const int fields = set->fieldCount();
    if (fields <= 0) return;
    TradeGridRecipe recipe; // every field, in reply order
    auto rows = std::make_shared<TradeGridRows>(std::move(set), recipe);
    // The grid takes one code per column: 5 fields with alignment 1 give five 1s.
    if (alignment >= 0) table.setTextAlignments(std::vector<std::uint8_t>(std::size_t(fields), std::uint8_t(alignment)));
    table.fillWithRows(rows->titles(), rows);
    table.reloadTableView();
}
