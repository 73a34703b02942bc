#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace html {

// What a page may hold for the web view to show it. The layout engine makes
// an element of every tag, word, space and ideograph; its work grows with
// their number, with how deep each lies (styles are looked up through its
// ancestors), with the page's own style rules
// (each tried on every element), with its tables' grids and with floating
// boxes (each placed against all the others). A page over any limit is
// refused before layout ("网页内容过大"). The limits hold the largest
// page shown to well under a second of layout on a desktop and to a few
// tens of megabytes; the firm's pages need a few hundred elements.
struct PageBudget {
    // HTML handed to the engine, once runs of white space are one character.
    static constexpr std::size_t kMaxBytes = 1u << 20;
    // Tags, with those the parser adds (implied, or remade when misnested).
    static constexpr std::size_t kMaxElements = 8000;
    // Words, spaces, ideographs and comments.
    static constexpr std::size_t kMaxTextPieces = 100000;
    // Elements inside one another.
    static constexpr std::size_t kMaxDepth = 64;
    // The depths of all elements and text pieces added up.
    static constexpr std::size_t kMaxAncestorSteps = 3000000;
    static constexpr std::size_t kMaxAttributesOnATag = 256;
    // Selectors, declarations and comments of the page's own style sheets
    // and style attributes; and those times the elements.
    static constexpr std::size_t kMaxStyleRules = 5000;
    static constexpr std::size_t kMaxStyleWork = 2000000;
    // Cells of the page's table grids, spans counted.
    static constexpr std::size_t kMaxTableCells = 50000;
    // Floating boxes (known once the page is parsed).
    static constexpr std::size_t kMaxFloats = 500;
    // A longer word is cut into pieces of this many bytes at most; a line
    // may break between them.
    static constexpr std::size_t kMaxWordBytes = 256;
};

// What the scan of a page counted: an estimate from above of what the
// engine will build.
struct PageMeasure {
    std::size_t elements = 0;
    std::size_t textPieces = 0;
    std::size_t depth = 0;
    std::size_t ancestorSteps = 0;
    std::size_t attributesOnATag = 0; // the most on one tag
    std::size_t styleRules = 0;
    std::size_t tableCells = 0;
};

// A page as the layout engine gets it: runs of white space that show as one
// space are one character (all of them kept in preformatted text, and
// everywhere when the page's style may make any text preformatted); tags,
// attributes, comments, scripts and styles are as they were.
struct PreparedPage {
    std::string html;
    PageMeasure measure;
    bool withinBudget = false;
};

// Reads the page once, in time and memory in proportion to its bytes. It
// follows the HTML parser's rules closely enough to count what a misnested
// page makes the parser add; it stops at the first limit passed, and then
// html is incomplete.
PreparedPage preparePage(std::string_view html);

} // namespace html
