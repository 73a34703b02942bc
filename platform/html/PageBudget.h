#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace html {

// What a page may cost the web view to show. The layout engine (litehtml)
// makes an element of every tag and a box of every word, space and
// ideograph (HtmlContainer::split_text: a line may break between any two
// ideographs); it styles every element from its own style sheet and the
// page's (see StyleCost), looking inherited values up through the
// ancestors; then it lays the boxes out and draws them. The scan before the
// engine estimates that work from above, term by term, in nanoseconds of
// the engine by the figures below, and a page whose estimate passes
// kMaxWork, or that passes one of the hard limits, is refused before the
// engine builds it ("网页内容过大").
//
// The figures are the engine's (read, styled, laid out, first screen drawn)
// in the release build, on an 8-core 2.1 GHz machine shared with builds of
// other programs (a load of 5 to 15, under which a step takes up to twice
// as long as on a quiet machine), with pages of one kind at two sizes each,
// the dearer runs kept. Memory follows time: for its time the dearest kind
// is a selector part (0.6 KB for 5.5 µs), and a byte of a style sheet read
// again for nested @media is weighed by its memory to match (3.7 bytes for
// 35 ns); an element with its word takes 2 KB, a word alone 0.35 KB, a rule
// applied 0.1 KB and a byte of each of its declarations, a font 50 KB, a
// parser error up to 0.6 KB, a byte handed on 4 bytes, a table's grid cell
// 125 bytes; so kMaxWork keeps a page to about 110 MB over the web view's
// own.
// The pages at the budget (html_bench, BM_PageAtTheBudget) take 0.6 to
// 1.0 s on average under that load and at most 120 MB; pages of news sites,
// a firm's site and contract documents take a fraction (BM_OrdinaryPage).
struct PageBudget {
    // ---- What one thing costs the engine, in nanoseconds.

    // An element: made, styled from the engine's own sheet, laid out: 40,000
    // divs of a word each take 1.1 s, 10,000 empty spans 0.27 s.
    static constexpr std::uint64_t kElementWork = 25000;
    // And for each of its ancestors (inherited values are looked up
    // through them): 8,000 spans 60 deep take 0.07 s more than 20 deep.
    static constexpr std::uint64_t kElementDepthWork = 400;
    // A word, space, ideograph or comment: 181,000 ideographs in 1,000
    // paragraphs take 0.7 s, 400,000 words and spaces 1.5 s.
    static constexpr std::uint64_t kTextPieceWork = 3500;
    // 60,000 ideographs 120 deep take 0.2 s more than 20 deep.
    static constexpr std::uint64_t kTextDepthWork = 40;
    // A table cell, over what it costs as an element: a table of 2,000 rows
    // of 8 cells takes 0.15 s more than as many divs.
    static constexpr std::uint64_t kTableCellWork = 20000;
    // What a table holds is laid out again and again (for its cells'
    // narrowest and widest widths, then at their width), about 2.6 times
    // for each table it is in: 15,000 boxes take 0.006 s to lay out in no
    // table, 0.12 s in three, 2.0 s in six inside one another. A box inside
    // t tables costs (kTableLayoutFactor^t - 1) times kTableLayoutWork more.
    static constexpr std::uint64_t kTableLayoutWork = 320;
    static constexpr std::uint64_t kTableLayoutFactor = 3;
    // A grid cell of a table (the scan counts rows times the widest row,
    // spans included), made and laid out whether a cell fills it or not: a
    // first row spanning 100 columns over 8,000 rows of one cell (800,000
    // grid cells) takes 0.95 s (1.9 s under load) and 100 MB, 200,000 take
    // 0.19 s.
    static constexpr std::uint64_t kGridCellWork = 2000;
    // Floats are counted once the page is built (floats are known then),
    // with the work the scan counted, against kMaxWork. The engine keeps
    // the floats of a box together with those of the nearest box that holds
    // floats (the body, a float, an inline block, a table cell, a box placed
    // absolutely or whose overflow is not visible). A box placed again for
    // a float: a float placed in a line makes the engine place again the
    // boxes the line holds before it; in a line that does not wrap (nowrap,
    // pre), all of its boxes so far: 300 floats among 180,000 such boxes
    // take 4.7 s.
    static constexpr std::uint64_t kFloatRelayoutWork = 200;
    // A float that does not fit beside those placed before it looks, at
    // each of their edges below it, through all of them for room: the k-th
    // float of a holder costs up to k * k steps. 2,000 floats 200 px wide,
    // one under another, take 1.9 s (3.7 s under load) for 2.7 billion
    // steps; 500 take 0.05 s.
    static constexpr std::uint64_t kFloatEdgeWork = 2;
    // Each line or box laid out in a holder looks through its floats for
    // the room beside them: 4,000 floats beside 20,000 paragraphs take at
    // most 0.1 s more than none.
    static constexpr std::uint64_t kFloatBoxWork = 2;
    // Every selector of the page is tried on every element: 2,000 class
    // selectors that fit none of 5,000 paragraphs take 0.38 s.
    static constexpr std::uint64_t kSelectorTryWork = 40;
    // Each further part tried on an element on the way (StyleCost::Cost::
    // steps): 2,000 ".c p" over 5,000 paragraphs 40 deep take 19 s.
    static constexpr std::uint64_t kSelectorStepWork = 50;
    // Each condition of a selector part past its first, as it is tried on
    // an element (StyleCost::Cost::conditions): 100 selectors of 300
    // attribute conditions over 3,500 paragraphs take 2.6 s.
    static constexpr std::uint64_t kConditionWork = 25;
    // Each byte of an element's classes that a class condition looks
    // through (of its attributes, for an attribute condition): 2,000 class
    // selectors over 500 paragraphs of 1,000 classes (2 KB) take 2.3 s.
    static constexpr std::uint64_t kAttributeByteWork = 2;
    // Each byte of a pseudo-class's argument, read each time the selector
    // is tried with it (once more for each argument it is in): 100
    // selectors p:not(.y.y...) of 2 KB over 2,000 paragraphs take 23 s.
    static constexpr std::uint64_t kArgumentByteWork = 60;
    // Each sibling passed by a sibling combinator: ".q ~ p" over 10,000
    // sibling paragraphs takes 1.5 s.
    static constexpr std::uint64_t kSiblingStepWork = 30;
    // Each sibling passed by a structural pseudo-class (an of-type one
    // weighs StyleCost::kOfTypeWalk): 10 rules of p:nth-child over 10,000
    // sibling paragraphs take 1.8 s, of p:first-of-type 8 s.
    static constexpr std::uint64_t kChildWalkStepWork = 4;
    // A rule that applies to an element (or an element's style attribute),
    // and each of its declarations as StyleCost weighs them (a plain one is
    // 1, border 20): 100 rules applied to 5,000 paragraphs take 0.5 s with
    // one plain declaration, 1.0 to 1.5 s with four, 1.5 s with
    // "border:1px solid red", 3.9 s with eight (border and background
    // among them).
    static constexpr std::uint64_t kRuleMatchWork = 2000;
    static constexpr std::uint64_t kDeclarationWork = 200;
    // A byte of a rule's block, which each element it applies to copies:
    // a block of 10 KB applied to 5,000 paragraphs takes 0.8 s and 48 MB
    // more, one of 100 KB to 2,000 paragraphs 3.1 s and 210 MB more.
    static constexpr std::uint64_t kDeclarationByteWork = 16;
    // A byte of a declaration that an element inherits (StyleCost::
    // Block::inheritedBytes), read again by the element: 20,000 paragraphs
    // inheriting a line height of 50 KB take 1.7 s more, of 500 KB 15 s.
    static constexpr std::uint64_t kInheritedByteWork = 2;
    // A font the engine makes for the page (one for each size, weight,
    // style and family it draws in): 2,000 paragraphs of as many font sizes
    // take 3.2 s and 105 MB, 500 of them 0.7 s.
    static constexpr std::uint64_t kFontWork = 2'000'000;
    // A style attribute read: 10,000 paragraphs with one take 0.05 s more
    // than without.
    static constexpr std::uint64_t kInlineStyleWork = 6000;
    // A selector part read from a style sheet: 100,000 take 0.8 s.
    static constexpr std::uint64_t kSelectorPartWork = 5500;
    // A byte of a style sheet read again, once for each at-rule block it is
    // in (StyleCost::nestedBytes()): 4,000 nested @media blocks, 120 MB
    // read again, take 1.3 s and 370 MB; weighed by the memory.
    static constexpr std::uint64_t kNestedSheetByteWork = 35;
    // A byte of HTML handed on, read and kept (once runs of white space are
    // one character): a comment of 16 MiB takes 0.48 s (1.07 s under load)
    // and 48 MB, an attribute value of 16 MiB 0.39 s (0.78 s) and 64 MB.
    static constexpr std::uint64_t kByteWork = 60;
    // Each pair of attributes of one tag (the parser looks for the name of
    // each among those before it): a tag of 17,900 attributes (160 million
    // pairs) takes 0.9 s (1.3 s under load), of 8,000 0.12 to 0.16 s.
    static constexpr std::uint64_t kAttributePairWork = 8;
    // A tag the parser ignores: it notes an error with a copy of its stack
    // of open elements. 262,000 ignored end tags take 0.6 s and 33 MB one
    // deep, 1.9 s and 146 MB 62 deep.
    static constexpr std::uint64_t kParseErrorWork = 2500;
    static constexpr std::uint64_t kParseErrorDepthWork = 90;

    // What an element, a word (space, ideograph, comment) and a tag the
    // parser ignores cost `depth` deep, by the figures above.
    static constexpr std::uint64_t elementWork(std::uint64_t depth) {
        return kElementWork + depth * kElementDepthWork;
    }
    static constexpr std::uint64_t textPieceWork(std::uint64_t depth) {
        return kTextPieceWork + depth * kTextDepthWork;
    }
    static constexpr std::uint64_t parseErrorWork(std::uint64_t depth) {
        return kParseErrorWork + depth * kParseErrorDepthWork;
    }

    // ---- The limits.

    // The estimate of the engine's work: a second, as the figures go.
    static constexpr std::uint64_t kMaxWork = 1'000'000'000;
    // Each hard limit below stands at or above what the engine does within
    // kMaxWork with the cheapest page of its kind, so that it refuses only
    // what the estimate missed; the estimate refuses the rest.
    //
    // HTML handed to the engine, once runs of white space are one character:
    // a comment of 16 MiB reaches kMaxWork by kByteWork (the web fetcher
    // takes no more than 8 MiB).
    static constexpr std::size_t kMaxBytes = 16u << 20;
    // Elements inside one another (the root and body counted): the engine
    // recurses through them, and its work grows with the square of the
    // depth: 2,000 nested divs take 0.7 s (1 s under load) and 0.9 MB of
    // stack, 2,400 1.2 s (BM_NestedDivs). Pages nest 10 to 30 deep.
    static constexpr std::size_t kMaxDepth = 2400;
    // A tag of 20,000 attributes takes 0.9 s (kAttributePairWork,
    // BM_Attributes).
    static constexpr std::size_t kMaxAttributesOnATag = 20000;
    // Cells of the page's table grids, spans counted (a grid cell is made
    // whether a cell fills it or a span): 800,000 take 0.95 s (see
    // kGridCellWork).
    static constexpr std::size_t kMaxTableCells = 800000;
    // Floating boxes (known once the page is built): 32,000 floats, each in
    // a box that holds floats of its own, take 1.15 s (2.8 s under load);
    // floats that share a holder cost more, and the estimate counts them
    // (kFloatEdgeWork).
    static constexpr std::size_t kMaxFloats = 32000;
    // A longer word is cut into pieces of this many bytes at most; a line
    // may break between them. It refuses no page: a word of 8 MiB, so cut
    // into 32,768 pieces, takes 0.6 s (BM_OneWord), and the scan counts
    // each piece as a word.
    static constexpr std::size_t kMaxWordBytes = 256;
    // A list of font families is looked through up to this many names: a
    // font is made for every size and weight a page uses (a list of 10,000
    // names in 500 sizes took 4.3 s, looked through up to 16 0.2 s:
    // BM_FontFamilies); pages list up to a dozen. It refuses no page.
    static constexpr std::size_t kMaxFontFamilies = 16;
};

// What the scan of a page counted: an estimate from above of what the
// engine will build and do.
struct PageMeasure {
    std::size_t bytes = 0; // of the HTML handed on
    std::size_t elements = 0;
    std::size_t textPieces = 0;
    std::size_t depth = 0;
    std::size_t attributesOnATag = 0; // the most on one tag
    std::size_t selectors = 0;        // of the page's style sheets
    std::size_t ruleMatches = 0;      // rules that apply, element by element
    std::size_t tableCells = 0;
    std::uint64_t work = 0; // nanoseconds, by PageBudget's figures
};

// Whether a page so measured is shown.
bool withinBudget(const PageMeasure& measure);

// A page as the layout engine gets it: runs of white space that show as one
// space are one character (all of them kept in preformatted text, and
// everywhere when the page's style may make any text preformatted); tags,
// attributes, comments, scripts and styles are as they were.
struct PreparedPage {
    std::string html;
    PageMeasure measure;
    bool withinBudget = false;
};

// Reads the page once, in time and memory in proportion to its bytes and
// to the work it counts. It follows the HTML parser's rules closely enough
// to count what a misnested page makes the parser add; it stops at the
// first limit passed, and then html is incomplete.
PreparedPage preparePage(std::string_view html);

} // namespace html
