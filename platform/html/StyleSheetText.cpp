#include "html/StyleSheetText.h"

#include <algorithm>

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

namespace {

bool isSheetSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Where the "}" that closes the "{" at `open` is, counting those between
// (as the engine finds an at-rule's end).
std::size_t closingBrace(std::string_view css, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t at = open; at < css.size(); ++at) {
        if (css[at] == '{') ++depth;
        if (css[at] == '}' && --depth == 0) return at;
    }
    return std::string_view::npos;
}

void readRules(std::string_view css, std::string& out) {
    constexpr auto npos = std::string_view::npos;
    // The next "{" and "}" from `at`, found again only once passed: the
    // sheet is read once.
    std::size_t nextOpen = 0, nextClose = 0;
    const auto next = [&](char c, std::size_t& found, std::size_t at) {
        if (found != npos && found < at) found = css.find(c, at);
        return found;
    };
    nextOpen = css.find('{');
    nextClose = css.find('}');
    for (std::size_t at = 0;;) {
        while (at < css.size() && isSheetSpace(css[at]))
            ++at;
        if (at >= css.size()) return;
        if (css[at] == '@') {
            // Its prelude, a "}" in it a space: it would close a block
            // around it early.
            const std::size_t stop = css.find_first_of("{;", at);
            for (std::size_t i = at; i < std::min(stop, css.size()); ++i)
                out += css[i] == '}' ? ' ' : css[i];
            if (stop == npos) return;
            out += css[stop];
            if (css[stop] == ';') {
                at = stop + 1;
                continue;
            }
            // Its block: to the brace that closes it, or (never closed) to
            // the sheet's last "}", or its end.
            std::size_t close = closingBrace(css, stop);
            const bool closed = close != npos;
            if (!closed) {
                close = css.rfind('}');
                if (close == npos || close < stop) close = css.size();
            }
            readRules(css.substr(stop + 1, close - stop - 1), out);
            out += '}';
            if (!closed) return;
            at = close + 1;
            continue;
        }
        const std::size_t open = next('{', nextOpen, at), close = next('}', nextClose, at);
        if (open == npos || close == npos) return; // never closed: not read
        if (close < open) {
            // A "}" before the selectors' "{": the engine goes on after it.
            at = close + 1;
            continue;
        }
        out.append(css.substr(at, open + 1 - at));
        for (std::size_t i = open + 1; i < close; ++i)
            out += css[i] == '{' ? ' ' : css[i];
        out += '}';
        at = close + 1;
    }
}

} // namespace

std::string readableSheet(std::string_view css) {
    const std::string text = withoutComments(css);
    std::string out;
    out.reserve(text.size());
    readRules(text, out);
    return out;
}

} // namespace html
