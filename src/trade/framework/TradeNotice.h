#pragma once

#include <string>

// One notice of the trade login's reply, shown once after the login.
struct TradeNotice {
    std::string title;   // reply field "TITLE"
    std::string content; // "CONTENT"
    std::string date;    // "BASE_DATE"

    bool operator==(const TradeNotice&) const = default;
};
