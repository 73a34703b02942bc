/*
 * Turns a tree of values into the bytes of a binary property list and back. encode rewrites what a
 * property list cannot hold and escapes keys, and archivedDataWithRootObject wraps the result with
 * a name and a version. unarchiveObjectWithData checks that wrapping before decode undoes the
 * rewriting. The file functions only add reading and writing. encode and decode mirror each other,
 * so a change to one needs the matching change in the other.
 */
#include "foundation/KeyedArchiver.h"

#include "foundation/PropertyList.h"

namespace foundation {

namespace {

constexpr const char* kArchiverName = "QVKeyedArchiver";
// Compared for equality when reading, so raising it makes archives written before unreadable
// unless the check changes too.
constexpr std::int64_t kVersion = 1;
// Bounds the recursion in both directions. The root has depth 0, so a value at depth 200 still
// passes and one at 201 fails the whole tree.
constexpr int kMaxDepth = 200;

// Property lists have no null, so a null is written as {"$null": true}. So
// that no stored dictionary can pass for it, keys beginning with "$" get one
// more "$" in the archive.
std::optional<Value> encode(const Value& value, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    if (value.isNull()) return Value::dictionary({{"$null", true}});
    if (auto* items = value.arrayPtr()) {
        Value::Array out;
        out.reserve(items->size());
        for (const auto& item : *items) {
            auto encoded = encode(item, depth + 1);
            if (!encoded) return std::nullopt;
            out.push_back(std::move(*encoded));
        }
        return Value(std::move(out));
    }
    if (auto* entries = value.dictionaryPtr()) {
        Value::Dictionary out;
        for (const auto& [key, item] : *entries) {
            auto encoded = encode(item, depth + 1);
            if (!encoded) return std::nullopt;
            // A stored key "$null" becomes "$$null", so it cannot be taken for the null marker;
            // decode strips one "$" again.
            out.emplace(!key.empty() && key[0] == '$' ? "$" + key : key, std::move(*encoded));
        }
        return Value(std::move(out));
    }
    return value;
}

std::optional<Value> decode(const Value& value, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    if (auto* items = value.arrayPtr()) {
        Value::Array out;
        out.reserve(items->size());
        for (const auto& item : *items) {
            auto decoded = decode(item, depth + 1);
            if (!decoded) return std::nullopt;
            out.push_back(std::move(*decoded));
        }
        return Value(std::move(out));
    }
    if (auto* entries = value.dictionaryPtr()) {
        // This has to come before the key check below, which would reject the single "$" of the
        // marker.
        if (entries->size() == 1 && value["$null"] == Value(true)) return Value();
        Value::Dictionary out;
        for (const auto& [key, item] : *entries) {
            if (!key.empty() && key[0] == '$') {
                if (key.size() < 2 || key[1] != '$') return std::nullopt; // a marker we do not know
            }
            auto decoded = decode(item, depth + 1);
            if (!decoded) return std::nullopt;
            out.emplace(!key.empty() && key[0] == '$' ? key.substr(1) : key, std::move(*decoded));
        }
        return Value(std::move(out));
    }
    return value;
}

} // namespace

Bytes archivedDataWithRootObject(const Value& root) {
    auto encoded = encode(root, 0);
    // Empty bytes mean failure, and archiveRootObject relies on that.
    if (!encoded) return {};
    // These outer keys do not go through encode, so they keep their single "$".
    const Value archive = Value::dictionary(
        {{"$archiver", kArchiverName}, {"$version", kVersion}, {"$root", std::move(*encoded)}});
    return propertyListToBytes(archive, PlistFormat::Binary).value_or(Bytes{});
}

std::optional<Value> unarchiveObjectWithData(const Bytes& data) {
    auto archive = propertyListFromBytes(data);
    if (!archive || !archive->isDictionary()) return std::nullopt;
    if ((*archive)["$archiver"].stringValue() != kArchiverName) return std::nullopt;
    if ((*archive)["$version"] != Value(kVersion)) return std::nullopt;
    // A missing root is a failure, but an archived null is not: it is stored as its marker, found
    // here, and decoded to a null Value inside the optional.
    const Value* root = archive->find("$root");
    if (root == nullptr) return std::nullopt;
    return decode(*root, 0);
}

bool archiveRootObject(const Value& root, const std::string& path) {
    const Bytes data = archivedDataWithRootObject(root);
    // Returning before the write leaves a file already at path untouched when archiving fails.
    if (data.empty()) return false;
    return writeFileAtomically(path, data);
}

std::optional<Value> unarchiveObjectWithFile(const std::string& path) {
    auto data = readFile(path);
    if (!data) return std::nullopt;
    return unarchiveObjectWithData(*data);
}

} // namespace foundation
