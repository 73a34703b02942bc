#include "ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "ui/TextView.h"

namespace ui {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void appendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one entity starting at s[i] == '&'; returns the characters used
// (0 when it is not an entity).
std::size_t decodeEntity(const std::string& s, std::size_t i, std::string& out) {
    const std::size_t end = s.find(';', i);
    if (end == std::string::npos || end - i > 10) return 0;
    const std::string name = s.substr(i + 1, end - i - 1);
    if (name.empty()) return 0;
    if (name[0] == '#') {
        std::uint32_t cp = 0;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::size_t start = hex ? 2 : 1;
        if (start >= name.size()) return 0;
        for (std::size_t k = start; k < name.size(); ++k) {
            const char c = name[k];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0) return 0;
            cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            if (cp > 0x10FFFF) cp = 0x110000; // stays invalid without overflowing
        }
        appendCodePoint(out, cp);
        return end - i + 1;
    }
    static const struct {
        const char* name;
        const char* text;
    } named[] = {{"amp", "&"},         {"lt", "<"},          {"gt", ">"},         {"quot", "\""},
                 {"apos", "'"},        {"nbsp", " "},        {"copy", "\u00A9"},  {"reg", "\u00AE"},
                 {"middot", "\u00B7"}, {"hellip", "\u2026"}, {"mdash", "\u2014"}, {"ndash", "\u2013"},
                 {"ldquo", "\u201C"},  {"rdquo", "\u201D"}};
    for (const auto& e : named) {
        if (name == e.name) {
            out += e.text;
            return end - i + 1;
        }
    }
    return 0;
}

} // namespace

WebView::WebView() : WebView(gfx::Rect{}) {}

WebView::WebView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    textView_ = View::create<TextView>(bounds());
    textView_->setEditable(false);
    textView_->setFont(gfx::Font::system(15));
    textView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    addSubview(textView_);
}

WebView::~WebView() {
    stopLoading();
}

void WebView::setFrame(const gfx::Rect& frame) {
    View::setFrame(frame);
    textView_->setFrame(bounds());
}

std::string WebView::plainTextFromHtml(const std::string& html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    const std::size_t n = html.size();
    while (i < n) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string::npos ? n : end + 3;
                continue;
            }
            const std::size_t end = html.find('>', i + 1);
            if (end == std::string::npos) break; // a cut-off tag shows nothing
            std::string tag = lower(html.substr(i + 1, end - i - 1));
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.erase(0, 1);
            const std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
            const std::string name = tag.substr(0, nameEnd);
            i = end + 1;
            if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
                const std::string close = "</" + name;
                std::size_t k = i;
                for (;;) {
                    k = html.find("</", k);
                    if (k == std::string::npos) break;
                    if (lower(html.substr(k, close.size())) == close) break;
                    k += 2;
                }
                if (k == std::string::npos) {
                    i = n;
                } else {
                    const std::size_t gt = html.find('>', k);
                    i = gt == std::string::npos ? n : gt + 1;
                }
                continue;
            }
            if (name == "br" || name == "p" || name == "div" || name == "li" || name == "tr" ||
                name == "h1" || name == "h2" || name == "h3" || name == "h4" || name == "table") {
                if (!out.empty() && out.back() != '\n') out += '\n';
            }
            continue;
        }
        if (c == '&') {
            const std::size_t used = decodeEntity(html, i, out);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    // Trim spaces around line breaks and at the ends.
    std::string clean;
    clean.reserve(out.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (out[k] == ' ' &&
            (clean.empty() || clean.back() == '\n' || k + 1 == out.size() || out[k + 1] == '\n'))
            continue;
        clean += out[k];
    }
    while (!clean.empty() && clean.back() == '\n')
        clean.pop_back();
    return foundation::text::sanitizeUtf8(clean);
}

void WebView::begin(std::string shownText) {
    stopLoading();
    text_ = std::move(shownText);
    textView_->setText(text_);
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    pending_ = foundation::RunLoop::main().schedule(0, [this] {
        pending_ = 0;
        if (delegate_) delegate_->webViewDidFinishLoad(*this);
    });
}

void WebView::loadRequest(const std::string& url) {
    if (delegate_ && !delegate_->shouldStartLoadWithRequest(*this, url, WebViewNavigationType::Other)) return;
    url_ = url;
    html_.clear();
    begin(url);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    url_ = baseURL;
    html_ = html;
    begin(plainTextFromHtml(html));
}

void WebView::stopLoading() {
    if (pending_ == 0) return;
    foundation::RunLoop::main().cancel(pending_);
    pending_ = 0;
}

void WebView::reload() {
    if (!html_.empty())
        loadHTMLString(html_, url_);
    else if (!url_.empty())
        loadRequest(url_);
}

} // namespace ui
