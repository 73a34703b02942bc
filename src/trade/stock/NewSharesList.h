#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/TradeRecords.h"
#include "trade/framework/TradeRequestText.h"

class SMTradeBaseView;

// The new shares open for subscription, as the counter lists them (501/45):
// the records of the first set (an entry each, read when asked), and the
// firm's subscription notice, the "content" of the second set when the
// reply has one. Both new-share pages load it and show the notice once per
// trade login, whichever loads it first.
struct NewSharesList {
    using Entry = std::map<std::string, std::string>;

    static constexpr const char* kKey = "TradeRequestNewShares";

    TradeRecords entries;
    std::optional<std::string> notice;

    static TradeRequestText requestText();
    static NewSharesList read(const ZELTCRS::List& sets);
    // A field of an entry, empty when it lacks it.
    static std::string field(const Entry& entry, const char* name);
    // Shows the notice under "温馨提示" when there is one and the trade
    // session store says it is still due; then it is not due again until
    // the next trade login.
    static void showNoticeOnce(SMTradeBaseView& page, const std::optional<std::string>& notice);
};
