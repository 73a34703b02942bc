#pragma once

#include "firmsim/Handlers.h"
#include "firmsim/RecordSet.h"

#include <string>
#include <utility>
#include <vector>

// Reply helpers the counter's function groups share.
namespace firmsim::counter {

// A reply holding only the counter's error set.
Reply refusal(const std::string& message);
// One row of text columns, in order.
RecordSet textRow(const std::vector<std::pair<std::string, std::string>>& cells);
// The usual answer of a submit: "ER_Int" 1 (and any further text columns).
RecordSet accepted(const std::vector<std::pair<std::string, std::string>>& cells = {});

} // namespace firmsim::counter
