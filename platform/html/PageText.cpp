/*
 * Turns a fetched body into UTF-8 HTML for the web view. pageSourceFrom() picks the treatment by
 * media type, finds the character set in the content type or else in the markup, converts the
 * bytes, and wraps plain text in a small page after escaping it. The character set names are
 * compared in lower case, which the helpers that find them provide.
 */
#include "html/PageText.h"

#include <algorithm>

#include "foundation/Text.h"

namespace html {

namespace {

using foundation::text::toLowerAscii;

std::string mediaTypeOf(std::string_view contentType) {
    // With no semicolon, find() gives npos and substr() takes the whole text. "Text/HTML ;
    // charset=GBK" gives "text/html".
    const auto semicolon = contentType.find(';');
    return toLowerAscii(foundation::text::trim(contentType.substr(0, semicolon)));
}

// The value after "charset=" in text (lower case), up to a quote,
// semicolon, space or ">".
std::string charsetAfter(std::string_view text) {
    const std::string lowered = toLowerAscii(text);
    const auto at = lowered.find("charset=");
    if (at == std::string::npos) return {};
    // 8 is the length of "charset=". For charset="GBK"> the opening quote is skipped and reading
    // stops at the closing one, which gives "gbk".
    std::size_t i = at + 8;
    while (i < lowered.size() && (lowered[i] == '"' || lowered[i] == '\'' || lowered[i] == ' '))
        ++i;
    std::string out;
    while (i < lowered.size()) {
        const char c = lowered[i++];
        if (c == '"' || c == '\'' || c == ';' || c == ' ' || c == '>' || c == '/') break;
        out += c;
    }
    return out;
}

bool isChineseCharset(std::string_view charset) {
    return charset == "gbk" || charset == "gb2312" || charset == "gb18030" || charset == "x-gbk" ||
           charset == "cp936";
}

std::string toUtf8(std::string_view charset, const std::vector<std::uint8_t>& body) {
    if (isChineseCharset(charset)) {
        // A body that does not convert falls through and is read as UTF-8 with bad sequences
        // replaced, so some text always comes back.
        if (auto text = foundation::text::fromGb18030(body)) return *text;
    }
    std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    // Drops the UTF-8 byte order mark, which would otherwise become part of the page's text.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return foundation::text::sanitizeUtf8(bytes);
}

} // namespace

std::string charsetOfContentType(std::string_view contentType) {
    return charsetAfter(contentType);
}

std::string charsetOfMarkup(std::string_view head) {
    head = head.substr(0, 1024);
    const std::string lowered = toLowerAscii(head);
    std::size_t at = 0;
    while ((at = lowered.find("<meta", at)) != std::string::npos) {
        const auto end = lowered.find('>', at);
        const std::string tag =
            lowered.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        if (std::string charset = charsetAfter(tag); !charset.empty()) return charset;
        // Steps past this "<meta", so that the next search finds a later tag and the loop ends.
        at += 5;
    }
    return {};
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

PageSource pageSourceFrom(std::string_view contentType, const std::vector<std::uint8_t>& body) {
    const std::string media = mediaTypeOf(contentType);
    // A missing content type counts as HTML.
    const bool isHtml = media.empty() || media == "text/html" || media == "application/xhtml+xml";
    if (!isHtml && media != "text/plain") return {{}, "无法显示这种内容（" + media + "）"};
    std::string charset = charsetOfContentType(contentType);
    // Plain text is not searched: a meta tag in it is text to show, not a declaration.
    if (charset.empty() && isHtml) {
        charset = charsetOfMarkup(std::string_view(reinterpret_cast<const char*>(body.data()),
                                                   std::min<std::size_t>(body.size(), 1024)));
    }
    std::string text = toUtf8(charset, body);
    if (isHtml) return {std::move(text), {}};
    return {"<html><body><pre style=\"white-space:pre-wrap\">" + escapeHtml(text) + "</pre></body></html>",
            {}};
}

} // namespace html
