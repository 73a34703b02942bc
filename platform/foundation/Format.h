#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace foundation {

// One argument of format(), taken by type so that a mismatch never reads
// garbage. Texts are borrowed for the duration of the call.
struct FormatArg {
    enum class Kind { Null, Text, Signed, Unsigned, Real, Char, Bool, Pointer };
    Kind kind = Kind::Null;
    std::string_view text;
    std::string owned; // a text made for this argument (e.g. a description)
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    const void* p = nullptr;
};

inline FormatArg toFormatArg(std::nullptr_t) {
    return {};
}
inline FormatArg toFormatArg(const std::string& text) {
    FormatArg a;
    a.kind = FormatArg::Kind::Text;
    a.text = text;
    return a;
}
inline FormatArg toFormatArg(std::string_view text) {
    FormatArg a;
    a.kind = FormatArg::Kind::Text;
    a.text = text;
    return a;
}
inline FormatArg toFormatArg(const char* text) {
    if (text == nullptr) return {};
    return toFormatArg(std::string_view(text));
}
inline FormatArg toFormatArg(char* text) {
    return toFormatArg(static_cast<const char*>(text));
}
inline FormatArg toFormatArg(const std::optional<std::string>& text) {
    if (!text) return {};
    return toFormatArg(*text);
}
inline FormatArg toFormatArg(bool flag) {
    FormatArg a;
    a.kind = FormatArg::Kind::Bool;
    a.i = flag ? 1 : 0;
    return a;
}
inline FormatArg toFormatArg(char c) {
    FormatArg a;
    a.kind = FormatArg::Kind::Char;
    a.i = static_cast<unsigned char>(c);
    return a;
}
template <
    class T,
    std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
FormatArg toFormatArg(T number) {
    FormatArg a;
    if constexpr (std::is_signed_v<T>) {
        a.kind = FormatArg::Kind::Signed;
        a.i = number;
    } else {
        a.kind = FormatArg::Kind::Unsigned;
        a.u = number;
    }
    return a;
}
template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
FormatArg toFormatArg(T value) {
    return toFormatArg(static_cast<std::underlying_type_t<T>>(value));
}
inline FormatArg toFormatArg(double number) {
    FormatArg a;
    a.kind = FormatArg::Kind::Real;
    a.d = number;
    return a;
}
inline FormatArg toFormatArg(float number) {
    return toFormatArg(static_cast<double>(number));
}
inline FormatArg toFormatArg(long double number) {
    return toFormatArg(static_cast<double>(number));
}
// Any other pointer: an address ("%p", or "%x" as the address's low bits).
inline FormatArg toFormatArg(const void* pointer) {
    FormatArg a;
    a.kind = FormatArg::Kind::Pointer;
    a.p = pointer;
    a.u = reinterpret_cast<std::uintptr_t>(pointer);
    return a;
}

// Formats with the conversions of Objective-C format strings:
//   %@ (a text, a number as a number, nothing as "(null)"), %d %i %u %x %X %o
//   with h/hh/l/ll/q/z/t/j length modifiers, %f %e %g with width and precision
//   ("%.2f", "%0.3f", "%02d"), %c, %s, %p, %%.
// A missing argument prints as "(null)" for %@ and %s and as 0 otherwise;
// an argument of another kind is converted (a number for %@, a text for %d
// prints as it stands); surplus arguments are ignored; an unknown conversion
// is copied as it stands. Nothing here crashes on a mismatch.
std::string formatArgs(std::string_view fmt, const FormatArg* args, std::size_t count);

template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatArgs(fmt, nullptr, 0);
    } else {
        const FormatArg list[] = {toFormatArg(args)...};
        return formatArgs(fmt, list, sizeof...(Args));
    }
}

} // namespace foundation
