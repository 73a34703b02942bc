/*
 * Lists the bookable contracts and hands a tapped row to the delegate. The names in unlist() are
 * used three times: as hidden columns, as the request's "unlist" pair and as the filter on the
 * tapped record, so a change there reaches all three.
 */
#include "trade/products/dlqReservationTableView.h"

#include <algorithm>

namespace {

TradeGridRecipe contractColumns() {
    TradeGridRecipe r;
    r.hidden = dlqReservationTableView::unlist();
    r.leftAligned = 1;
    return r;
}

} // namespace

dlqReservationTableView::dlqReservationTableView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, kKey, contractColumns()) {
    setSingleLockedValue();
    setRowsSelectable(true);
}

const std::vector<std::string>& dlqReservationTableView::unlist() {
    static const std::vector<std::string> names = {"autoflag", "brkcontflag"};
    return names;
}

std::optional<std::string> dlqReservationTableView::getUnlistString() {
    std::string text = "|";
    bool any = false;
    for (const auto& name : unlist())
        if (!name.empty()) {
            text += name + "|";
            any = true;
        }
    // With no name to list there is no text at all, and queryText() then leaves the "unlist" pair
    // out.
    return any ? std::optional<std::string>(text) : std::nullopt;
}

bool dlqReservationTableView::isInUnlistString(const std::optional<std::string>& name) {
    // A missing name counts as unlisted.
    return !name || std::find(unlist().begin(), unlist().end(), *name) != unlist().end();
}

TradeRequestText dlqReservationTableView::queryText(bool) {
    TradeRequestText text = TradeRequestText().functions(500, 151, true).session();
    if (auto bars = getUnlistString()) text.pair("unlist", *bars);
    return text.pair("qrytype", "3").pair("market", "1");
}

void dlqReservationTableView::rowSelected(int row) {
    // Taps without a delegate or outside the loaded rows are ignored.
    if (!delegate_ || row < 0 || row >= rowCount()) return;
    std::map<std::string, std::string> shown;
    for (const auto& [name, value] : record(row))
        if (!isInUnlistString(name)) shown[name] = value;
    delegate_->selectData(shown);
}

void dlqReservationTableView::layoutSubviews() {
    SMTradeQueryView::layoutSubviews();
    // The grid is made to fill the whole view after the base layout, and is laid out again only if
    // its frame differs.
    if (grid().frame() != bounds()) grid().layoutWithFrame(bounds());
}
