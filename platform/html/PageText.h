#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace html {

// What a fetched body becomes for the web view: the page as UTF-8 HTML, or
// why it cannot be shown.
struct PageSource {
    std::string html;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads a body by its content type: HTML as HTML, plain text as a
// preformatted page; other kinds are refused. The character set comes from
// the content type, else from a <meta> near the start of the page; GBK,
// GB2312 and GB18030 are converted, anything else is read as UTF-8 (bad
// sequences replaced).
PageSource pageSourceFrom(std::string_view contentType, const std::vector<std::uint8_t>& body);

// The character set named by a content type ("text/html; charset=GBK" ->
// "gbk"), lower case; empty when none.
std::string charsetOfContentType(std::string_view contentType);
// The character set a page declares in its first 1024 bytes (<meta charset>
// or <meta http-equiv content="...; charset=...">), lower case; empty when
// none.
std::string charsetOfMarkup(std::string_view head);

// Text with &, <, > and quotes escaped, to be placed in HTML.
std::string escapeHtml(std::string_view text);

} // namespace html
