#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

// The submit functions of the trade session whose last outcome is unknown:
// a one-try request of the function was written and its answer never came,
// could not be read, or did not say what the counter did. Pages are built
// anew on every switch of the menu, so the memory lives with the session
// (TradeDataBase) and not with a page: whichever page submits the function
// next asks the customer first. A function is named "500/6" after the
// tc_mfuncno and tc_sfuncno pairs of its request text.
//
// An entry ends when the customer answers the question with "再次提交", when
// a later submit of the function gets the counter's answer, and at logout.
class TradeUnknownOutcomes {
public:
    // "mfunc/sfunc" of a request text (its tc_mfuncno and tc_sfuncno pairs,
    // the names in either case, wherever they stand); nothing when the text
    // lacks either.
    static std::optional<std::string> functionOf(std::string_view requestText);

    bool contains(const std::string& function) const { return functions_.count(function) != 0; }
    void add(const std::string& function) { functions_.insert(function); }
    void remove(const std::string& function) { functions_.erase(function); }
    void clear() { functions_.clear(); }
    bool empty() const { return functions_.empty(); }

private:
    std::set<std::string> functions_;
};
