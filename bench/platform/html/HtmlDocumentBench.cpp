// The web view's page work at scale 2: the 20 KB e-signature agreement that
// the demo server serves, parsed, laid out for a 320-point phone screen and
// its first screen drawn; then one screen drawn again after a scroll.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gfx/Context.h"
#include "gfx/Surface.h"
#include "html/HtmlDocument.h"

namespace {

constexpr double kWidth = 320;
constexpr double kHeight = 480;

std::string agreement() {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/resources/firmsim/web/agreement.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void drawScreen(html::HtmlDocument& doc, gfx::Surface& surface, double offset) {
    surface.clear(gfx::Color::whiteColor());
    gfx::Context ctx(surface);
    ctx.translate(0, -offset);
    doc.draw(ctx, {0, offset, kWidth, kHeight});
}

void BM_AgreementLayoutAndFirstScreen(benchmark::State& state) {
    const std::string page = agreement();
    gfx::Surface surface(kWidth, kHeight, 2);
    for (auto _ : state) {
        html::HtmlDocument doc(page, "http://127.0.0.1:8002/web/agreement.html");
        doc.layout(kWidth, kHeight);
        drawScreen(doc, surface, 0);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BM_AgreementLayoutAndFirstScreen)->Unit(benchmark::kMillisecond);

void BM_AgreementScreenAfterScroll(benchmark::State& state) {
    const std::string page = agreement();
    html::HtmlDocument doc(page, "http://127.0.0.1:8002/web/agreement.html");
    const gfx::Size size = doc.layout(kWidth, kHeight);
    gfx::Surface surface(kWidth, kHeight, 2);
    drawScreen(doc, surface, 0);
    double offset = 0;
    for (auto _ : state) {
        offset += 37; // a finger's flick, wrapping at the end of the page
        if (offset > size.height - kHeight) offset = 0;
        drawScreen(doc, surface, offset);
    }
}
BENCHMARK(BM_AgreementScreenAfterScroll)->Unit(benchmark::kMillisecond);

} // namespace
