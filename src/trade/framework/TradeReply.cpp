/*
 * Finds sets and error messages in a reply and words transport failures, without changing the
 * sets.
 */
#include "trade/framework/TradeReply.h"

namespace trade {

ZELTCRS* setAt(const ZELTCRS::List& sets, std::size_t index) {
    return index < sets.size() ? sets[index].get() : nullptr;
}

std::optional<std::string> errorText(const ZELTCRS::List& sets) {
    for (const auto& set : sets)
        if (set && set->isError()) return set->getError();
    return std::nullopt;
}

// A message "timeout" with code 5 gives "timeout [5]", with a space only before the plain
// brackets.
std::string failureText(const std::string& message, int code, bool fullWidthBrackets) {
    return fullWidthBrackets ? message + "［" + std::to_string(code) + "］"
                             : message + " [" + std::to_string(code) + "]";
}

} // namespace trade
