// The layout engine alone, without the page budget: the cheapest pages of
// the kinds that html::PageBudget's hard limits and float costs rest on, at
// the sizes its figures quote (read, styled, laid out, first screen drawn).
// Each reports the process's peak memory (peak_MB, the kernel's high-water
// mark, reset before each run where it can be) and its stack (stack_KB).
//
// WideFloats: floats 200 px wide, one under another in the body.
// FloatsApart: floats each in a paragraph that holds floats of its own.
// FloatsBesideParagraphs: floats as tall as the page, then paragraphs.
// NestedDivs: divs inside one another. Attributes: one tag of that many.
// GridCells: a first row spanning 100 columns over rows of one cell.
// CommentBytes, AttributeBytes: MiB of a comment, of one attribute value.
// OneWord: MiB of one word (the web view cuts it into pieces of
// PageBudget::kMaxWordBytes). FontFamilies: a list of that many font
// families in 500 sizes (the web view looks through kMaxFontFamilies).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/HtmlCanvas.h"
#include "html/HtmlContainer.h"
#include "html/UserAgentStyle.h"
#include "platform/html/LargePages.h"
#include "../../support/ProcessStatus.h"

namespace {

using benchsupport::statusKb;

using htmltest::repeated;

// Under the sanitizers (the test build runs every benchmark once, to see
// that it runs) the pages are a tenth of their size: at full size they take
// minutes there. The figures come from the release build.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t kShrink = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::int64_t kShrink = 10;
#else
constexpr std::int64_t kShrink = 1;
#endif
#else
constexpr std::int64_t kShrink = 1;
#endif

// The row's size, as the build runs it.
std::size_t size(const benchmark::State& state) {
    return state.range(0) == 0 ? 0 : std::size_t(std::max<std::int64_t>(1, state.range(0) / kShrink));
}

litehtml::context& engineContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context(); // lives for the process
        c->load_master_stylesheet(html::userAgentStyleSheet());
        return c;
    }();
    return *context;
}

void show(const std::string& page) {
    html::HtmlContainer container("http://docs.example/");
    auto doc = litehtml::document::createFromUTF8(page.c_str(), &container, &engineContext());
    container.setViewport(320, 480);
    doc->media_changed();
    doc->render(320);
    gfx::Surface surface(gfx::Size{320, 480}, 2);
    gfx::Context ctx(surface);
    html::HtmlCanvas canvas(ctx);
    container.setCanvas(&canvas);
    const litehtml::position clip(0, 0, 320, 480);
    doc->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &clip);
    canvas.finish();
    container.setCanvas(nullptr);
    doc.reset();
}

void run(benchmark::State& state, const std::string& page) {
    long peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        show(page);
        peak = std::max(peak, statusKb("VmHWM"));
    }
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["stack_KB"] = double(statusKb("VmStk"));
}

std::string numbered(const std::string& before, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += before + std::to_string(i);
    return out;
}

void BM_WideFloats(benchmark::State& state) {
    run(state, repeated("<div style=\"float:left;width:200px;height:1px\"></div>", size(state)));
}
BENCHMARK(BM_WideFloats)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_FloatsApart(benchmark::State& state) {
    run(state, repeated("<p style=\"overflow:hidden\"><b style=\"float:right\">x</b></p>", size(state)));
}
BENCHMARK(BM_FloatsApart)->Arg(32000)->Unit(benchmark::kMillisecond);

void BM_FloatsBesideParagraphs(benchmark::State& state) {
    run(state, repeated("<div style=\"float:left;width:0;height:100000px\"></div>", size(state)) +
                   repeated("<p>x</p>", 20000));
}
BENCHMARK(BM_FloatsBesideParagraphs)->Arg(0)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_NestedDivs(benchmark::State& state) {
    run(state, repeated("<div>", size(state)) + "x");
}
BENCHMARK(BM_NestedDivs)->Arg(2000)->Arg(2400)->Unit(benchmark::kMillisecond);

void BM_Attributes(benchmark::State& state) {
    run(state, "<p" + numbered(" a", size(state)) + ">x</p>");
}
BENCHMARK(BM_Attributes)->Arg(8000)->Arg(16000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GridCells(benchmark::State& state) {
    run(state, "<table><tr><td colspan=100>x" + repeated("<tr><td>x", size(state) / 100) + "</table>");
}
BENCHMARK(BM_GridCells)->Arg(800000)->Unit(benchmark::kMillisecond);

void BM_CommentBytes(benchmark::State& state) {
    run(state, "<p>x</p><!--" + std::string(size(state) << 20, 'a') + "-->");
}
BENCHMARK(BM_CommentBytes)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_AttributeBytes(benchmark::State& state) {
    run(state, "<p title=\"" + std::string(size(state) << 20, 'a') + "\">x</p>");
}
BENCHMARK(BM_AttributeBytes)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_OneWord(benchmark::State& state) {
    run(state, "<p>" + std::string(size(state) << 20, 'a') + "</p>");
}
BENCHMARK(BM_OneWord)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_FontFamilies(benchmark::State& state) {
    std::string families;
    for (std::size_t i = 0; i < size(state); ++i)
        families += "f" + std::to_string(i) + ",";
    std::string page = "<style>p{font-family:" + families + "serif}</style>";
    for (std::int64_t pixels = 1; pixels <= 500 / kShrink; ++pixels)
        page += "<p style=\"font-size:" + std::to_string(pixels) + "px\">x</p>";
    run(state, page);
}
BENCHMARK(BM_FontFamilies)->Arg(16)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
