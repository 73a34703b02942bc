// The web view on a phone screen at scale 2, through the renderer: the
// 20 KB e-signature agreement given as HTML, laid out and painted; then the
// screen painted again after each scroll step.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/RunLoop.h"
#include "gfx/Image.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// Both benchmarks build a WebScreen, which puts a web view in a key window with a renderer over
// it, and load the page that agreement() reads from the resource directory. The first times
// loading and a full paint together, on one view reused by each pass. The second loads and paints
// once before its loop, so only the scroll step and render() are timed. A page file that can't be
// opened gives an empty string.
std::string agreement() {
    std::ifstream in(gfx::Image::resourceDirectory() + "/firmsim/web/agreement.html");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct WebScreen {
    std::unique_ptr<Window> window;
    std::shared_ptr<WebView> web;
    std::unique_ptr<Renderer> renderer;

    WebScreen() {
        foundation::RunLoop::main().setVirtualClock(true);
        window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 480));
        web = View::create<WebView>(gfx::Rect(0, 20, 320, 460));
        window->addSubview(web);
        window->makeKeyAndVisible();
        renderer = std::make_unique<Renderer>(*window);
    }
    // The body runs before the members are destroyed, so the view leaves the window and the loop
    // is polled while window, view and renderer still exist.
    ~WebScreen() {
        window->removeAllSubviews();
        foundation::RunLoop::main().poll();
    }
};

void BM_WebViewShowsTheAgreement(benchmark::State& state) {
    const std::string page = agreement();
    WebScreen screen;
    for (auto _ : state) {
        screen.web->loadHTMLString(page, "http://127.0.0.1:8002/web/agreement.html");
        screen.renderer->renderAll();
    }
    state.counters["height"] = screen.web->scrollView().contentSize().height;
}
BENCHMARK(BM_WebViewShowsTheAgreement)->Unit(benchmark::kMillisecond);

void BM_WebViewRepaintAfterScroll(benchmark::State& state) {
    WebScreen screen;
    screen.web->loadHTMLString(agreement(), "http://127.0.0.1:8002/web/agreement.html");
    screen.renderer->renderAll();
    ScrollView& scroll = screen.web->scrollView();
    const double end = scroll.maximumContentOffset().y;
    double offset = 0;
    for (auto _ : state) {
        // Goes back to the top rather than past the end: with an end of 100 the offsets run 37,
        // 74, 0, 37.
        offset = offset + 37 > end ? 0 : offset + 37;
        scroll.setContentOffset({0, offset});
        screen.renderer->render();
    }
}
BENCHMARK(BM_WebViewRepaintAfterScroll)->Unit(benchmark::kMillisecond);

} // namespace
