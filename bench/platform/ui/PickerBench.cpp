// A picker whose rows are a server's texts (sites, cities, options) with a
// row of 7,000,000 bytes on one line among short ones, as a sheet shows it:
// made and drawn in one step, then turned to the long row and drawn, then
// past it and drawn. Reported: the longest step, which the main loop takes
// whole.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/PickerView.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace {

using namespace ui;

constexpr std::size_t kRowBytes = 7000000;
// The longest step the main loop may take, in the optimised build (the
// sanitizers' build runs the benchmark once, to see that it runs).
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr bool kStepTimed = false;
#else
constexpr bool kStepTimed = true;
#endif
constexpr double kLongestStepSeconds = 1.0;

struct Rows : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::string> titles;
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return int(titles.size()); }
    std::optional<std::string> titleForRow(PickerView&, int row, int) override {
        return titles[std::size_t(row)];
    }
};

std::string longRow() {
    std::string text = "华东站点 ";
    for (int i = 0; text.size() < kRowBytes; ++i)
        text += std::to_string(i) + "号行情服务器 ";
    std::size_t cut = kRowBytes;
    while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

void BM_PickerWithARowOf7MB(benchmark::State& state) {
    foundation::RunLoop::main().setVirtualClock(true);
    Rows rows;
    rows.titles = {"上海电信", longRow()};
    for (int i = 0; i < 8; ++i)
        rows.titles.push_back("北京联通 " + std::to_string(i + 1));
    double longest = 0;
    {
        auto window = std::make_shared<Window>(gfx::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        Renderer renderer(*window, 1);
        renderer.renderAll();
        for (auto _ : state) {
            auto step = [&](const std::function<void()>& work) {
                const auto start = std::chrono::steady_clock::now();
                work();
                window->layoutIfNeeded();
                benchmark::DoNotOptimize(renderer.render());
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                longest = std::max(longest, spent.count());
            };
            std::shared_ptr<PickerView> picker;
            step([&] {
                picker = View::create<PickerView>(gfx::Rect{0, 264, 320, 216});
                picker->setDataSource(&rows);
                picker->setDelegate(&rows);
                window->addSubview(picker);
                picker->reloadAllComponents();
            });
            step([&] { picker->selectRow(1, 0, false); });
            step([&] { picker->selectRow(5, 0, false); });
            step([&] { picker->removeFromSuperview(); });
            picker->setDataSource(nullptr);
            picker->setDelegate(nullptr);
        }
        Application::sharedApplication().resetForTesting();
    }
    state.counters["longest_ms"] = longest * 1000;
    if (kStepTimed && longest > kLongestStepSeconds)
        state.SkipWithError(
            ("the picker took more than a step: longest " + std::to_string(longest * 1000) + " ms").c_str());
}
BENCHMARK(BM_PickerWithARowOf7MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
