#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace gfx {
class Context;
}

namespace html {

// Why a page is not shown.
inline constexpr const char* kPageTooLarge = "网页内容过大";
inline constexpr const char* kPageOutOfMemory = "内存不足，无法显示网页";
inline constexpr const char* kPageUnreadable = "网页无法显示";

// A web page parsed, laid out and drawn: HTML and CSS through the litehtml
// engine, text and pictures through the gfx layer. Page units are points
// (one CSS pixel is one point). Scripts are never run; linked style sheets
// are not fetched (a page's own <style> and style attributes apply).
// Pictures are handed in by the owner, who fetches the addresses that
// wantedImages() lists. Main thread only.
//
// Nothing here throws. A page over the PageBudget is refused before the
// engine builds it; when the engine runs out of memory (or fails otherwise)
// reading, laying out or drawing a page, the page is let go. Either way
// error() says why, and the document is empty from then on.
class HtmlDocument {
public:
    // baseAddress resolves the page's relative links and pictures (a <base>
    // in the page replaces it).
    HtmlDocument(std::string_view html, std::string baseAddress);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // Lays the page out for a viewport of width x height points (the height
    // only answers media queries); returns the page's size: at least width
    // wide, wider when its content will not fit.
    gfx::Size layout(double width, double height);
    gfx::Size size() const { return size_; }
    double layoutWidth() const { return layoutWidth_; }
    // A picture arrived since the last layout.
    bool needsLayout() const { return needsLayout_; }

    // Draws what of the page lies in rect (page coordinates), with the page's
    // origin at the context's origin.
    void draw(gfx::Context& ctx, const gfx::Rect& rect);

    // The absolute address of the link under a point of the page, if any
    // (the text of the href when it cannot be made absolute).
    std::optional<std::string> linkAt(gfx::Point point) const;
    // The box of the element whose id (or, for anchors, name) is given: where
    // a "#name" link scrolls to.
    std::optional<gfx::Rect> anchorBox(std::string_view name) const;

    // The colour behind the whole page, past its end too: the page's root
    // background, or its body's when the root has none (as in CSS).
    std::optional<gfx::Color> canvasColor() const;

    // Why the page is not shown (kPageTooLarge, kPageOutOfMemory or
    // kPageUnreadable); empty while it is. An empty document lays out to
    // nothing, draws nothing and has no title, text, links or pictures.
    const std::string& error() const;

    const std::string& title() const;
    const std::string& baseAddress() const;
    // The text a reader sees, block by block on lines of its own.
    std::string visibleText() const;

    // Pictures the page names (absolute addresses, in page order) that have
    // not been handed in yet.
    std::vector<std::string> wantedImages() const;
    // Hands in the picture of an address; null when it cannot be had (the
    // page then shows none). Pictures change the layout: lay out again.
    void setImage(const std::string& address, gfx::ImagePtr image);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    // One of the texts above, once the page has failed.
    mutable const std::string* error_ = nullptr;
    gfx::Size size_;
    double layoutWidth_ = 0;
    double layoutHeight_ = 0;
    bool needsLayout_ = true;

    // Runs a step of the engine: an exception ends the page (fail) and the
    // step gives fallback.
    template <class Step, class Result>
    Result guarded(Result fallback, const Step& step) const noexcept;
    void fail(const char* why) const noexcept;
    bool empty() const;
};

} // namespace html
