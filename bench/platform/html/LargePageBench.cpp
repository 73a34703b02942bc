// Large pages shown as the web view shows a fetched page: the body read into
// HTML, parsed, laid out for a 320-point phone screen, its text gathered and
// its first screen drawn.
//
// EightMegabytePage: pages just under the fetcher's 8 MiB cap, each of one
// kind of content (white space, short paragraphs, nested tags, a table, one
// word, pictures). PageAtTheBudget: the costliest pages still shown, near
// the limits of html::PageBudget (many elements and much text, nested; the
// page's style rules times its elements; end tags looked for through a deep
// stack of open elements). Each reports the process's peak memory during one
// showing (peak_MB) and whether the page was shown (1) or refused as too
// large (0); the time is that of one showing.
//
// The peak is the kernel's high-water mark, reset before each showing
// (/proc/self/clear_refs); where it cannot be reset the figure is the
// process's peak so far.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/HtmlDocument.h"
#include "html/PageBudget.h"
#include "html/PageText.h"
#include "platform/html/LargePages.h"

namespace {

constexpr double kWidth = 320;
constexpr double kHeight = 480;

using htmltest::eightMegabytes;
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
};

const Page kPagesAtTheBudget[] = {
    // Nearly as many elements and text pieces as the budget holds, as deep
    // as its ancestor steps allow.
    {"DeepText",
     [] {
         return repeated("<div>", 24) + repeated("<span>x</span>", html::PageBudget::kMaxElements - 200) +
                repeated("中", html::PageBudget::kMaxTextPieces * 4 / 5);
     },
     true},
    // The page's own style rules tried on every element.
    {"StyleRules",
     [] {
         std::string css = "<style>";
         for (std::size_t i = 0; i < html::PageBudget::kMaxStyleWork / html::PageBudget::kMaxElements - 10;
              ++i)
             css += ".c" + std::to_string(i) + " p{color:red}";
         return css + "</style>" + repeated("<p>x</p>", html::PageBudget::kMaxElements - 100);
     },
     true},
    // End tags that match nothing open, each looked for through a stack of
    // open elements nearly as deep as the budget allows: only the scan
    // before layout has work.
    {"UnmatchedEndTags",
     [] {
         const std::string open = repeated("<span>", 60);
         return open + repeated("</q>", (html::PageBudget::kMaxBytes - open.size()) / 4);
     },
     true},
};

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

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

const bool registered = [] {
    for (const Page& page : kEightMegabytePages)
        benchmark::RegisterBenchmark((std::string("BM_EightMegabytePage/") + page.name).c_str(), BM_Page,
                                     page)
            ->Unit(benchmark::kMillisecond);
    for (const Page& page : kPagesAtTheBudget)
        benchmark::RegisterBenchmark((std::string("BM_PageAtTheBudget/") + page.name).c_str(), BM_Page, page)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
