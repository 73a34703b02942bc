#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"

namespace tradetest {

// A record set as a reply carries it, from column names and rows of texts:
//
//   recordSet({"secuid", "~market", "market:int", "price:price"},
//             {{"A123456789", "沪A", "1", "10.50"}})
//
// A column name may end in its kind: ":int" (32-bit integer), ":price" (a
// packed decimal with the value's own decimals), ":utf16" (UTF-16 text),
// ":bytes" (the text's bytes); without one it is an 8-bit text column.
// Missing cells are empty text or 0.
std::shared_ptr<ZELTCRS> recordSet(const std::vector<std::string>& columns,
                                   const std::vector<std::vector<std::string>>& rows, const std::string& info = {});
// One row of name=value cells: recordRow({{"ER_Int:int", "1"}}).
std::shared_ptr<ZELTCRS> recordRow(const std::vector<std::pair<std::string, std::string>>& cells);
// The error set of a reply: information "error", the message in column 0.
std::shared_ptr<ZELTCRS> errorSet(const std::string& message);

} // namespace tradetest
