#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>

// Characters and names as the page budget's readers of HTML and CSS take
// them.
namespace html {

// White space in HTML and CSS: space, tab, line feed, carriage return and
// form feed.
inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// An ASCII letter in lower case; any other byte as it is.
inline char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace html
