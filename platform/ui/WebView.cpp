/*
 * Takes a page from an address or an HTML string to the screen and reports its progress to the
 * delegate. A fetched page goes from navigate through the loader to pageArrived, then show and
 * layoutPage, and its pictures follow before finishLoad; given HTML joins at show. Failures end in
 * an error page, which passes through the same show. Work that must wait a turn of the run loop
 * shares a single slot, pendingCall_, so scheduling one step drops the step that was waiting.
 * Layout happens in the page's own units, and zoom_ converts between those and the scroll view's
 * units for display, fragments and links.
 */
#include "ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "html/HtmlDocument.h"
#include "html/PageLoader.h"
#include "html/PageText.h"
#include "html/WebPolicy.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/WebViewPageView.h"
#include "ui/WebViewScrollView.h"

namespace ui {

namespace {

std::string lower(std::string s) {
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void appendCodePoint(std::string& out, std::uint32_t cp) {
    // Zero, surrogates and values past the Unicode range have no usable encoding here, so they
    // become the replacement character U+FFFD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes: 0xA9 gives 0xC0 | 2 = 0xC2, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes: 0x2026 gives 0xE2, 0x80, 0xA6.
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
    // At most nine characters may stand between the ampersand and the semicolon, so a bare
    // ampersand in running text does not pair with a semicolon far behind it.
    if (end == std::string::npos || end - i > 10) return 0;
    const std::string name = s.substr(i + 1, end - i - 1);
    if (name.empty()) return 0;
    if (name[0] == '#') {
        std::uint32_t cp = 0;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::size_t start = hex ? 2 : 1;
        // A number without digits, "&#;" or "&#x;", is not an entity and stays as text.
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
            // The capped value times 16 plus 15 still fits in 32 bits and is capped again, so
            // further digits cannot wrap round to a valid code point.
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
    // Names match in their exact case; an unknown one returns 0 and the caller keeps the ampersand
    // as text.
    for (const auto& e : named) {
        if (name == e.name) {
            out += e.text;
            return end - i + 1;
        }
    }
    return 0;
}

// The page shown in place of one that could not be loaded.
std::string errorPage(const std::string& error) {
    // The message is escaped because it is placed inside markup, where a "<" or "&" in it would be
    // read as HTML.
    return "<html><head><meta charset=\"utf-8\"><title>无法打开网页</title></head>"
           "<body style=\"margin:0;background:#f2f2f2;color:#555\">"
           "<div style=\"padding:48px 24px;text-align:center\">"
           "<h3 style=\"color:#333;margin:0 0 12px 0\">无法打开网页</h3>"
           "<p style=\"font-size:14px;line-height:1.5\">" +
           html::escapeHtml(error) + "</p></div></body></html>";
}

// The smallest a wide page is shrunk to fit.
constexpr double kMinimumPageScale = 0.25;

} // namespace

WebView::WebView() : WebView(gfx::Rect{}) {}

WebView::WebView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    scrollView_ = std::make_shared<WebViewScrollView>(*this);
    scrollView_->setFrame(bounds());
    scrollView_->setBackgroundColor(gfx::Color::clear());
    scrollView_->setAlwaysBounceVertical(true);
    addSubview(scrollView_);
    pageView_ = View::create<WebViewPageView>();
    pageView_->setFailureHandler([this] { documentFailed(); });
    scrollView_->addSubview(pageView_);
    spinner_ = View::create<ActivityIndicatorView>(ActivityIndicatorViewStyle::Gray);
    // Added after the scroll view, so the spinner is drawn above the page.
    addSubview(spinner_);
    html::PageLoader::Events events;
    events.page = [this](const std::string& address, const std::string& text) { pageArrived(address, text); };
    events.failed = [this](const std::string& error) { failLoad(error); };
    events.image = [this](const std::string& address, gfx::ImagePtr image) { imageArrived(address, image); };
    // A load ends on the turn after its last picture, as it would for a
    // page without any.
    events.imagesDone = [this] {
        // A load that was stopped or has failed has loading_ cleared, and so schedules no finish.
        if (loading_) later(&WebView::finishLoad);
    };
    loader_ = std::make_unique<html::PageLoader>(std::move(events));
}

WebView::~WebView() {
    // The page view is shared and may outlive this view.
    pageView_->setFailureHandler({});
    // The scheduled step and the loader's events both hold a plain pointer to this view, so both
    // are dropped before its members go.
    cancelLater();
    loader_.reset();
}

ScrollView& WebView::scrollView() const {
    return *scrollView_;
}

const std::string& WebView::title() const {
    // The result is a reference, so the empty title needs an object that outlives the call.
    static const std::string none;
    return document_ ? document_->title() : none;
}

void WebView::setScalesPageToFit(bool on) {
    if (scalesPageToFit_ == on) return;
    scalesPageToFit_ = on;
    setNeedsLayout();
}

// Works in two passes: the first drops tags, decodes entities and collapses white space, the
// second trims around line breaks. For example, "<p>A &amp; B</p><p>C</p>" gives "A & B", a line
// break and "C".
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
                // A comment that is never closed swallows the rest of the input.
                i = end == std::string::npos ? n : end + 3;
                continue;
            }
            const std::size_t end = html.find('>', i + 1);
            if (end == std::string::npos) break; // a cut-off tag shows nothing
            std::string tag = lower(html.substr(i + 1, end - i - 1));
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.erase(0, 1);
            // The name ends at white space or a slash, so "br/" and "br class=x" both give "br".
            const std::size_t nameEnd = tag.find_first_of(" \t\r\n/");
            const std::string name = tag.substr(0, nameEnd);
            i = end + 1;
            if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
                // The closing bracket is left out so that "</script >" matches too; the comparison
                // below ignores case.
                const std::string close = "</" + name;
                std::size_t k = i;
                for (;;) {
                    k = html.find("</", k);
                    if (k == std::string::npos) break;
                    if (lower(html.substr(k, close.size())) == close) break;
                    // Steps past this "</" so that the search moves on instead of finding it
                    // again.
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
                // Opening and closing tags both break the line, but never twice in a row, so
                // "</p><p>" makes one break, and none is made before the first text.
                if (!out.empty() && out.back() != '\n') out += '\n';
            }
            continue;
        }
        if (c == '&') {
            // When nothing is decoded, the ampersand falls through and is copied as an ordinary
            // character.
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
        // The first pass can leave a space before a break: "a <br> b" arrives as "a", space,
        // break, "b", and the space goes here.
        if (out[k] == ' ' &&
            (clean.empty() || clean.back() == '\n' || k + 1 == out.size() || out[k + 1] == '\n'))
            continue;
        clean += out[k];
    }
    while (!clean.empty() && clean.back() == '\n')
        clean.pop_back();
    return foundation::text::sanitizeUtf8(clean);
}

// ---- Loading

void WebView::loadRequest(const std::string& url) {
    // Asked before anything changes, so a delegate that says no leaves the present page and any
    // running load alone.
    if (delegate_ && !delegate_->shouldStartLoadWithRequest(*this, url, WebViewNavigationType::Other)) return;
    navigate(url);
}

void WebView::navigate(const std::string& url) {
    stopLoading();
    url_ = url;
    // Remembered so that reload knows whether to fetch url_ again or show html_ again.
    source_ = Source::Address;
    const html::WebPolicy::Decision decision = html::WebPolicy::check(url);
    if (!decision.allowed()) {
        // Refused before it starts: told on the next turn, as a failed load.
        error_ = decision.refusal;
        later(&WebView::reportRefusal);
        return;
    }
    loading_ = true;
    error_.clear();
    spinner_->startAnimating();
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    // Inside webViewDidStartLoad the delegate may have stopped this load or started one for
    // another address; this one must then not reach the loader.
    if (loading_ && url_ == url) loader_->loadPage(*decision.address);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    stopLoading();
    url_ = baseURL;
    source_ = Source::Html;
    error_.clear();
    auto document = std::make_shared<html::HtmlDocument>(html, baseURL);
    // Shown before the delegate hears of the start, so html(), title() and plainText() already
    // describe the new page in webViewDidStartLoad.
    show(document, html);
    loading_ = true;
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    // The delegate may have stopped the load or put another document in place, and the pictures of
    // this one are then not wanted.
    if (!loading_ || document_ != document) return;
    // Without a width, layoutPage returns before it looks at the error, so it is picked up here.
    // If layout already scheduled the failure, this call only replaces that step, and the delegate
    // still hears it once.
    if (!document->error().empty()) {
        documentFailed();
        return;
    }
    loader_->loadImages(document->wantedImages());
}

void WebView::stopLoading() {
    // Also drops a refusal or failure that was scheduled but not yet reported. The document on
    // show is left in place.
    cancelLater();
    loader_->cancel();
    spinner_->stopAnimating();
    loading_ = false;
}

void WebView::reload() {
    if (source_ == Source::Html) {
        loadHTMLString(html_, url_);
    } else if (source_ == Source::Address && !url_.empty()) {
        // A copy, because the delegate may start another load that rewrites url_, and navigate
        // compares its argument with url_ after assigning it.
        const std::string url = url_;
        if (delegate_ && !delegate_->shouldStartLoadWithRequest(*this, url, WebViewNavigationType::Reload))
            return;
        navigate(url);
    }
}

void WebView::pageArrived(const std::string& address, const std::string& text) {
    url_ = address;
    spinner_->stopAnimating();
    try {
        auto document = std::make_shared<html::HtmlDocument>(text, address);
        if (document->error().empty()) show(document, text);
        // Checked again because show lays the page out, which can fail too. That failure has
        // already scheduled failLater, and failLoad cancels it, so the delegate is told once.
        if (!document->error().empty()) {
            failLoad(document->error());
            return;
        }
        const auto hash = address.find('#');
        // Set after show, which clears the pending fragment.
        pendingFragment_ = hash == std::string::npos ? std::string() : address.substr(hash + 1);
        scrollToFragment(); // or at the first layout, when there has been none
        loader_->loadImages(document->wantedImages());
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading or laying out the page counts as a failed load and
        // does not escape into the loader.
        failLoad(html::kPageOutOfMemory);
    }
}

void WebView::imageArrived(const std::string& address, std::shared_ptr<const gfx::Image> image) {
    if (!document_) return;
    document_->setImage(address, std::move(image));
    // Layout is redone only if the document asks for it, but the page is redrawn either way to
    // show the picture.
    if (document_->needsLayout()) setNeedsLayout();
    pageView_->setNeedsDisplay();
}

void WebView::finishLoad() {
    cancelLater();
    if (!loading_) return;
    loading_ = false;
    spinner_->stopAnimating();
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
}

void WebView::failLoad(const std::string& error) {
    cancelLater();
    // Keeps pictures still on their way from arriving in the error page that replaces this
    // document.
    loader_->cancel();
    loading_ = false;
    spinner_->stopAnimating();
    error_ = error;
    showError(error);
    if (delegate_) delegate_->didFailLoadWithError(*this, error);
}

void WebView::reportRefusal() {
    // Unlike failLoad there is no load to end: navigate stopped the old one and returned before
    // setting loading_.
    showError(error_);
    if (delegate_) delegate_->didFailLoadWithError(*this, error_);
}

void WebView::documentFailed() {
    if (!document_ || document_->error().empty()) return;
    // An error page that fails must not ask for another error page, which would go on without end,
    // so the view is left empty.
    if (showingError_) {
        // Not even the short page of the failure can be shown.
        document_.reset();
        pageView_->setDocument(nullptr, 1);
        return;
    }
    error_ = document_->error();
    // Put off a turn because layoutPage may be the caller and still be using document_, which
    // failLoad replaces.
    later(&WebView::failLater);
}

void WebView::failLater() {
    // The copy keeps the message whole if the delegate starts a new load, which clears error_,
    // while failLoad is still handing it over.
    const std::string error = error_;
    failLoad(error);
}

void WebView::later(void (WebView::*step)()) {
    cancelLater();
    pendingCall_ = foundation::RunLoop::main().schedule(0, [this, step] {
        // Cleared before the step runs, so that the step's own cancelLater does not cancel the
        // running call and the step may schedule another.
        pendingCall_ = 0;
        (this->*step)();
    });
}

void WebView::cancelLater() {
    if (pendingCall_ == 0) return;
    foundation::RunLoop::main().cancel(pendingCall_);
    pendingCall_ = 0;
}

// ---- Showing

void WebView::show(std::shared_ptr<html::HtmlDocument> document, const std::string& html, bool isError) {
    document_ = std::move(document);
    showingError_ = isError;
    html_ = html;
    pendingFragment_.clear();
    scrollView_->setContentOffset({0, 0});
    zoom_ = 1;
    // What lies past the page's end shows the page's own background.
    scrollView_->setBackgroundColor(document_->canvasColor().value_or(gfx::Color::clear()));
    setNeedsLayout();
    // Laid out at once, not only on the next layout pass, so that callers can check the document's
    // error straight away and the text below is up to date.
    layoutPage();
    // The document can be gone by now: layoutPage drops an error page that fails.
    text_ = document_ ? document_->visibleText() : std::string();
}

void WebView::showError(const std::string& error) {
    show(std::make_shared<html::HtmlDocument>(errorPage(error), std::string()), std::string(), true);
    // Catches an error that layoutPage did not reach because the view has no width yet.
    if (document_ && !document_->error().empty()) documentFailed();
}

void WebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    const gfx::Size s = spinner_->frame().size;
    spinner_->setFrame(
        {(bounds().width() - s.width) / 2, (bounds().height() - s.height) / 2, s.width, s.height});
    layoutPage();
}

void WebView::layoutPage() {
    const gfx::Rect b = bounds();
    if (!document_ || b.width() <= 0) {
        // Without a width there is nothing to lay out against; layoutSubviews calls again once the
        // view has its size.
        pageView_->setDocument(document_, 1);
        return;
    }
    const gfx::Size size = document_->layout(b.width(), b.height());
    if (!document_->error().empty()) {
        documentFailed();
        if (!document_) return;
    }
    // A page 640 wide in a view 320 wide is shown at 0.5. One 1600 wide would need 0.2, is held at
    // 0.25, and so is 400 wide and still scrolls sideways.
    zoom_ =
        scalesPageToFit_ && size.width > b.width() ? std::max(kMinimumPageScale, b.width() / size.width) : 1;
    const gfx::Size shown{size.width * zoom_, size.height * zoom_};
    pageView_->setFrame({0, 0, shown.width, shown.height});
    pageView_->setDocument(document_, zoom_);
    scrollView_->setContentSize(shown);
    // The offset stays inside the new size.
    const gfx::Point least = scrollView_->minimumContentOffset(), most = scrollView_->maximumContentOffset();
    const gfx::Point at = scrollView_->contentOffset();
    // The upper bound is raised to the lower one where needed, since std::clamp is undefined when
    // its bounds are reversed.
    scrollView_->setContentOffset({std::clamp(at.x, least.x, std::max(least.x, most.x)),
                                   std::clamp(at.y, least.y, std::max(least.y, most.y))});
    scrollToFragment();
}

void WebView::scrollToFragment() {
    // The fragment stays pending until there is a document and a width, as its place is known only
    // after layout.
    if (pendingFragment_.empty() || !document_ || bounds().width() <= 0) return;
    const auto box =
        document_->anchorBox(foundation::text::percentUnescape(pendingFragment_).value_or(pendingFragment_));
    // Used once, found or not, so that a later layout, say for a picture, does not pull the reader
    // back to it.
    pendingFragment_.clear();
    if (!box) return;
    const gfx::Point most = scrollView_->maximumContentOffset();
    // The box is in page units: a top of 1000 at zoom 0.5 scrolls to 500, or to the lowest offset
    // if that is less.
    scrollView_->setContentOffset({0, std::clamp(box->minY() * zoom_, 0.0, std::max(0.0, most.y))});
}

// ---- Links

std::optional<std::string> WebView::linkAtPoint(gfx::Point point) const {
    if (!document_) return std::nullopt;
    const gfx::Point inContent = convertPointTo(point, pageView_.get());
    // Undoes the zoom: at 0.5, the shown point (100, 50) is (200, 100) in the page.
    return document_->linkAt({inContent.x / zoom_, inContent.y / zoom_});
}

void WebView::tapped(gfx::Point contentPoint) {
    if (!document_) return;
    const auto link = document_->linkAt({contentPoint.x / zoom_, contentPoint.y / zoom_});
    if (!link || link->empty()) return;
    if (delegate_ && !delegate_->shouldStartLoadWithRequest(*this, *link, WebViewNavigationType::LinkClicked))
        return;
    const auto target = html::WebAddress::parse(*link);
    const auto here = html::WebAddress::parse(url_);
    // A link counts as the same page when it is only a fragment, or when it has one and the
    // addresses agree without it, as from "page#one" to "page#two". A link without a fragment is
    // loaded anew.
    const bool samePage =
        link->front() == '#' || (target && here && target->isWeb() && !target->fragment.empty() &&
                                 target->withoutFragment() == here->withoutFragment());
    if (samePage) {
        // A place in this page: scroll to it.
        pendingFragment_ = link->substr(link->find('#') + 1);
        if (target) url_ = target->text;
        scrollToFragment();
        return;
    }
    // Checked here although navigate checks again, because navigate would stop the current load
    // and replace the page with an error.
    const html::WebPolicy::Decision decision = html::WebPolicy::check(target);
    if (!decision.allowed()) {
        // The page stays as it was; the delegate hears why nothing happened.
        if (delegate_) delegate_->didFailLoadWithError(*this, decision.refusal);
        return;
    }
    navigate(*link);
}

} // namespace ui
