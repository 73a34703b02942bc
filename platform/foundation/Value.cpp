/*
 * Keeps one property-list value in a variant whose active alternative is the type, and reads,
 * changes and renders it. Typed reads probe the storage and come back empty on a mismatch, and the
 * reads with a fallback are built on them. A failed const lookup yields a shared null, while a
 * writable one yields a per-thread scratch value, so callers can chain lookups without checking.
 * Rendering recurses through containers and feeds both the stream operator and format arguments.
 */
#include "foundation/Value.h"

#include "foundation/Format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace foundation {

namespace {
const Value& nullValue() {
    static const Value value;
    return value;
}

std::string realText(double number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
    char buffer[64];
    // Without a format argument, to_chars gives the shortest text that reads back as the same
    // double, whatever the locale: 0.1 gives "0.1" and 1.0 gives "1". It writes no terminator,
    // hence the string built from two pointers.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// Handed out by the writable accessors when there is nothing to write to, so
// that writes go nowhere.
Value& scratchValue() {
    // One per thread, so stray writes on different threads do not race. Each call clears it, so a
    // reference from an earlier call on the same thread sees its contents vanish.
    thread_local Value scratch;
    scratch = Value();
    return scratch;
}

std::int64_t clampToInt64(double number) {
    if (std::isnan(number)) return 0;
    // The literal rounds to 2^63, one above the largest int64, so the test must be >= : casting
    // 2^63 itself would be undefined. In-range values are truncated toward zero, 2.9 to 2 and -2.9
    // to -2.
    if (number >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (number <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(number);
}
} // namespace

Value::Value(const char* text) {
    // A null pointer leaves the value null. The explicit string matters because a bare pointer
    // also converts to bool.
    if (text != nullptr) storage_ = std::string(text);
}

Value Value::date(double secondsSince1970) {
    Value v;
    // The wrapper type keeps a date apart from a real, so asReal() on a date gives nothing.
    v.storage_ = DateValue{secondsSince1970};
    return v;
}

Value::Type Value::type() const {
    // Relies on the enumerators standing in the same order as the variant's alternatives; a type
    // added to one must go in the same place in the other.
    return static_cast<Type>(storage_.index());
}

std::optional<std::string> Value::asString() const {
    if (auto* s = stringPtr()) return *s;
    return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const {
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return *i;
    if (auto* d = std::get_if<double>(&storage_)) return clampToInt64(*d);
    if (auto* b = std::get_if<bool>(&storage_)) return *b ? 1 : 0;
    return std::nullopt;
}

std::optional<double> Value::asReal() const {
    if (auto* d = std::get_if<double>(&storage_)) return *d;
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&storage_)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<bool> Value::asBool() const {
    if (auto* b = std::get_if<bool>(&storage_)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return *i != 0;
    // Any nonzero real is true, so 0.5 reads as true here but as 0 through asInteger(). NaN is
    // true as well.
    if (auto* d = std::get_if<double>(&storage_)) return *d != 0;
    return std::nullopt;
}

std::optional<double> Value::asDate() const {
    if (auto* d = std::get_if<DateValue>(&storage_)) return d->seconds;
    return std::nullopt;
}

std::optional<Bytes> Value::asData() const {
    if (auto* b = dataPtr()) return *b;
    return std::nullopt;
}

std::optional<Value::Array> Value::asArray() const {
    if (auto* a = arrayPtr()) return *a;
    return std::nullopt;
}

std::optional<Value::Dictionary> Value::asDictionary() const {
    if (auto* d = dictionaryPtr()) return *d;
    return std::nullopt;
}

std::string Value::stringValue(std::string fallback) const {
    if (auto* s = stringPtr()) return *s;
    return fallback;
}

std::int64_t Value::integerValue(std::int64_t fallback) const {
    return asInteger().value_or(fallback);
}

double Value::realValue(double fallback) const {
    return asReal().value_or(fallback);
}

bool Value::boolValue(bool fallback) const {
    return asBool().value_or(fallback);
}

const Value& Value::operator[](std::string_view key) const {
    const Value* found = find(key);
    return found ? *found : nullValue();
}

Value& Value::operator[](std::string_view key) {
    // Makes nested writes work from nothing: on a null v, v["a"]["b"] = 1 first creates the outer
    // dictionary, then turns the new null entry "a" into the inner one.
    if (isNull()) storage_ = Dictionary{};
    if (auto* d = dictionaryPtr()) {
        auto it = d->find(key);
        if (it == d->end()) it = d->emplace(std::string(key), Value()).first;
        return it->second;
    }
    return scratchValue();
}

const Value* Value::find(std::string_view key) const {
    if (auto* d = dictionaryPtr()) {
        auto it = d->find(key);
        if (it != d->end()) return &it->second;
    }
    return nullptr;
}

void Value::set(std::string key, Value value) {
    if (isNull()) storage_ = Dictionary{};
    // An existing entry is overwritten; on a value that is neither null nor a dictionary the call
    // does nothing.
    if (auto* d = dictionaryPtr()) (*d)[std::move(key)] = std::move(value);
}

bool Value::erase(std::string_view key) {
    if (auto* d = dictionaryPtr()) {
        auto it = d->find(key);
        if (it == d->end()) return false;
        d->erase(it);
        return true;
    }
    return false;
}

const Value& Value::operator[](std::size_t index) const {
    if (auto* a = arrayPtr(); a && index < a->size()) return (*a)[index];
    return nullValue();
}

Value& Value::operator[](std::size_t index) {
    // Unlike access by key, this never grows the array or turns a null into one; append() does
    // that.
    if (auto* a = arrayPtr(); a && index < a->size()) return (*a)[index];
    return scratchValue();
}

void Value::append(Value value) {
    if (isNull()) storage_ = Array{};
    if (auto* a = arrayPtr()) a->push_back(std::move(value));
}

std::size_t Value::size() const {
    if (auto* a = arrayPtr()) return a->size();
    if (auto* d = dictionaryPtr()) return d->size();
    // Texts and data count as 0 too, so empty() is true even for a nonempty string.
    return 0;
}

std::string Value::description() const {
    switch (type()) {
    case Type::Null:
        return "(null)";
    case Type::String:
        return *stringPtr();
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(storage_));
    case Type::Real:
        return realText(std::get<double>(storage_));
    case Type::Bool:
        return std::get<bool>(storage_) ? "1" : "0";
    case Type::Date:
        return "<date " + realText(std::get<DateValue>(storage_).seconds) + ">";
    case Type::Data:
        return "<" + toHex(*dataPtr()) + ">";
    case Type::Array: {
        std::string out = "(";
        bool first = true;
        // Nested texts are not quoted: an array of 1 and "a" gives "(1, a)".
        for (const auto& item : *arrayPtr()) {
            out += first ? "" : ", ";
            first = false;
            out += item.description();
        }
        return out + ")";
    }
    case Type::Dictionary: {
        std::string out = "{";
        // The map's key order makes the result repeatable; a single entry k holding true gives "{k
        // = 1; }".
        for (const auto& [key, item] : *dictionaryPtr())
            out += key + " = " + item.description() + "; ";
        return out + "}";
    }
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    // The variants compare their types first, so integer 1 and real 1.0 differ; a real NaN is
    // unequal even to itself.
    return a.storage_ == b.storage_;
}

const char* typeName(Value::Type type) {
    switch (type) {
    case Value::Type::Null:
        return "null";
    case Value::Type::String:
        return "string";
    case Value::Type::Integer:
        return "integer";
    case Value::Type::Real:
        return "real";
    case Value::Type::Bool:
        return "bool";
    case Value::Type::Date:
        return "date";
    case Value::Type::Data:
        return "data";
    case Value::Type::Array:
        return "array";
    case Value::Type::Dictionary:
        return "dictionary";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    // The type name tells apart values that render alike, such as "integer 1" and "bool 1".
    return out << typeName(value.type()) << ' ' << value.description();
}

FormatArg toFormatArg(const Value& value) {
    FormatArg arg;
    switch (value.type()) {
    case Value::Type::Null:
        return arg;
    case Value::Type::Integer:
        arg.kind = FormatArg::Kind::Signed;
        arg.i = *value.asInteger();
        return arg;
    case Value::Type::Real:
        arg.kind = FormatArg::Kind::Real;
        arg.d = *value.asReal();
        return arg;
    case Value::Type::Bool:
        arg.kind = FormatArg::Kind::Bool;
        arg.i = *value.asBool() ? 1 : 0;
        return arg;
    default:
        arg.kind = FormatArg::Kind::Text;
        // The argument keeps its own copy of the text, since description() returns a temporary.
        arg.owned = value.description();
        return arg;
    }
}

} // namespace foundation
