// A trade page's list sheet (banks, accounts, products) whose row is a text
// of the counter's as long as a reply allows: a bank's name of 7,000,000
// bytes on one line, among short ones, as the list of banks of a transfer
// shows it. Shown as the main loop shows it: made, laid out and drawn in one
// step; scrolled to its end and drawn; closed by its back button. Reported:
// the longest step and the memory held at the most, as a multiple of the
// long row's bytes.
#include "../market/ScreenBounds.h"
#include "../support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/MenuListView.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace {

using screenbound::kLongestStepSeconds;
using screenbound::kMostPeakTimes;
using screenbound::kStepTimed;

constexpr std::size_t kRowBytes = 7000000;

struct Closer : MenuListViewDelegate {
    std::weak_ptr<ui::AlertView> alert;
    int chosen = -2;
    void menuSelected(int index) override {
        chosen = index;
        if (auto held = alert.lock()) held->dismissWithClickedButtonIndex(0, false);
    }
};

// One line of a bank's name and its numbered words, to the row's size.
std::string longRow() {
    std::string text = "招商银行 ";
    for (int i = 0; text.size() < kRowBytes; ++i)
        text += std::to_string(i) + "号支行代收付结算专户 ";
    std::size_t cut = kRowBytes;
    while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

void BM_ListSheetWithARowOf7MB(benchmark::State& state) {
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    foundation::RunLoop::main().setVirtualClock(true);
    std::vector<std::string> items = {"工商银行 6222 0000 1111", longRow()};
    for (int i = 0; i < 12; ++i)
        items.push_back("建设银行 6217 0000 " + std::to_string(1000 + i));
    double peak = 0, longest = 0;
    {
        auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        ui::Renderer renderer(*window, 1);
        renderer.renderAll();
        for (auto _ : state) {
            const std::size_t before = benchsupport::bytesInUse();
            benchsupport::resetPeakBytes();
            auto step = [&](const std::function<void()>& work) {
                const auto start = std::chrono::steady_clock::now();
                work();
                window->layoutIfNeeded();
                benchmark::DoNotOptimize(renderer.render());
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                longest = std::max(longest, spent.count());
            };
            Closer closer;
            std::shared_ptr<MenuListView> list;
            step([&] {
                list = std::make_shared<MenuListView>(gfx::Rect{0, 0, 280, 320}, items, "选择银行账号");
                list->setM_delegate(&closer);
                closer.alert = TradeAlerts::showHostingAlert(TradeAlerts::kSheetTitle, list, nullptr);
            });
            step([&] { list->selectMenuIndex(int(items.size()) - 1); });
            step([&] { list->selectMenuIndex(1); });
            peak = std::max(peak, double(benchsupport::peakBytes()) - double(before));
            step([&] { list->closeView(); });
            list.reset();
            foundation::RunLoop::main().poll();
        }
        ui::Application::sharedApplication().resetForTesting();
    }
    const double size = double(kRowBytes);
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    if (peak > kMostPeakTimes * size || (kStepTimed && longest > kLongestStepSeconds)) {
        const std::string figures =
            "peak " + std::to_string(peak / size) + "x, longest " + std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the list sheet took more than its rows allow: " + figures).c_str());
    }
}
BENCHMARK(BM_ListSheetWithARowOf7MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
