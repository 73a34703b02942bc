/*
 * Turns UTF-8 text into other encodings and back, and offers lenient number readers and small
 * byte-wise string helpers. Code that needs characters rather than bytes walks the text through
 * decodeUtf8, which steps an index and reports ill-formed input, and writes UTF-8 back through
 * appendUtf8. UTF-16 input from bytes or from units goes through one shared routine, fromUnits,
 * which pairs surrogates. GB 18030 goes through iconv, and the integer readers share one clamping
 * parser. The functions keep no state between calls, and case handling touches ASCII letters only.
 */
#include "foundation/Text.h"

#include <iconv.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace foundation::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; advances i. Ill-formed input
// (overlong, surrogate, beyond U+10FFFF, truncated) gives U+FFFD and skips
// one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& i, bool& valid) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    valid = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. Anything below it was encoded too long
    // and is rejected after decoding.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        valid = false;
        return kReplacement;
    }
    // A sequence needs extra + 1 bytes from i on. This test keeps the loop below from reading past
    // the end.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {
        ++i;
        valid = false;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            valid = false;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E4 B8 AD starts at 4, becomes 0x138 and ends as
        // 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        valid = false;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Does no checking of its own: cp must be at most 0x10FFFF and not a surrogate. decodeUtf8 and
// fromUnits pass only such values, putting kReplacement in place of the rest.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// unitAt(k) is called only with k below count, which lets one routine serve both a byte buffer and
// a string view.
template <class Unit>
std::string fromUnits(std::size_t count, Unit unitAt) {
    std::string out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t u = unitAt(k);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 < count) {
                const char16_t low = unitAt(k + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half carries ten bits above the 0x10000 offset: D83D DE00 gives 0x10000
                    // + 0xF400 + 0x200 = 0x1F600. The extra ++k consumes the low half.
                    appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                    ++k;
                    continue;
                }
            }
            // The unit after an unpaired high surrogate is not consumed, so it is still converted
            // on its own in the next round.
            appendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Converts the whole input or gives nothing; a partial result is never returned. Note the order of
// the encodings, target first, as iconv_open takes them.
std::optional<std::string> convertWithIconv(const char* to, const char* from, const char* data,
                                            std::size_t size) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(size * 4 + 16);
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    // iconv moves in, inLeft, outPtr and outLeft itself, so after a full buffer the next call
    // carries on where the last one ended.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                // resize may move the buffer, so the write position is kept as an offset and
                // outPtr is rebuilt from it afterwards.
                const std::size_t used = static_cast<std::size_t>(outPtr - out.data());
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            ok = false; // EILSEQ or EINVAL (truncated)
            break;
        }
    }
    if (ok) {
        // Flush any shift state.
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    // Cuts the buffer down to the bytes really written, including what the flush added.
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

// Reads [blanks][sign]digits into a clamped 64-bit value.
long long readInteger(std::string_view text, long long low, long long high) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the lowest value fits.
    long long value = 0;
    bool clamped = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (!clamped) {
            // Tests before multiplying, since signed overflow is undefined. The division rounds
            // toward zero: for digit 8 the limit is -922337203685477580, for digit 9 it is
            // -922337203685477579, so a value of -922337203685477580 may still take an 8 but not a
            // 9.
            if (value < (LLONG_MIN + digit) / 10) {
                clamped = true;
            } else {
                value = value * 10 - digit;
            }
        }
    }
    if (clamped) return negative ? low : high;
    if (!negative) {
        // The positive counterpart of LLONG_MIN does not fit in a long long, so it is clamped
        // instead of negated.
        if (value == LLONG_MIN) return high;
        value = -value;
    }
    // Narrows to the caller's range: for intValue, "2147483648" is read in full and then becomes
    // 2147483647.
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

} // namespace

Bytes toUtf16le(std::string_view text) {
    Bytes out;
    // Two bytes of output per input byte is the upper bound: ASCII reaches it, and a four-byte
    // character gives just four bytes.
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size()) {
        char32_t cp = decodeUtf8(text, i, valid);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            appendLe16(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            appendLe16(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            appendLe16(out, static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

std::string fromUtf16le(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) return {};
    return fromUnits(size / 2,
                     [data](std::size_t k) { return static_cast<char16_t>(readLe16(data + 2 * k)); });
}

std::string fromUtf16le(const Bytes& bytes) {
    return fromUtf16le(bytes.data(), bytes.size());
}

std::optional<Bytes> toGb18030(std::string_view text) {
    // Checked up front so that the answer for ill-formed text rests on the same rules as the rest
    // of these functions, not on iconv's decoder.
    if (!isValidUtf8(text)) return std::nullopt;
    auto converted = convertWithIconv("GB18030", "UTF-8", text.data(), text.size());
    if (!converted) return std::nullopt;
    return Bytes(converted->begin(), converted->end());
}

std::optional<std::string> fromGb18030(const std::uint8_t* data, std::size_t size) {
    // Must come before the null test: an empty container may have a null data(), and empty input
    // is a valid empty text.
    if (size == 0) return std::string();
    if (data == nullptr) return std::nullopt;
    return convertWithIconv("UTF-8", "GB18030", reinterpret_cast<const char*>(data), size);
}

std::optional<std::string> fromGb18030(const Bytes& bytes) {
    return fromGb18030(bytes.data(), bytes.size());
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size()) {
        // ASCII, eight bytes at a time.
        std::uint64_t word = 0;
        // A byte with its top bit set ends the fast path. The decoder then takes one character,
        // perhaps an ASCII one standing before that byte, and the word test is tried again.
        while (text.size() - i >= sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if (word & 0x8080808080808080ull) break;
            i += sizeof word;
        }
        // The fast path may have used up the text, and decodeUtf8 must not be called at its end.
        if (i == text.size()) break;
        decodeUtf8(text, i, valid);
        if (!valid) return false;
    }
    return true;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size())
        appendUtf8(out, decodeUtf8(text, i, valid));
    return out;
}

// Counts the units toUtf16 would produce, without building them; each ill-formed byte skipped
// counts as one.
std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size())
        length += decodeUtf8(text, i, valid) >= 0x10000 ? 2 : 1;
    return length;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size()) {
        char32_t cp = decodeUtf8(text, i, valid);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view units) {
    return fromUnits(units.size(), [units](std::size_t k) { return units[k]; });
}

std::string substringUtf16(std::string_view text, std::size_t from, std::size_t length) {
    const std::u16string units = toUtf16(text);
    if (from >= units.size()) return {};
    if (from > 0 && units[from] >= 0xDC00 && units[from] <= 0xDFFF && units[from - 1] >= 0xD800 &&
        units[from - 1] <= 0xDBFF) {
        --from; // do not start inside a pair
        // The start moved back by one, so the length grows by one to keep the same end. With units
        // a, D83D, DE00, b, from 2 and length 1 become 1 and 2, which returns the whole pair.
        if (length != std::string::npos) ++length;
    }
    // Comparing with the units left avoids an overflow in from + length.
    std::size_t end =
        length == std::string::npos || length > units.size() - from ? units.size() : from + length;
    // An end that falls between the halves moves past the low one, so a pair is never cut. toUtf16
    // emits high surrogates only in pairs, so the next unit is always the low half.
    if (end < units.size() && end > from && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) ++end;
    return fromUtf16(std::u16string_view(units).substr(from, end - from));
}

int intValue(std::string_view text) {
    return static_cast<int>(readInteger(text, INT_MIN, INT_MAX));
}

long long longLongValue(std::string_view text) {
    return readInteger(text, LLONG_MIN, LLONG_MAX);
}

double doubleValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // Copy the longest prefix shaped like a decimal number, then let strtod
    // read it (strtod alone would also take hex, "inf" and "nan").
    std::string number;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) number.push_back(text[j++]);
    bool digits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        number.push_back(text[j++]);
        digits = true;
    }
    if (j < text.size() && text[j] == '.') {
        number.push_back(text[j++]);
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            number.push_back(text[j++]);
            digits = true;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." are numbers, while "." and "-"
    // give 0.
    if (!digits) return 0;
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        std::size_t k = j + 1;
        std::string exponent = "e";
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent.push_back(text[k++]);
        bool expDigits = false;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            exponent.push_back(text[k++]);
            expDigits = true;
        }
        // An exponent without digits is dropped together with its "e", so "1e+" reads as 1.
        if (expDigits) number += exponent;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // Values too large for a double, such as "1e999", come back as HUGE_VAL with their sign.
    return std::isfinite(value) ? value : (value > 0 ? HUGE_VAL : -HUGE_VAL);
}

float floatValue(std::string_view text) {
    return static_cast<float>(doubleValue(text));
}

// Only the first character after the blanks decides the letter case, so any word starting with y
// or t is true. Otherwise the integer reader decides: "0.5" stops at the point, reads 0 and is
// false.
bool boolValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size()) {
        const char c = lowerAscii(text[i]);
        if (c == 'y' || c == 't') return true;
    }
    return longLongValue(text) != 0;
}

std::string trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string trim(std::string_view text, std::string_view characters) {
    // If no character lies outside the set, the result is empty. Otherwise the search from the end
    // is sure to find one too.
    const std::size_t b = text.find_first_not_of(characters);
    if (b == std::string_view::npos) return {};
    const std::size_t e = text.find_last_not_of(characters);
    return std::string(text.substr(b, e - b + 1));
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        // The search resumes behind the separator, so matches never overlap: "aaa" split at "aa"
        // gives "" and "a".
        start = at + separator.size();
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) out.append(separator);
        out += parts[k];
    }
    return out;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches everywhere without moving start on, so the loop below would never
    // end.
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        // Continues behind the match in the source text; inserted text is not searched again, so
        // replacing "a" by "aa" ends.
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    // substr shortens the range when the text is too short, and the comparison then fails on
    // length.
    return text.substr(0, prefix.size()) == prefix;
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
    // The size test must come first: the subtraction would otherwise wrap around and substr would
    // throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool hasPrefixCaseInsensitive(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsCaseInsensitive(text.substr(0, prefix.size()), prefix);
}

// Bytes outside A to Z are compared as they are, so accented letters in different case count as
// different.
bool equalsCaseInsensitive(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lowerAscii(a[k]) != lowerAscii(b[k])) return false;
    return true;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string percentEscape(std::string_view text, std::string_view kept) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Bytes from 0x80 up are escaped even if kept contains them, so a multi-byte character is
        // escaped whole: E4 B8 AD becomes %E4%B8%AD.
        if (alnum || (c < 0x80 && kept.find(ch) != std::string_view::npos)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> percentUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two characters must follow the percent sign: "%41" passes, "%4" gives nothing.
        if (i + 2 >= text.size()) return std::nullopt;
        auto bytes = fromHex(text.substr(i + 1, 2));
        if (!bytes) return std::nullopt;
        out.push_back(static_cast<char>((*bytes)[0]));
        i += 2;
    }
    return out;
}

} // namespace foundation::text
