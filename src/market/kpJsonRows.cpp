/*
 * Turns a JSON text into foundation values, one for each object in its top-level array.
 * kpReadJsonRows parses the body and passes each object to toValue, which converts it recursively
 * while counting the depth. One value nested too deep fails the whole read, so a caller never gets
 * part of the rows.
 */
#include "market/kpJsonRows.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace {

// Nothing when the value nests deeper than maxDepth.
std::optional<foundation::Value> toValue(const nlohmann::json& j, std::int32_t depth, std::int32_t maxDepth) {
    // Plain values count as a level too. With maxDepth 2, {"a":1} passes (row 1, number 2), but
    // {"a":[1]} fails, as its number is at depth 3.
    if (depth > maxDepth) return std::nullopt;
    switch (j.type()) {
    case nlohmann::json::value_t::string:
        return foundation::Value(j.get<std::string>());
    case nlohmann::json::value_t::boolean:
        return foundation::Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return foundation::Value(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        // Values above INT64_MAX are held at that limit; a plain cast would turn 2^63 negative.
        return foundation::Value(std::int64_t(std::min<std::uint64_t>(j.get<std::uint64_t>(), INT64_MAX)));
    case nlohmann::json::value_t::number_float:
        return foundation::Value(j.get<double>());
    case nlohmann::json::value_t::array: {
        foundation::Value::Array items;
        for (const auto& item : j) {
            auto value = toValue(item, depth + 1, maxDepth);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        }
        return foundation::Value(std::move(items));
    }
    case nlohmann::json::value_t::object: {
        foundation::Value::Dictionary entries;
        for (const auto& [key, item] : j.items()) {
            auto value = toValue(item, depth + 1, maxDepth);
            if (!value) return std::nullopt;
            entries.emplace(key, std::move(*value));
        }
        return foundation::Value(std::move(entries));
    }
    default:
        // A JSON null ends up here and becomes a default-made value, so its key or array place is
        // kept.
        return foundation::Value();
    }
}

} // namespace

std::optional<std::vector<foundation::Value>> kpReadJsonRows(const std::string& body, std::int32_t maxDepth) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    std::vector<foundation::Value> rows;
    for (const auto& item : parsed) {
        if (!item.is_object()) continue;
        auto row = toValue(item, 1, maxDepth);
        if (!row) return std::nullopt;
        rows.push_back(std::move(*row));
    }
    // An empty array gives an empty list, which is not the same as nothing.
    return rows;
}
