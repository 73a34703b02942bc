/*
 * Reads a login reply's record sets by position: the session from the first, accounts from the
 * second, notices from the third. A set that setAt does not give leaves its members at their
 * defaults, so a short reply still yields a result and the optionals tell what came.
 */
#include "trade/framework/TradeLoginReply.h"

#include "trade/framework/TradeReply.h"

TradeLoginReply TradeLoginReply::read(const ZELTCRS::List& sets, bool margin, const std::string& netaddr) {
    TradeLoginReply reply;
    if (ZELTCRS* first = trade::setAt(sets, 0)) {
        // The last record's: the session every later request carries, read
        // whole.
        std::optional<std::string> erString;
        if (first->recordsWithCells() > 0 && first->fetchLast()) {
            erString = first->wholeStringWithFieldName("ER_String");
            reply.prompt = first->toStringWithFieldName("prompt");
            reply.singleflag = first->toStringWithFieldName("singleflag");
            first->fetchNext();
        }
        // erString is set only once a last record was reached. An empty ER_String therefore still
        // makes a session, "erString=nil&netaddr=...", while a set without records makes none.
        if (erString) reply.session = (erString->empty() ? "erString=nil" : *erString) + "&netaddr=" + netaddr;
    }
    if (ZELTCRS* second = trade::setAt(sets, 1)) {
        trade::forEachRow(*second, [&](ZELTCRS& row) {
            AccountInfo account;
            account.secuid = row.toStringWithFieldName("secuid");
            account.secuName = row.toStringWithFieldName("name");
            account.marketName = row.toStringWithFieldName("~market");
            account.custid = row.toStringWithFieldName("custid");
            account.marketCode = row.toIntWithFieldName("market");
            // secuidtype counts only after a margin login; otherwise every account goes to the
            // main list.
            if (margin && row.toIntWithFieldName("secuidtype") == 0)
                reply.accountsPT.push_back(std::move(account));
            else
                reply.accounts.push_back(std::move(account));
        });
    }
    if (ZELTCRS* third = trade::setAt(sets, 2)) {
        std::vector<TradeNotice> notices;
        trade::forEachRow(*third, [&](ZELTCRS& row) {
            notices.push_back({row.toStringWithFieldName("TITLE"), row.toStringWithFieldName("CONTENT"),
                               row.toStringWithFieldName("BASE_DATE")});
        });
        // Assigned even when no row was read, so an empty third set gives an empty list rather
        // than no list.
        reply.notices = std::move(notices);
    }
    return reply;
}
