#pragma once

#include "foundation/Bytes.h"

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace foundation {

struct FormatArg;

// A property-list value: null, string, integer, real, bool, date, data, array
// or dictionary. Values are plain data: copies are deep, comparison is by
// content.
//
//   Value v = Value::dictionary({{"name", "平安银行"}, {"market", 1}});
//   v["codes"] = Value::array({"000001", "399001"});
//   std::int64_t market = v["market"].integerValue();
class Value {
public:
    enum class Type { Null, String, Integer, Real, Bool, Date, Data, Array, Dictionary };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(const char* text);
    Value(std::string text) : storage_(std::move(text)) {}
    Value(std::string_view text) : storage_(std::string(text)) {}
    Value(bool flag) : storage_(flag) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T number) : storage_(static_cast<std::int64_t>(number)) {}
    Value(double number) : storage_(number) {}
    Value(float number) : storage_(static_cast<double>(number)) {}
    Value(Bytes bytes) : storage_(std::move(bytes)) {}
    Value(Array items) : storage_(std::move(items)) {}
    Value(Dictionary entries) : storage_(std::move(entries)) {}

    static Value string(std::string text) { return Value(std::move(text)); }
    static Value integer(std::int64_t number) { return Value(number); }
    static Value real(double number) { return Value(number); }
    static Value boolean(bool flag) { return Value(flag); }
    // A date as seconds since 1970-01-01 GMT.
    static Value date(double secondsSince1970);
    static Value data(Bytes bytes) { return Value(std::move(bytes)); }
    static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }
    static Value array(Array items) { return Value(std::move(items)); }
    static Value dictionary(std::initializer_list<std::pair<const std::string, Value>> entries = {}) {
        return Value(Dictionary(entries));
    }
    static Value dictionary(Dictionary entries) { return Value(std::move(entries)); }

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return isInteger() || isReal() || isBool(); }
    bool isDate() const { return type() == Type::Date; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed reads: nothing when the value is of another type. Numbers (integer,
    // real, bool) convert among themselves; texts are never parsed here.
    std::optional<std::string> asString() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const;
    std::optional<bool> asBool() const;
    std::optional<double> asDate() const; // seconds since 1970
    std::optional<Bytes> asData() const;
    std::optional<Array> asArray() const;
    std::optional<Dictionary> asDictionary() const;

    // Reads with a default.
    std::string stringValue(std::string fallback = {}) const;
    std::int64_t integerValue(std::int64_t fallback = 0) const;
    double realValue(double fallback = 0) const;
    bool boolValue(bool fallback = false) const;

    // Access without copying: null when of another type.
    const std::string* stringPtr() const { return std::get_if<std::string>(&storage_); }
    const Bytes* dataPtr() const { return std::get_if<Bytes>(&storage_); }
    const Array* arrayPtr() const { return std::get_if<Array>(&storage_); }
    Array* arrayPtr() { return std::get_if<Array>(&storage_); }
    const Dictionary* dictionaryPtr() const { return std::get_if<Dictionary>(&storage_); }
    Dictionary* dictionaryPtr() { return std::get_if<Dictionary>(&storage_); }

    // Dictionary access. The const form gives a null value for a missing key
    // or a value that is no dictionary; the other form turns a null value into
    // an empty dictionary and adds the key (on any other type it gives a
    // scratch null value and changes nothing).
    const Value& operator[](std::string_view key) const;
    Value& operator[](std::string_view key);
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    void set(std::string key, Value value);
    bool erase(std::string_view key);

    // Array access. Out of range (or no array) gives a null value (the
    // other form: a scratch null value whose changes go nowhere).
    const Value& operator[](std::size_t index) const;
    Value& operator[](std::size_t index);
    const Value& at(std::size_t index) const { return (*this)[index]; }
    // Appends; a null value becomes an array first.
    void append(Value value);

    // Items of an array or entries of a dictionary; 0 otherwise.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // A readable rendering in the style of the platform's description
    // ("(null)" for null, plain text for strings, numbers as numbers).
    std::string description() const;

    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
    struct DateValue {
        double seconds = 0;
        bool operator==(const DateValue& other) const { return seconds == other.seconds; }
    };
    std::variant<std::monostate, std::string, std::int64_t, double, bool, DateValue, Bytes, Array, Dictionary>
        storage_;
};

const char* typeName(Value::Type type);

// Prints the description (test messages).
std::ostream& operator<<(std::ostream& out, const Value& value);

// Lets a Value be an argument of format(): "%@" prints its description.
FormatArg toFormatArg(const Value& value);

} // namespace foundation
