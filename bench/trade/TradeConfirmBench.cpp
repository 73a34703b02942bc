// A confirmation of a long text from the counter, as a fund purchase's risk
// prompt shows its risk notice: "风险提示" with the notice and "\n是否确认申购",
// its lines kept whole. The notice is 7,000,000 bytes (within an 8 MiB
// reply): one line of Chinese, one line of words, or short lines. Shown as
// the main loop shows it: made, sized and drawn in one step; the rest of the
// text laid out on the loop's turns, between frames drawn each sixtieth of a
// second (a turn shows as a late frame); scrolled to its end and drawn;
// closed by "取消". Reported per shape: the longest step, the step that
// shows it, the number of steps, and the memory held while it is up and at
// the most, as multiples of the text's bytes.
#include "../market/ScreenBounds.h"
#include "../support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/AlertMessageView.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace {

using screenbound::kLongestStepSeconds;
using screenbound::kMostPeakTimes;
using screenbound::kStepTimed;

constexpr std::size_t kNoticeBytes = 7000000;
constexpr std::chrono::duration<double> kFrame(1.0 / 60);

struct Shape {
    const char* name;
    std::string piece; // numbered and repeated to fill the notice
};

const Shape kShapes[] = {
    {"one line of Chinese", "本基金为混合型基金，其预期风险和预期收益高于债券型基金和货币市场基金。"},
    {"one line of words", "The fund may lose value; past returns do not promise future ones. "},
    {"short lines", "条 风险等级:R4\n"},
};

// The piece again and again, each time with its own number (a text that
// repeats would find its layouts laid out before), to the notice's size.
std::string noticeOf(const Shape& shape) {
    std::string text;
    for (int i = 0; text.size() < kNoticeBytes; ++i)
        text += std::to_string(i) + shape.piece;
    std::size_t cut = kNoticeBytes;
    while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

void BM_RiskNoticeConfirmationOf7MB(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    state.SetLabel(shape.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    auto& loop = foundation::RunLoop::main();
    loop.setVirtualClock(false);
    const std::string message = noticeOf(shape) + "\n是否确认申购";
    double held = 0, peak = 0, longest = 0, shown = 0, steps = 0;
    bool whole = false;
    {
        auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        ui::Renderer renderer(*window, 1);
        renderer.renderAll();
        for (auto _ : state) {
            const std::size_t before = benchsupport::bytesInUse();
            benchsupport::resetPeakBytes();
            int count = 0;
            auto step = [&](const std::function<void()>& work) {
                const auto start = std::chrono::steady_clock::now();
                work();
                window->layoutIfNeeded();
                benchmark::DoNotOptimize(renderer.render());
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                longest = std::max(longest, spent.count());
                ++count;
            };
            std::shared_ptr<ui::AlertView> alert;
            step([&] {
                alert = TradeAlerts::showConfirm("风险提示", message, nullptr, "确定",
                                                 gfx::Color::rgb255(157, 7, 18));
            });
            shown = longest;
            // The rest as the app's loop runs: a frame drawn each sixtieth of
            // a second, between the turns that lay the text out; a turn shows
            // as a frame that comes late. Once laid out, the text is scrolled
            // to its end.
            ui::AlertMessageView& text = alert->messageScrollView();
            bool scrolled = false;
            auto last = std::chrono::steady_clock::now();
            std::function<void()> frame = [&] {
                const std::chrono::duration<double> late = std::chrono::steady_clock::now() - last - kFrame;
                longest = std::max(longest, late.count());
                const bool end = text.isLaidOutWhole();
                step([&] {
                    if (end) text.setContentOffset(text.maximumContentOffset());
                });
                scrolled = end;
                last = std::chrono::steady_clock::now();
                if (scrolled)
                    loop.stop();
                else
                    loop.schedule(kFrame.count(), frame);
            };
            loop.schedule(kFrame.count(), frame);
            loop.run();
            whole = text.isLaidOutWhole() && !text.isHidden() && text.contentOffset().y > 0 &&
                    text.contentSize().height == double(text.lineStarts().size()) * text.font().lineHeight();
            held = std::max(held, double(benchsupport::bytesInUse()) - double(before));
            peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
            step([&] { alert->tapButton(1); });
            alert.reset();
            loop.poll();
            steps = count;
        }
        ui::Application::sharedApplication().resetForTesting();
    }
    const double size = double(message.size());
    state.counters["text_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["shown_ms"] = shown * 1000;
    state.counters["steps"] = steps;
    if (!whole) {
        state.SkipWithError("the confirmation does not lay its text out whole");
    } else if (peak > kMostPeakTimes * size || (kStepTimed && longest > kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " + std::to_string(peak / size) +
                                    "x, longest " + std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the confirmation took more than its text allows: " + figures).c_str());
    }
}
BENCHMARK(BM_RiskNoticeConfirmationOf7MB)
    ->DenseRange(0, int(std::size(kShapes)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
