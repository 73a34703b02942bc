#pragma once

#include "foundation/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 std::string throughout. These helpers give them the
// behaviour the application expects of its platform strings: lengths and
// indices in UTF-16 units, the lenient number readers, conversions to the
// encodings the server speaks.
namespace foundation::text {

// UTF-8 to UTF-16LE bytes (no byte-order mark). Invalid UTF-8 sequences
// become U+FFFD.
Bytes toUtf16le(std::string_view text);
// UTF-16LE bytes to UTF-8. An odd trailing byte is dropped; unpaired
// surrogates become U+FFFD. Stops at nothing: NUL units are kept.
std::string fromUtf16le(const std::uint8_t* data, std::size_t size);
std::string fromUtf16le(const Bytes& bytes);

// GB 18030 (a superset of GBK and GB 2312) through iconv. toGb18030 gives
// nothing when the text is not valid UTF-8; fromGb18030 gives nothing when
// the bytes are not valid GB 18030.
std::optional<Bytes> toGb18030(std::string_view text);
std::optional<std::string> fromGb18030(const std::uint8_t* data, std::size_t size);
std::optional<std::string> fromGb18030(const Bytes& bytes);

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);
// Replaces every ill-formed sequence with U+FFFD.
std::string sanitizeUtf8(std::string_view text);

// Length in UTF-16 units (a character outside the basic plane counts 2).
std::size_t utf16Length(std::string_view text);
// The part from UTF-16 index `from`, `length` units long, clamped to the
// text. An index inside a surrogate pair moves to the pair's start.
std::string substringUtf16(std::string_view text, std::size_t from, std::size_t length = std::string::npos);
// UTF-16 code units of the text, and back.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view units);

// The platform's lenient number readers: leading blanks, an optional sign,
// digits; the first other character ends the number; no digits give 0.
// intValue clamps to the int range, longLongValue to the 64-bit range.
int intValue(std::string_view text);
long long longLongValue(std::string_view text);
// Also reads a fraction and an exponent ("1.5e3"); no number gives 0.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
// "YES"/"Y"/"T"/"true" (any case) or a non-zero leading number.
bool boolValue(std::string_view text);

// Blanks are space, tab, CR, LF, vertical tab and form feed.
std::string trim(std::string_view text);
std::string trim(std::string_view text, std::string_view characters);
// Splits at every occurrence of the separator; empty parts are kept
// ("a,,b" gives three parts; "" gives one empty part). An empty separator
// gives the whole text as one part.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string toUpperAscii(std::string_view text);
std::string toLowerAscii(std::string_view text);
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool hasPrefixCaseInsensitive(std::string_view text, std::string_view prefix);
bool equalsCaseInsensitive(std::string_view a, std::string_view b);
bool contains(std::string_view text, std::string_view part);

// The characters that may stand in a URL as they are: escaping a whole
// request text with these kept leaves its "&", "=", "?" and "/" alone and
// escapes blanks, "%", quotes, brackets and every non-ASCII byte.
inline constexpr std::string_view kUrlKeptCharacters = "!#$&'()*+,-./:;=?@_~";

// Percent-escapes the UTF-8 bytes of the text: ASCII letters, digits and
// every character of `kept` stay, all other bytes become %XX (upper-case
// hex).
std::string percentEscape(std::string_view text, std::string_view kept = "-._~");
// Undoes percentEscape; "+" stays "+". Gives nothing on a malformed escape.
std::optional<std::string> percentUnescape(std::string_view text);

} // namespace foundation::text
