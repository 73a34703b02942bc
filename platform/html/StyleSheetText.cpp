#include "html/StyleSheetText.h"

namespace html {

std::string withoutComments(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    char quote = 0; // inside a string: its quote
    const auto put = [&](char c) {
        if (c == '*' && !out.empty() && out.back() == '/') {
            out += quote ? "\\2a " : " *";
            return;
        }
        out += c;
    };
    for (std::size_t at = 0; at < css.size(); ++at) {
        const char c = css[at];
        if (c == '\\') {
            // An escape: the next character is itself, whatever it is.
            put(c);
            if (at + 1 < css.size()) put(css[++at]);
            continue;
        }
        if (quote) {
            // A string ends at its quote, or (unclosed) at a line break.
            if (c == quote || c == '\n' || c == '\r' || c == '\f') quote = 0;
            put(c);
            continue;
        }
        if (c == '/' && at + 1 < css.size() && css[at + 1] == '*') {
            const std::size_t close = css.find("*/", at + 2);
            if (close == std::string_view::npos) break;
            at = close + 1;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        put(c);
    }
    return out;
}

} // namespace html
