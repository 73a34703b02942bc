/*
 * Expands printf-style text from arguments that carry their own type. formatArgs walks the format
 * string, copies plain text, parses a percent directive into a Directive and hands it to convert
 * with the next argument in order. Numbers are brought to the type the conversion needs by
 * asSigned or asReal, then printed by cFormat, which rebuilds a small C directive for snprintf.
 * Texts go round snprintf and are cut and filled by convert and pad. All state is local to one
 * call.
 */
#include "foundation/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace foundation {

namespace {

// For width and precision -1 means not given, which differs from 0: "%.0f" rounds to a whole
// number, while "%f" keeps C's default of six decimals.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    int length = 0; // 0 none, 1 h/hh, 2 l, 3 ll/q/j/z/t
    char conversion = 0;
};

// An owned text wins over the borrowed view, so the view counts only while owned is empty.
std::string textOf(const FormatArg& a) {
    return a.owned.empty() ? std::string(a.text) : a.owned;
}

// The argument as a number, whatever it was given as.
bool asSigned(const FormatArg& a, std::int64_t& out) {
    // Callers here ignore the result and use out as it stands, so the kinds without a number must
    // still set it to 0.
    switch (a.kind) {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Char:
    case FormatArg::Kind::Bool:
        out = a.i;
        return true;
    case FormatArg::Kind::Unsigned:
    case FormatArg::Kind::Pointer:
        out = static_cast<std::int64_t>(a.u);
        return true;
    case FormatArg::Kind::Real:
        // Converting a NaN or an out-of-range double to an integer is undefined in C++, so those
        // are settled first. The bound 9.2e18 lies just under the largest 64-bit value, about
        // 9.223e18, and whatever is beyond it becomes the limit itself.
        if (std::isnan(a.d))
            out = 0;
        else if (a.d >= 9.2e18)
            out = INT64_MAX;
        else if (a.d <= -9.2e18)
            out = INT64_MIN;
        else
            out = static_cast<std::int64_t>(a.d);
        return true;
    default:
        out = 0;
        return false;
    }
}

double asReal(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Real:
        return a.d;
    case FormatArg::Kind::Unsigned:
    case FormatArg::Kind::Pointer:
        return static_cast<double>(a.u);
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Char:
    case FormatArg::Kind::Bool:
        return static_cast<double>(a.i);
    default:
        return 0;
    }
}

std::string shortestReal(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, result.ptr);
}

// The argument as %@ shows it.
std::string objectText(const FormatArg* a) {
    if (a == nullptr) return "(null)";
    switch (a->kind) {
    case FormatArg::Kind::Null:
        return "(null)";
    case FormatArg::Kind::Text:
        return textOf(*a);
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Bool:
        return std::to_string(a->i);
    case FormatArg::Kind::Char:
        return std::string(1, static_cast<char>(a->i));
    case FormatArg::Kind::Unsigned:
        return std::to_string(a->u);
    case FormatArg::Kind::Real:
        return shortestReal(a->d);
    case FormatArg::Kind::Pointer: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%p", a->p);
        return buffer;
    }
    }
    return "(null)";
}

// Width counts bytes, not characters, and is a minimum: longer text passes unchanged. Only the "-"
// flag matters here, and the fill is spaces even with "0". With width 5, "ab" gets three spaces in
// front, or behind with "-".
std::string pad(std::string text, const Directive& dir) {
    if (dir.width < 0 || static_cast<int>(text.size()) >= dir.width) return text;
    const std::size_t fill = static_cast<std::size_t>(dir.width) - text.size();
    if (dir.flags.find('-') != std::string::npos) return text + std::string(fill, ' ');
    return std::string(fill, ' ') + text;
}

// The type of value must match lengthModifier and conversion, since snprintf trusts the directive:
// "ll" goes with long long and "" with double. Flags "0", width 5, "ll" and 'd' build "%05lld",
// which prints 42 as "00042".
std::string cFormat(const Directive& dir, const char* lengthModifier, char conversion, auto value) {
    std::string f = "%" + dir.flags;
    if (dir.width >= 0) f += std::to_string(dir.width);
    if (dir.precision >= 0) f += "." + std::to_string(dir.precision);
    f += lengthModifier;
    f += conversion;
    // The first call only measures. The buffer then gets one byte more for the NUL that snprintf
    // writes, and the resize drops it again.
    const int needed = std::snprintf(nullptr, 0, f.c_str(), value);
    if (needed <= 0) return {};
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), f.c_str(), value);
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

// Appends one rendered directive to out. A null a means the arguments ran out, so each case has to
// cope with it.
void convert(std::string& out, const Directive& dir, const FormatArg* a) {
    const char c = dir.conversion;
    switch (c) {
    case '@': {
        std::string text = objectText(a);
        // Precision is a maximum in bytes and is applied before the width: "%5.3@" with "hello"
        // gives "hel" with two spaces in front.
        if (dir.precision >= 0 && static_cast<int>(text.size()) > dir.precision)
            text.resize(static_cast<std::size_t>(dir.precision));
        out += pad(std::move(text), dir);
        return;
    }
    case 's': {
        std::string text = a && a->kind == FormatArg::Kind::Text ? textOf(*a) : objectText(a);
        if (dir.precision >= 0 && static_cast<int>(text.size()) > dir.precision)
            text.resize(static_cast<std::size_t>(dir.precision));
        out += pad(std::move(text), dir);
        return;
    }
    case 'd':
    case 'i': {
        // A text under a number conversion is printed as it stands; width still applies, precision
        // does not.
        if (a && a->kind == FormatArg::Kind::Text) {
            out += pad(textOf(*a), dir);
            return;
        }
        std::int64_t v = 0;
        if (a) asSigned(*a, v);
        // An unsigned value keeps its own type under %d, so one above the signed 64-bit maximum
        // does not turn negative.
        if (a && a->kind == FormatArg::Kind::Unsigned) {
            out += cFormat(dir, "ll", 'u', static_cast<unsigned long long>(a->u));
            return;
        }
        out += cFormat(dir, "ll", 'd', static_cast<long long>(v));
        return;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        if (a && a->kind == FormatArg::Kind::Text) {
            out += pad(textOf(*a), dir);
            return;
        }
        std::uint64_t v = 0;
        if (a) {
            if (a->kind == FormatArg::Kind::Unsigned || a->kind == FormatArg::Kind::Pointer) {
                v = a->u;
            } else {
                // For example, -1 under %x becomes 0xFFFFFFFF and prints "ffffffff", while under
                // %lx (length 2) it keeps 64 bits and prints sixteen f's.
                std::int64_t s = 0;
                asSigned(*a, s);
                // A negative int shown without a long modifier is the int's
                // 32 bits, as the platform prints it.
                if (s < 0 && dir.length < 2 && s >= INT32_MIN)
                    v = static_cast<std::uint32_t>(s);
                else
                    v = static_cast<std::uint64_t>(s);
            }
        }
        out += cFormat(dir, "ll", c, static_cast<unsigned long long>(v));
        return;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
        if (a && a->kind == FormatArg::Kind::Text) {
            out += pad(textOf(*a), dir);
            return;
        }
        // The value is a double here whatever was passed, so a modifier as in "%Lf" must not reach
        // snprintf, which would then read a long double.
        out += cFormat(dir, "", c, a ? asReal(*a) : 0.0);
        return;
    }
    case 'c':
    case 'C': {
        std::string text;
        if (a && a->kind == FormatArg::Kind::Text) {
            text = textOf(*a).substr(0, 1);
        } else {
            std::int64_t v = 0;
            if (a) asSigned(*a, v);
            // Only the low 32 bits count, taken as a code point and written as UTF-8. Zero leaves
            // the text empty, though a width still pads it.
            const auto code = static_cast<std::uint32_t>(v);
            if (code == 0) {
                // NUL prints nothing.
            } else if (code < 0x80) {
                text.push_back(static_cast<char>(code));
            } else if (code < 0x800) {
                // Two bytes: the upper bits go into the lead byte, the lower six into the next.
                // 0xE9 gives 0xC3 0xA9.
                text.push_back(static_cast<char>(0xC0 | (code >> 6)));
                text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            } else if (code < 0x10000 && (code < 0xD800 || code > 0xDFFF)) {
                // Three bytes, with four, six and six bits: 0x20AC gives 0xE2 0x82 0xAC.
                text.push_back(static_cast<char>(0xE0 | (code >> 12)));
                text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            } else {
                // Surrogates and values from 0x10000 up get this fixed replacement, as does -1,
                // which has become 0xFFFFFFFF.
                text = "\xEF\xBF\xBD";
            }
        }
        out += pad(std::move(text), dir);
        return;
    }
    case 'p': {
        // An argument of another kind prints as a null pointer; numbers are not reinterpreted as
        // addresses.
        const void* p = a && a->kind == FormatArg::Kind::Pointer ? a->p : nullptr;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%p", p);
        out += pad(buffer, dir);
        return;
    }
    default:
        break;
    }
}

} // namespace

std::string formatArgs(std::string_view fmt, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(fmt.size() + 16);
    std::size_t next = 0;
    // Hands out arguments strictly in order and gives null once they run out, so args is not read
    // past count. A "*" uses up an argument before the value does: "%*d" with 5 and 42 prints 42
    // in a width of 5.
    auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : (++next, nullptr); };
    std::size_t i = 0;
    while (i < fmt.size()) {
        const char ch = fmt[i];
        if (ch != '%') {
            out.push_back(ch);
            ++i;
            continue;
        }
        // The position of the '%' is kept so that an unfinished or unknown directive can be copied
        // whole.
        const std::size_t start = i++;
        if (i < fmt.size() && fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        Directive dir;
        while (i < fmt.size() && std::string_view("-+ #0'").find(fmt[i]) != std::string_view::npos) {
            // The apostrophe is accepted but dropped, so it never reaches snprintf.
            if (fmt[i] != '\'') dir.flags.push_back(fmt[i]);
            ++i;
        }
        // Reads digits or a "*" and leaves -1 when there is neither. Both ways end at 4096 at
        // most; the cap inside the digit loop also keeps v from overflowing on a long run of
        // digits. A negative "*" argument counts as 0.
        auto readNumber = [&](int& target) {
            if (i < fmt.size() && fmt[i] == '*') {
                ++i;
                std::int64_t v = 0;
                if (const FormatArg* a = take()) asSigned(*a, v);
                target = static_cast<int>(v < 0 ? 0 : (v > 4096 ? 4096 : v));
                return;
            }
            int v = -1;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
                v = (v < 0 ? 0 : v) * 10 + (fmt[i] - '0');
                if (v > 4096) v = 4096; // widths beyond reason are capped
                ++i;
            }
            target = v;
        };
        readNumber(dir.width);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            readNumber(dir.precision);
            // A dot without digits means precision 0, as in C.
            if (dir.precision < 0) dir.precision = 0;
        }
        // Modifiers add up letter by letter: "l" gives 2 and a second "l" gives 3, while "hh"
        // stays at 1.
        while (i < fmt.size() && std::string_view("hlqLzjt").find(fmt[i]) != std::string_view::npos) {
            const char m = fmt[i];
            if (m == 'h')
                dir.length = 1;
            else if (m == 'l')
                dir.length = dir.length == 2 ? 3 : 2;
            else
                dir.length = 3;
            ++i;
        }
        if (i >= fmt.size()) {
            out.append(fmt.substr(start)); // a lone '%' at the end stays as it is
            break;
        }
        dir.conversion = fmt[i++];
        // An unknown conversion takes no value argument, so the next directive still gets the one
        // it would have had.
        if (std::string_view("@sdiuxXofFeEgGaAcCp").find(dir.conversion) == std::string_view::npos) {
            out.append(fmt.substr(start, i - start)); // unknown: copied as it stands
            continue;
        }
        convert(out, dir, take());
    }
    return out;
}

} // namespace foundation
