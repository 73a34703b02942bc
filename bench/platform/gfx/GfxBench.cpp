/*
 * Times text measuring and software drawing one operation at a time. Each benchmark builds its
 * font, surface, context and image before the loop, so only the measuring or drawing calls are
 * timed. The drawing ones reuse one surface without clearing it, so each pass paints over the
 * last.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"

using namespace gfx;

namespace {

// Measuring the same short mixed text again and again (a grid redrawing).
void BM_MeasureMixedText(benchmark::State& state) {
    const Font font = Font::system(14);
    // DoNotOptimize keeps the otherwise unused result, so the compiler cannot drop the call.
    for (auto _ : state)
        benchmark::DoNotOptimize(measureText("浦发银行600000", font));
}
BENCHMARK(BM_MeasureMixedText);

// Measuring texts never seen before (quotes that change every refresh).
void BM_MeasureFreshText(benchmark::State& state) {
    const Font font = Font::system(14);
    // The counter makes each pass's text differ: 现价1000000, then 现价1000001. Building the string is
    // timed too.
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(measureText("现价" + std::to_string(1000000 + n++), font));
}
BENCHMARK(BM_MeasureFreshText);

void BM_DrawTextLine(benchmark::State& state) {
    Surface surface(320, 44, 2);
    Context ctx(surface);
    const Font font = Font::boldSystem(16);
    for (auto _ : state)
        drawText(ctx, "上证指数 3012.45 +0.82%", {10, 12}, font, Color::whiteColor());
}
BENCHMARK(BM_DrawTextLine);

void BM_FillHundredRects(benchmark::State& state) {
    Surface surface(320, 480, 2);
    Context ctx(surface);
    for (auto _ : state) {
        // A 10 by 10 grid of 32 by 48 cells: i = 37 fills column 7, row 3, at (224, 144), with red
        // 0.7.
        for (int i = 0; i < 100; ++i) {
            ctx.setFillColor(Color::rgba((i % 10) / 10.0, 0.3, 0.6));
            ctx.fillRect({double(i % 10) * 32, double(i / 10) * 48, 30, 46});
        }
    }
}
BENCHMARK(BM_FillHundredRects);

void BM_FillFullScreen(benchmark::State& state) {
    Surface surface(320, 480, 2);
    Context ctx(surface);
    ctx.setFillColor(Color::white(0.9));
    for (auto _ : state)
        ctx.fillRect({0, 0, 320, 480});
}
BENCHMARK(BM_FillFullScreen);

// A nine-slice button background, as every custom button draws it.
void BM_DrawStretchedImage(benchmark::State& state) {
    BitmapContext art(30, 30, 2);
    art.setFillColor(Color::hex(0xD0342C));
    art.addRoundedRect({0, 0, 30, 30}, 6);
    art.fillPath();
    // The 6-point corners lie within the 10-point caps, so stretching to 140 by 40 leaves them
    // unscaled.
    const ImagePtr image = art.image()->stretchable(10, 10);
    Surface surface(320, 60, 2);
    Context ctx(surface);
    for (auto _ : state)
        ctx.drawImage(*image, {10, 10, 140, 40});
}
BENCHMARK(BM_DrawStretchedImage);

// A shadowed panel (an alert) on a full screen.
void BM_FillWithBlurredShadow(benchmark::State& state) {
    Surface surface(320, 480, 2);
    Context ctx(surface);
    ctx.setShadow({0, 3}, 8, Color::black().withAlpha(0.5));
    ctx.setFillColor(Color::white(0.95));
    for (auto _ : state) {
        // The path is added anew for each fill, while the shadow and colour set above stay in
        // force.
        ctx.addRoundedRect({20, 160, 280, 140}, 8);
        ctx.fillPath();
    }
}
BENCHMARK(BM_FillWithBlurredShadow);

} // namespace
