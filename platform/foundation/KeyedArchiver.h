#pragma once

#include "foundation/Bytes.h"
#include "foundation/Value.h"

#include <optional>

namespace foundation {

// Archives an object graph of values (what encodeObject: and its family
// write) and reads it back. The format is our own: a binary property list
// dictionary {"$archiver": "QVKeyedArchiver", "$version": 1, "$root": value}
// in which a null value is written as {"$null": true}. Garbage, another
// archiver or a newer version gives nothing.
// Empty when the graph cannot be archived (nested beyond 200 levels, or a
// text holding a NUL character).
Bytes archivedDataWithRootObject(const Value& root);
std::optional<Value> unarchiveObjectWithData(const Bytes& data);

// The same, to and from a file (written atomically).
bool archiveRootObject(const Value& root, const std::string& path);
std::optional<Value> unarchiveObjectWithFile(const std::string& path);

} // namespace foundation
