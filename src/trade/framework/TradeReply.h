#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "kit/ZELTCRS.h"

// Readings of a trade reply's record sets that every trade page makes.
namespace trade {

// The set at an index, or null when the reply has fewer.
ZELTCRS* setAt(const ZELTCRS::List& sets, std::size_t index);
// The message of the first error set ("error" information), if any.
std::optional<std::string> errorText(const ZELTCRS::List& sets);
// Calls visit with the set on each of its records in order (the set's
// cursor moves; its readers give the current record's values). Records that
// hold no cell (a set without columns) are not visited.
template <class Visit>
void forEachRow(ZELTCRS& set, Visit&& visit) {
    if (!set.fetchFirstWithCells()) return;
    do {
        visit(set);
    } while (set.fetchNext());
}
// A transport failure as trade pages show it: "text [code]", or with
// full-width brackets "text［code］" on the pages that write it so.
std::string failureText(const std::string& message, int code, bool fullWidthBrackets = false);

} // namespace trade
