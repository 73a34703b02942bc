/*
 * Builds the list query, splits its reply into entries and an optional notice, and shows that
 * notice through the page while the session store still marks it due.
 */
#include "trade/stock/NewSharesList.h"

#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeReply.h"

TradeRequestText NewSharesList::requestText() {
    return TradeRequestText().functions(501, 45, true).session();
}

NewSharesList NewSharesList::read(const ZELTCRS::List& sets) {
    NewSharesList list;
    list.entries = TradeRecords::of(sets, 0);
    if (ZELTCRS* second = trade::setAt(sets, 1)) {
        // A notice without text is no notice.
        if (second->fetchFirst()) {
            // A second set with no record, or with an empty text, leaves the optional unset, so
            // showNoticeOnce returns before touching the store.
            std::string content = second->toStringWithFieldName("content");
            if (!content.empty()) list.notice = std::move(content);
        }
    }
    return list;
}

std::string NewSharesList::field(const Entry& entry, const char* name) {
    const auto at = entry.find(name);
    return at == entry.end() ? std::string() : at->second;
}

void NewSharesList::showNoticeOnce(SMTradeBaseView& page, const std::optional<std::string>& notice) {
    auto& store = TradeDataBase::sharedInstance();
    if (!notice || !store.newSharesNeedShow()) return;
    page.showAlertMsg(TradeAlerts::kTipTitle, *notice, std::string(TradeAlerts::kCloseButton));
    // Cleared only after a notice was put up; a reply without one keeps it due for a later load.
    store.setNewSharesNeedShow(false);
}
