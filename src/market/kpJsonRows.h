#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

// The rows of a JSON page: the body must be an array; each object in it is
// a row (other items are passed over). Nothing for a body that is not
// such an array, or whose values nest deeper than maxDepth (a row is depth
// 1).
std::optional<std::vector<foundation::Value>> kpReadJsonRows(const std::string& body, std::int32_t maxDepth);
