#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.h"
#include "trade/framework/TradeSubmitNote.h"

// A submit whose outcome is unknown: it was written, and then its connection
// broke, no reply came, the reply could not be read, the server answered
// with a failure status (the counter behind it may still hold it), or the
// page could not read what the counter did from the reply.
struct TradeUnknownOutcome {
    // The order, as the server reads it (TradeUnknownOutcomes::orderOf).
    std::string order;
    // The order as the customer entered it, and where its outcome shows.
    TradeSubmitNote note;
    // When it was sent.
    foundation::Date sentAt;
    // What became of it: a few words ("网络连接中断"), or, when answered, the
    // server's text.
    std::string happened;
    // The server answered it with a failure status whose text is happened.
    bool answered = false;
};

// The submits of one account whose outcome is unknown, by order. The next
// submit of the same order, from whichever page, asks the customer first; a
// different order goes at once and leaves the entry in place. An entry ends
// when the customer answers the question with "再次提交", when a later submit
// of the order gets the counter's answer, and with its trading day (the
// calendar day in GMT+8 on which it was sent): on a later day it is
// forgotten when it is next looked up.
class TradeUnknownOutcomes {
public:
    // "mfunc/sfunc" of a request text: the first tc_mfuncno and the first
    // tc_sfuncno pair (the names in either case, wherever they stand), as
    // the server reads them; nothing when the text lacks either.
    static std::optional<std::string> functionOf(std::string_view requestText);
    // What identifies the order a request text carries, as the server reads
    // it: its function and the first value of each of its other pairs
    // (names in either case, in any order), without the pairs of the session
    // string, the package id, the order time and any password. Two texts give
    // the same identity exactly when they ask the counter for the same thing.
    static std::string orderOf(std::string_view requestText, std::string_view session);
    // The trading day of a moment: "yyyyMMdd" in GMT+8.
    static std::string tradingDay(foundation::Date at);

    // The entry of the order, unless its trading day has ended (then it is
    // forgotten); null when there is none.
    const TradeUnknownOutcome* find(const std::string& order, foundation::Date now = foundation::Date::now());
    bool contains(const std::string& order) { return find(order) != nullptr; }
    // Keeps the entry (replacing one of the same order).
    void add(TradeUnknownOutcome outcome);
    void remove(const std::string& order) { outcomes_.erase(order); }
    void clear() { outcomes_.clear(); }
    bool empty() const { return outcomes_.empty(); }
    std::size_t size() const { return outcomes_.size(); }

private:
    std::map<std::string, TradeUnknownOutcome> outcomes_;
};
