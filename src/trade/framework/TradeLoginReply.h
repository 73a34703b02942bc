#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/AccountInfo.h"
#include "trade/framework/TradeNotice.h"

// What a trade login reply (500/500) carries, read from its record sets in
// order: the session (ER_String, prompt, singleflag; the last row counts),
// the shareholder accounts and the notices. Further sets are not read.
struct TradeLoginReply {
    // ER_String ("erString=nil" when empty) followed by "&netaddr=...";
    // nothing when the first set has no rows.
    std::optional<std::string> session;
    std::string prompt;
    std::string singleflag;
    // The main list (every account; after a margin login the credit ones)
    // and, after a margin login, the ordinary accounts (secuidtype 0).
    std::vector<AccountInfo> accounts;
    std::vector<AccountInfo> accountsPT;
    // Present when the reply has a third set.
    std::optional<std::vector<TradeNotice>> notices;

    static TradeLoginReply read(const ZELTCRS::List& sets, bool margin, const std::string& netaddr);
};
