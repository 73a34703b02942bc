#include "trade/framework/TradeUnknownOutcomes.h"

#include "foundation/Text.h"

#include <set>
#include <utility>
#include <vector>

namespace {

// The non-empty "&"-joined pieces of a text, in order.
std::vector<std::string_view> piecesOf(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::pair<std::string, std::string_view> nameAndValue(std::string_view piece) {
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos) return {foundation::text::toLowerAscii(piece), {}};
    return {foundation::text::toLowerAscii(piece.substr(0, equals)), piece.substr(equals + 1)};
}

// Pairs that do not tell one order from another: the time it was made, the
// package id, and passwords (never kept).
bool saysNothingOfTheOrder(const std::string& name) {
    return name == "ordertime" || name == "tc_packageid" || name.find("pwd") != std::string::npos ||
           name.find("password") != std::string::npos;
}

} // namespace

std::optional<std::string> TradeUnknownOutcomes::functionOf(std::string_view requestText) {
    std::optional<std::string_view> mfunc, sfunc;
    for (std::string_view piece : piecesOf(requestText)) {
        const auto [name, value] = nameAndValue(piece);
        // The first pair of each name counts, as the server reads it.
        if (!mfunc && name == "tc_mfuncno")
            mfunc = value;
        else if (!sfunc && name == "tc_sfuncno")
            sfunc = value;
    }
    if (!mfunc || !sfunc || mfunc->empty() || sfunc->empty()) return std::nullopt;
    return std::string(*mfunc) + "/" + std::string(*sfunc);
}

std::string TradeUnknownOutcomes::orderOf(std::string_view requestText, std::string_view session) {
    const auto sessionPieces = piecesOf(session);
    const std::set<std::string_view> ofSession(sessionPieces.begin(), sessionPieces.end());
    // The server reads the first value of each name; a name whose first
    // value came with the session string is the session's.
    std::map<std::string, std::pair<std::string_view, bool>> firsts;
    for (std::string_view piece : piecesOf(requestText)) {
        auto [name, value] = nameAndValue(piece);
        firsts.emplace(std::move(name), std::make_pair(value, ofSession.count(piece) != 0));
    }
    std::string order = functionOf(requestText).value_or("?");
    order += "|";
    bool first = true;
    for (const auto& [name, entry] : firsts) {
        const auto& [value, fromSession] = entry;
        if (fromSession || name == "tc_mfuncno" || name == "tc_sfuncno" || saysNothingOfTheOrder(name))
            continue;
        if (!first) order += "&";
        order += name + "=" + std::string(value);
        first = false;
    }
    return order;
}

std::string TradeUnknownOutcomes::tradingDay(foundation::Date at) {
    static const foundation::DateFormatter day("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return day.stringFromDate(at);
}

const TradeUnknownOutcome* TradeUnknownOutcomes::find(const std::string& order, foundation::Date now) {
    auto it = outcomes_.find(order);
    if (it == outcomes_.end()) return nullptr;
    if (tradingDay(it->second.sentAt) != tradingDay(now)) {
        // Its trading day is over: the day's orders are settled.
        outcomes_.erase(it);
        return nullptr;
    }
    return &it->second;
}

void TradeUnknownOutcomes::add(TradeUnknownOutcome outcome) {
    // Entries of days gone by go as the next one comes.
    const std::string today = tradingDay(foundation::Date::now());
    std::erase_if(outcomes_, [&](const auto& entry) { return tradingDay(entry.second.sentAt) != today; });
    std::string order = outcome.order;
    outcomes_.insert_or_assign(std::move(order), std::move(outcome));
}
