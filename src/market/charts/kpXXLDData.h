#pragma once

#include <optional>
#include <string>

// One marker of the information mine (信息地雷): a news item tied to a minute
// of the trading day. `time` is the minute as whole minutes since midnight,
// in text; `content` is the item's text once fetched.
struct kpXXLDData {
    std::optional<std::string> strCode;
    std::optional<std::string> date;
    std::optional<std::string> time;
    std::optional<std::string> xxldID;
    std::optional<std::string> title;
    std::optional<std::string> content;
};
