// An alert with a message of 1 MB (short lines; one paragraph), or a title
// of 1 MB in one paragraph over a short message, shown as the main loop
// shows one: made, measured and drawn; the rest of the text laid out, a step
// a turn; then scrolled to its end and drawn again. Reported per shape: the
// memory held while it is up and at the most, as multiples of the long
// text's bytes, and the longest of the steps.
#include "../../support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// What an alert may hold of its message, as a multiple of its bytes, and
// the longest a main-loop step may take.
constexpr double kMostHeldTimes = 64;
constexpr double kLongestStep = 1.0;
constexpr std::size_t kMessageBytes = 1 << 20;

std::string message(bool lines) {
    std::string text;
    if (lines) {
        for (int i = 0; text.size() < kMessageBytes; ++i)
            text += "第" + std::to_string(i) + "行 研报摘要\n";
    } else {
        while (text.size() < kMessageBytes)
            text += "公司业绩稳定增长，维持买入评级。Revenue grew 12% year on year; ";
    }
    return text;
}

// state.range(0): 0 short lines, 1 one paragraph, 2 a title of one
// paragraph.
void BM_AlertWithAMegabyteMessage(benchmark::State& state) {
    const bool lines = state.range(0) == 0;
    const bool title = state.range(0) == 2;
    state.SetLabel(lines ? "1 MB of short lines" : title ? "a title of 1 MB in one paragraph" : "1 MB in one paragraph");
    foundation::RunLoop::main().setVirtualClock(true);
    const std::string text = message(lines);
    double held = 0, peak = 0, longest = 0;
    int steps = 0;
    {
        auto window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        Renderer renderer(*window);
        renderer.renderAll();
        for (auto _ : state) {
            const std::size_t before = benchsupport::bytesInUse();
            benchsupport::resetPeakBytes();
            auto step = [&](auto&& work) {
                const auto start = std::chrono::steady_clock::now();
                work();
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                longest = std::max(longest, spent.count());
                ++steps;
            };
            std::shared_ptr<AlertView> alert;
            step([&] {
                alert = title ? View::create<AlertView>(text, "摘要", nullptr, std::string("关闭"))
                              : View::create<AlertView>("研报", text, nullptr, std::string("关闭"));
                alert->show();
                window->layoutIfNeeded();
                renderer.render();
            });
            AlertMessageView& scroll = alert->messageScrollView();
            for (bool more = true; more;)
                step([&] {
                    more = scroll.layOutMore();
                    renderer.render();
                });
            step([&] {
                scroll.setContentOffset(scroll.maximumContentOffset());
                renderer.render();
            });
            held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
            peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
            alert->tapButton(0);
            alert.reset();
            foundation::RunLoop::main().poll();
            renderer.render();
        }
        Application::sharedApplication().resetForTesting();
    }
    const double size = double(text.size());
    state.counters["message_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["steps"] = double(steps) / double(state.iterations());
    if (held > kMostHeldTimes * size || longest > kLongestStep) {
        const std::string figures =
            "held " + std::to_string(held / size) + "x, longest " + std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the alert cost more than its message allows: " + figures).c_str());
    }
}
BENCHMARK(BM_AlertWithAMegabyteMessage)->DenseRange(0, 2)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
