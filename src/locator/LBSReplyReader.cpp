/*
 * Turns a reply's bytes into a result or an error. The body is parsed as JSON, copied into the
 * app's own value type, checked for a status and only then searched for its payload. Each failure
 * returns early, so a reply with an error carries no result or totals.
 */
#include "locator/LBSReplyReader.h"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "net/HttpClient.h"

namespace {

std::optional<foundation::Value> toValue(const nlohmann::json& j, int depth) {
    // The root is depth 0. One value nested too deeply fails the whole conversion, which also
    // bounds this recursion.
    if (depth > kLBSMaxJsonDepth) return std::nullopt;
    switch (j.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        return foundation::Value();
    case nlohmann::json::value_t::boolean:
        return foundation::Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return foundation::Value(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        // Values above the signed maximum would turn negative as int64, so they become doubles:
        // 18446744073709551615 keeps its size but loses its last digits.
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return foundation::Value(double(u));
        return foundation::Value(std::int64_t(u));
    }
    case nlohmann::json::value_t::number_float:
        return foundation::Value(j.get<double>());
    case nlohmann::json::value_t::string:
        return foundation::Value(j.get<std::string>());
    case nlohmann::json::value_t::array: {
        foundation::Value::Array items;
        items.reserve(j.size());
        for (const auto& item : j) {
            auto v = toValue(item, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return foundation::Value(std::move(items));
    }
    case nlohmann::json::value_t::object: {
        foundation::Value::Dictionary entries;
        for (const auto& [key, item] : j.items()) {
            auto v = toValue(item, depth + 1);
            if (!v) return std::nullopt;
            entries.insert_or_assign(key, std::move(*v));
        }
        return foundation::Value(std::move(entries));
    }
    case nlohmann::json::value_t::binary:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<foundation::Value> LBSReadJson(const std::vector<std::uint8_t>& body) {
    // With exceptions turned off, malformed input comes back as a discarded value instead of
    // throwing.
    auto parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return toValue(parsed, 0);
}

std::uint32_t LBSUnsignedValue(const foundation::Value& reply, const char* key) {
    const foundation::Value* v = reply.isDictionary() ? reply.find(key) : nullptr;
    if (!v) return 0;
    // A negative number wraps: a status of -1 becomes 4294967295, still non-zero and so still an
    // error.
    if (auto n = v->asInteger()) return static_cast<std::uint32_t>(*n);
    // Reads leading digits only: "12abc" gives 12 and "abc" gives 0.
    if (auto text = v->asString()) return static_cast<std::uint32_t>(std::strtoul(text->c_str(), nullptr, 10));
    return 0;
}

LBSReply LBSReadReply(const std::vector<std::uint8_t>& body, int function) {
    LBSReply reply;
    // An empty body returns the default reply and never reaches the JSON error below.
    if (body.empty()) return reply;
    auto json = LBSReadJson(body);
    if (!json) {
        reply.error = LBSError{kLBSURLErrorDomain, net::HttpErrorBadServerResponse, "the reply is not JSON"};
        return reply;
    }
    // A missing status reads as 0 and so passes as success.
    if (const auto status = LBSUnsignedValue(*json, "status")) {
        reply.error = LBSError{kLBSOSStatusErrorDomain, static_cast<int>(status), "map service status"};
        return reply;
    }
    const char* key = function == 1 ? "result" : "content";
    if (function != 1) {
        reply.total = LBSUnsignedValue(*json, "total");
        reply.type = LBSUnsignedValue(*json, "type");
    }
    // A missing key, or a root that is not a dictionary, leaves the result at its default without
    // setting an error.
    if (json->isDictionary())
        if (const foundation::Value* found = json->find(key)) reply.result = *found;
    return reply;
}
