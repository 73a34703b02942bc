#pragma once
// A screen in a phone-sized window, driven a step at a time as the main loop
// drives it (on the real clock): each step does its work, lays the window
// out and draws it. It
// keeps the longest step and the memory held above what was held when it
// began (what operator new and malloc hold: text layouts allocate with
// malloc), now and at the most, sampled after each step.

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "ProcessStatus.h"
#include "foundation/RunLoop.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace benchsupport {

class ScreenSteps {
public:
    explicit ScreenSteps(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {
        window_->makeKeyAndVisible();
        window_->layoutTree();
        renderer_ = std::make_unique<ui::Renderer>(*window_, 1);
        renderer_->renderAll();
        foundation::RunLoop::main().poll();
        newBefore_ = double(bytesInUse());
        mallocBefore_ = double(mallocHeld());
        resetPeakBytes();
    }

    ui::Window& window() { return *window_; }

    void step(const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        window_->layoutTree();
        benchmark::DoNotOptimize(renderer_->render());
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        longest_ = std::max(longest_, spent.count());
        sample();
    }
    // The main loop runs as the app's does (on the real clock), a frame
    // drawn each sixtieth of a second between the turns the screen takes
    // (laying a long text out), until `done` holds at a frame. A turn shows
    // as a frame that comes late: its lateness counts as a step.
    void turns(const std::function<bool()>& done) {
        constexpr double kFrame = 1.0 / 60;
        auto& loop = foundation::RunLoop::main();
        if (done()) return;
        auto last = std::chrono::steady_clock::now();
        std::function<void()> frame = [&] {
            const std::chrono::duration<double> late = std::chrono::steady_clock::now() - last;
            longest_ = std::max(longest_, late.count() - kFrame);
            step([] {});
            last = std::chrono::steady_clock::now();
            if (done())
                loop.stop();
            else
                loop.schedule(kFrame, frame);
        };
        loop.schedule(kFrame, frame);
        loop.run();
    }

    double longest() const { return longest_; }
    double held() const {
        return std::max(double(bytesInUse()) - newBefore_, double(mallocHeld()) - mallocBefore_);
    }
    double peak() const { return std::max({peak_, held(), double(peakBytes()) - newBefore_}); }

private:
    void sample() { peak_ = std::max(peak_, held()); }

    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<ui::Renderer> renderer_;
    double newBefore_ = 0, mallocBefore_ = 0;
    double longest_ = 0, peak_ = 0;
};

} // namespace benchsupport
