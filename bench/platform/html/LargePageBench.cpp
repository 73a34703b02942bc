// Large pages shown as the web view shows a fetched page: the body read into
// HTML, parsed, laid out for a 320-point phone screen, its text gathered and
// its first screen drawn.
//
// OrdinaryPage: pages of kinds that news sites, a firm's site and contract
// documents serve (tests/platform/html/LargePages.h), which must be shown.
// EightMegabytePage: pages just under the fetcher's 8 MiB cap, each of one
// kind of content (white space, short paragraphs, nested tags, a table, one
// word, pictures, a broken style sheet, one selector, comments in a sheet,
// a comment never closed, table cells in math). PageAtTheBudget: the
// costliest pages of a kind still shown, each as large as html::PageBudget
// lets it be (found by halving, before the measure), among them the
// cheapest of the kinds its hard limits count (nesting, attributes, grid
// cells, bytes, floats). Each reports the process's peak memory during one
// showing (peak_MB) and whether the page was shown (1) or refused as too
// large (0); the time is that of one showing. EightMegabyteScan: the scan
// before the engine alone (html::preparePage) of each 8 MiB page.
// OnceHeldTheEngine: small pages that once held the engine for good or for
// minutes, the 75-byte page whose sheet opens a comment after one character
// first, then every saved input of the page fuzzer
// (fuzz/regressions/HtmlDocumentFuzzer), each shown or refused as too large.
//
// The peak is the kernel's high-water mark, reset before each showing
// (/proc/self/clear_refs); where it cannot be reset the figure is the
// process's peak so far.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/HtmlDocument.h"
#include "html/PageBudget.h"
#include "html/PageText.h"
#include "platform/html/LargePages.h"
#include "../../support/ProcessStatus.h"

namespace {

using benchsupport::statusKb;

constexpr double kWidth = 320;
constexpr double kHeight = 480;

using htmltest::eightMegabytes;
using htmltest::numberedRules;
using htmltest::repeated;

struct Page {
    const char* name;
    std::string (*make)();
    bool mustShow = false; // a refusal is an error
};

const Page kEightMegabytePages[] = {
    {"Whitespace",
     [] {
         return eightMegabytes("<html><body><p>前</p>", " \n\t  \r\n        ", "<p>后</p></body></html>");
     }},
    {"ShortParagraphs",
     [] { return eightMegabytes("<html><body>", "<p>第#段，短文。</p>\n", "</body></html>"); }},
    {"DeepNesting", [] { return eightMegabytes("<html><body>", "<div>", "x</body></html>"); }},
    {"HugeTable",
     [] { return eightMegabytes("<html><body><table>", "<tr><td>1</td><td>2</td></tr>", "</table>"); }},
    {"EnormousWord", [] { return eightMegabytes("<html><body><p>", "abcdefghij", "</p></body></html>"); }},
    {"ManyPictures",
     [] {
         return eightMegabytes("<html><body>", "<img src=\"p#.png\" width=\"20\" height=\"20\">",
                               "</body></html>");
     }},
    // Style sheets read to their end: braces that close nothing before a
    // rule, and a rule's block of words without a colon or semicolon.
    {"StrayBraces", [] { return eightMegabytes("<style>", "}}}}}}}}}}", "p{}</style><p>x</p>"); }},
    {"BlockWithoutColons",
     [] { return eightMegabytes("<style>p::before{", "content ", "}</style><p>x</p>"); }},
    // One selector of millions of parts.
    {"OneSelector", [] { return eightMegabytes("<style>", "a ", "{color:red}</style><p>x</p>"); }},
    // A style sheet of comments, and one whose comment is never closed.
    {"SheetOfComments", [] { return eightMegabytes("<style>", "/* note */p{} ", "</style><p>x</p>"); }},
    {"UnclosedComment", [] { return eightMegabytes("<style>\n/*", "x", "</style><p>x</p>"); }},
    // Table cells inside math, nested as written.
    {"CellsInMath", [] { return eightMegabytes("<math>", "<td>x", ""); }},
};

// The largest n for which make(n) is within the budget (make(1) is). The
// work of most pages grows in proportion to n: the search starts where a
// straight line through n = 1 and 2 meets the limit, and ends there when
// that page is within and one more step of the line is not (a single page
// as long as the answer read).
template <class Make>
std::string largestWithin(const Make& make) {
    const auto work = [&](std::size_t n) { return html::preparePage(make(n)).measure.work; };
    const auto within = [&](std::size_t n) { return html::preparePage(make(n)).withinBudget; };
    const std::uint64_t one = work(1), each = std::max<std::uint64_t>(work(2) - one, 1);
    const std::size_t guess =
        1 + (html::PageBudget::kMaxWork - std::min(one, html::PageBudget::kMaxWork)) / each;
    std::string page = make(guess);
    if (const html::PreparedPage at = html::preparePage(page);
        at.withinBudget && at.measure.work + each > html::PageBudget::kMaxWork)
        return page;
    std::size_t low = std::max<std::size_t>(1, guess - guess / 50), high = guess + guess / 50 + 2;
    while (low > 1 && !within(low))
        low = std::max<std::size_t>(1, low / 2);
    while (within(high))
        low = high, high *= 2;
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        (within(mid) ? low : high) = mid;
    }
    return make(low);
}

// As many paragraphs after head as the budget lets the page have.
std::string paragraphsAfter(const std::string& head, const std::string& paragraph = "<p>x</p>") {
    return largestWithin([&](std::size_t n) { return head + repeated(paragraph, n); });
}

const Page kPagesAtTheBudget[] = {
    // Elements with a word each.
    {"Elements", [] { return largestWithin([](std::size_t n) { return repeated("<span>x</span>", n); }); },
     true},
    // Chinese text in paragraphs of 200 characters.
    {"Ideographs",
     [] { return largestWithin([](std::size_t n) { return htmltest::chineseReport(n * 200); }); }, true},
    // Elements and text, nested 24 deep.
    {"DeepText",
     [] {
         return largestWithin([](std::size_t n) {
             return repeated("<div>", 24) + repeated("<span>x</span>", n) + repeated("中", 8 * n);
         });
     },
     true},
    // A table of 8 columns.
    {"TableRows",
     [] {
         return largestWithin([](std::size_t n) {
             return "<table>" + repeated("<tr>" + repeated("<td>1</td>", 8) + "</tr>", n);
         });
     },
     true},
    // Elements and text inside six tables, one inside the other.
    {"NestedTables",
     [] {
         return largestWithin([](std::size_t n) {
             return repeated("<table><tr><td>", 6) + repeated("<span>x</span> ", n) +
                    repeated("</td></tr></table>", 6);
         });
     },
     true},
    // 2,000 selectors tried on every paragraph, fitting none.
    {"StyleRules", [] { return paragraphsAfter(numberedRules(2000, ".c#{color:red}")); }, true},
    // 100 rules of 4 declarations that apply to every paragraph.
    {"AppliedRules",
     [] {
         std::string css = "<style>";
         for (int i = 0; i < 100; ++i)
             css += "p.x{color:#123;font-size:14px;line-height:22px;margin:0 0 " + std::to_string(i % 9) +
                    "px 0}";
         css += "</style>";
         return paragraphsAfter(css, "<p class=x>x</p>");
     },
     true},
    // 2,000 class selectors tried on paragraphs of 1,000 classes each, each
    // looking through them all.
    {"ClassConditions",
     [] {
         return paragraphsAfter(numberedRules(2000, ".c#{color:red}"),
                                "<p class=\"" + repeated("x ", 1000) + "\">x</p>");
     },
     true},
    // 100 selectors p:not(...) of 1,000 classes: the argument is read for
    // every paragraph.
    {"NotArguments",
     [] { return paragraphsAfter(numberedRules(100, "p:not(" + repeated(".y", 1000) + "){z-index:#}")); },
     true},
    // A rule of a 10 KB declaration that applies to every paragraph: each
    // takes a copy.
    {"DeclarationBytes",
     [] { return paragraphsAfter("<style>p{x-note:" + std::string(10000, 'a') + "}</style>"); }, true},
    // Paragraphs each of a font size of its own: the engine makes a font for
    // each (on the first showing; fonts are kept, so later ones are quicker:
    // run with --benchmark_min_time=0.001 for the first).
    {"FontSizes",
     [] {
         return largestWithin([](std::size_t n) {
             std::string page;
             for (std::size_t i = 1; i <= n; ++i)
                 page += "<p style=\"font-size:" + std::to_string(i) + "px\">x</p>";
             return page;
         });
     },
     true},
    // A line height of 50 KB on the body, which every paragraph reads again.
    {"InheritedBytes",
     [] { return paragraphsAfter("<body style=\"line-height:1.5" + std::string(50000, '0') + "\">"); }, true},
    // Descendant selectors whose right end fits every paragraph, walking
    // 40 ancestors each.
    {"AncestorWalks",
     [] {
         return largestWithin([](std::size_t n) {
             return numberedRules(n, ".c# p{color:red}") + repeated("<div>", 40) + repeated("<p>x</p>", 5000);
         });
     },
     true},
    // A rule inside @media blocks inside one another: the engine reads
    // each block again for each block it is in.
    {"NestedMediaBlocks",
     [] {
         return largestWithin([](std::size_t n) {
             return "<style>" + repeated("@media screen{", n) + "p{color:red}" + repeated("}", n) +
                    "</style><p>x</p>";
         });
     },
     true},
    // Divs inside one another.
    {"NestedDivs", [] { return largestWithin([](std::size_t n) { return repeated("<div>", n) + "x"; }); },
     true},
    // One tag of many attributes.
    {"Attributes",
     [] {
         return largestWithin([](std::size_t n) {
             std::string tag = "<p";
             for (std::size_t i = 0; i < n; ++i)
                 tag += " a" + std::to_string(i);
             return tag + ">x</p>";
         });
     },
     true},
    // A first row spanning 100 columns over rows of one cell: grid cells.
    {"GridCells",
     [] {
         return largestWithin([](std::size_t n) {
             return "<table><tr><td colspan=100>x" + repeated("<tr><td>x", n) + "</table>";
         });
     },
     true},
    // A comment of n KiB.
    {"CommentBytes",
     [] {
         return largestWithin(
             [](std::size_t n) { return "<p>x</p><!--" + std::string(n * 1024, 'a') + "-->"; });
     },
     true},
    // Floats 200 px wide, one under another in the body: as many as the
    // float work allows (2 * (1 + 4 + ... + 1,100 * 1,100) ns: 0.89 s).
    {"SharedFloats", [] { return repeated("<div style=\"float:left;width:200px;height:1px\"></div>", 1100); },
     true},
    // End tags that match nothing open, 60 deep: left out before the engine.
    {"UnmatchedEndTags",
     [] {
         const std::string open = repeated("<span>", 60);
         return open + repeated("</q>", ((1u << 20) - open.size()) / 4);
     },
     true},
    // End tags the parser ignores (spans closed across a table), 64 deep.
    {"IgnoredEndTags",
     [] {
         const std::string open = repeated("<span>", 58) + "<table><tr><td>";
         return largestWithin([&](std::size_t n) { return open + repeated("</span>", n); });
     },
     true},
};

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Shows the page once; why it was not shown, if it was not.
std::string show(const std::vector<std::uint8_t>& body, gfx::Surface& surface) {
    const html::PageSource source = html::pageSourceFrom("text/html; charset=utf-8", body);
    html::HtmlDocument doc(source.html, "http://docs.example/big.html");
    doc.layout(kWidth, kHeight);
    benchmark::DoNotOptimize(doc.visibleText());
    surface.clear(gfx::Color::whiteColor());
    gfx::Context ctx(surface);
    doc.draw(ctx, {0, 0, kWidth, kHeight});
    return doc.error();
}

void BM_Page(benchmark::State& state, const Page& page) {
    const std::string text = page.make();
    const std::vector<std::uint8_t> body(text.begin(), text.end());
    gfx::Surface surface(kWidth, kHeight, 2);
    std::string error;
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        error = show(body, surface);
        peak = std::max(peak, statusKb("VmHWM"));
        // Refused as too large is an answer; anything else is a fault.
        if (!error.empty() && (page.mustShow || error != html::kPageTooLarge)) {
            state.SkipWithError(("the page was not shown: " + error).c_str());
            break;
        }
    }
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["shown"] = error.empty() ? 1 : 0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(body.size()));
}

void BM_Scan(benchmark::State& state, const Page& page) {
    const std::string text = page.make();
    bool within = false;
    for (auto _ : state) {
        const html::PreparedPage prepared = html::preparePage(text);
        benchmark::DoNotOptimize(prepared.html.data());
        within = prepared.withinBudget;
    }
    state.counters["within"] = within ? 1 : 0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// The small pages that once held the engine, by name.
struct HeldPage {
    std::string name;
    std::string text;
    bool mustShow;
};

std::vector<HeldPage> pagesThatHeldTheEngine() {
    std::vector<HeldPage> pages = {
        {"CommentOpenAfterOneCharacter",
         "<html><head><style>\n/* note</style></head><body><p>PAGEOK</p></body></html>", true}};
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QV_SOURCE_DIR) + "/fuzz/regressions/HtmlDocumentFuzzer"))
        inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        pages.push_back({input.filename().string(), text.str(), false});
    }
    return pages;
}

void BM_HeldPage(benchmark::State& state, const HeldPage& page) {
    const std::vector<std::uint8_t> body(page.text.begin(), page.text.end());
    gfx::Surface surface(kWidth, kHeight, 2);
    std::string error;
    for (auto _ : state) {
        error = show(body, surface);
        if (!error.empty() && (page.mustShow || error != html::kPageTooLarge)) {
            state.SkipWithError(("the page was not shown: " + error).c_str());
            break;
        }
    }
    state.counters["bytes"] = double(body.size());
    state.counters["shown"] = error.empty() ? 1 : 0;
}

const bool registered = [] {
    static std::vector<Page> ordinary;
    for (const auto& page : htmltest::kOrdinaryPages)
        ordinary.push_back({page.name, page.make, true});
    for (const Page& page : ordinary)
        benchmark::RegisterBenchmark((std::string("BM_OrdinaryPage/") + page.name).c_str(), BM_Page, page)
            ->Unit(benchmark::kMillisecond);
    for (const Page& page : kEightMegabytePages)
        benchmark::RegisterBenchmark((std::string("BM_EightMegabytePage/") + page.name).c_str(), BM_Page,
                                     page)
            ->Unit(benchmark::kMillisecond);
    for (const Page& page : kEightMegabytePages)
        benchmark::RegisterBenchmark((std::string("BM_EightMegabyteScan/") + page.name).c_str(), BM_Scan,
                                     page)
            ->Unit(benchmark::kMillisecond);
    for (const Page& page : kPagesAtTheBudget)
        benchmark::RegisterBenchmark((std::string("BM_PageAtTheBudget/") + page.name).c_str(), BM_Page, page)
            ->Unit(benchmark::kMillisecond);
    static const std::vector<HeldPage> held = pagesThatHeldTheEngine();
    for (const HeldPage& page : held)
        benchmark::RegisterBenchmark(("BM_OnceHeldTheEngine/" + page.name).c_str(), BM_HeldPage, page)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
