// Rendering speed of a full screen, of one label's repaint and of one frame
// of an animated push across the whole screen, at scale 2.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

namespace {

using namespace ui;

// A quote list: a header of labels over a table of rows with two labels each.
class QuotePage : public ViewController, public TableViewDataSource {
public:
    std::shared_ptr<TableView> table;
    // Kept in the order of the titles, so a benchmark can reach one label of a page already on
    // screen by its index.
    std::vector<std::shared_ptr<Label>> header;

    void loadView() override {
        auto root = View::create(gfx::Rect(0, 0, 320, 416));
        root->setBackgroundColor(gfx::Color::whiteColor());
        // Four to a line, in the order the loop places them: index 1 is the heading 最新价, which
        // BM_RepaintOneLabel rewrites.
        static const char* const titles[] = {"名称代码",     "最新价", "涨跌幅", "成交量",
                                             "上证 3218.05", "+12.36", "+0.39%", "2.1亿",
                                             "深证 10521.3", "-8.52",  "-0.08%", "3.4亿"};
        for (int i = 0; i < 12; ++i) {
            auto label = View::create<Label>(gfx::Rect(5 + 80 * (i % 4), 4 + 22 * (i / 4), 75, 22));
            label->setText(titles[i]);
            header.push_back(label);
            root->addSubview(label);
        }
        table = View::create<TableView>(gfx::Rect(0, 72, 320, 295));
        table->setDataSource(this);
        root->addSubview(table);
        // A strip of figures under the table (buy and sell levels).
        for (int i = 0; i < 12; ++i) {
            // Six to a line, starting 2 points below the table, which ends at 367. The last line
            // ends at 392 + 21 = 413, within the root's 416.
            auto figure = View::create<Label>(gfx::Rect(2 + 53 * (i % 6), 369 + 23 * (i / 6), 51, 21));
            figure->setText(i % 2 ? "12.35" : "买一");
            figure->setBackgroundColor(gfx::Color::white(0.95));
            root->addSubview(figure);
        }
        setView(root);
    }
    ~QuotePage() override {
        // The table is shared and may outlive the page, so it must not keep a pointer to it. It is
        // null if loadView never ran.
        if (table) table->setDataSource(nullptr);
    }
    int numberOfRowsInSection(TableView&, int) override { return 100; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tv, IndexPath path) override {
        // A reused cell still carries another row's texts, so both are set again on every call,
        // whether the cell is new or not.
        auto cell = tv.dequeueReusableCellWithIdentifier("q");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "q");
        char text[32];
        std::snprintf(text, sizeof text, "招商银行 600%03d", path.row);
        cell->textLabel().setText(text);
        // Row 10 shows 600010 above and 1.30% here. Both texts fit the 32 bytes: the longer, with
        // its Chinese name in UTF-8, takes 19 and the terminator.
        std::snprintf(text, sizeof text, "%.2f%%", path.row * 0.13);
        if (Label* d = cell->detailTextLabel()) d->setText(text);
        return cell;
    }
};

// The quote list inside navigation and tab bars, drawn once before any timing starts. Members are
// destroyed in reverse order, so the renderer goes before the window it was made from.
struct Screen {
    std::unique_ptr<Window> window;
    std::shared_ptr<QuotePage> page;
    std::shared_ptr<NavigationController> nav;
    std::unique_ptr<Renderer> renderer;

    Screen() {
        // Time on the main loop then moves by calls such as advance(), not by the wall clock. The
        // setting belongs to the shared loop and stays on after the Screen is gone.
        foundation::RunLoop::main().setVirtualClock(true);
        window = std::make_unique<Window>(gfx::Rect(0, 0, 320, 480));
        page = std::make_shared<QuotePage>();
        nav = std::make_shared<NavigationController>(page);
        page->setTitle("沪深排行");
        auto tabs = std::make_shared<TabBarController>();
        std::vector<std::shared_ptr<ViewController>> pages{nav};
        for (const char* t : {"自选", "资讯", "交易", "更多"}) {
            pages.push_back(std::make_shared<ViewController>());
            pages.back()->setTitle(t);
        }
        tabs->setViewControllers(pages);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        renderer = std::make_unique<Renderer>(*window);
        renderer->renderAll();
    }
    ~Screen() {
        window->setRootViewController(nullptr);
        // Runs what taking down the controllers left due on the loop, while the window and the
        // renderer still exist.
        foundation::RunLoop::main().poll();
    }
};

int countViews(const View& v) {
    int n = 1;
    for (const auto& s : v.subviews())
        n += countViews(*s);
    return n;
}

void BM_RenderFullScreen(benchmark::State& state) {
    Screen screen;
    for (auto _ : state)
        screen.renderer->renderAll();
    state.counters["views"] = countViews(*screen.window);
}
BENCHMARK(BM_RenderFullScreen)->Unit(benchmark::kMillisecond);

void BM_RepaintOneLabel(benchmark::State& state) {
    Screen screen;
    // The header is filled by loadView, so this relies on the Screen's constructor having brought
    // the page's view up.
    Label& label = *screen.page->header[1];
    int i = 0;
    for (auto _ : state) {
        // The label starts as 最新价 and the first pass writes 现价, so every pass changes the text and
        // leaves something to repaint.
        label.setText((i++ & 1) ? "最新价" : "现价");
        screen.renderer->render();
    }
}
BENCHMARK(BM_RepaintOneLabel)->Unit(benchmark::kMicrosecond);

// One display frame (1/60 s) of a page pushed over the quote list: the new
// page slides in over the whole content area while a picture of the old one
// slides out. A new push starts (untimed) whenever one arrives.
void BM_PushAnimationFrame(benchmark::State& state) {
    // A process-wide switch: the inner block destroys the Screen before it is turned off again
    // below.
    Animation::setDrawsMotion(true);
    {
        Screen screen;
        auto& loop = foundation::RunLoop::main();
        auto pushed = std::make_shared<QuotePage>();
        auto push = [&] {
            // The same page object is pushed each time, so it has to leave the stack first. The
            // second of loop time and the render let the pop settle, so that its cost stays out of
            // the timed frames.
            screen.nav->popToRootViewControllerAnimated(false);
            loop.advance(1);
            screen.renderer->render();
            screen.nav->pushViewController(pushed, true);
        };
        push();
        for (auto _ : state) {
            // Nothing moving means the last slide has ended; without a new push the remaining
            // frames would measure a still screen.
            if (Animation::movingCount() == 0) {
                state.PauseTiming();
                push();
                state.ResumeTiming();
            }
            loop.advance(1.0 / 60);
            screen.renderer->render();
        }
        // The loop may stop in the middle of a slide; this takes the pushed page off the stack
        // before it and the Screen are destroyed.
        screen.nav->popToRootViewControllerAnimated(false);
    }
    Animation::setDrawsMotion(false);
}
BENCHMARK(BM_PushAnimationFrame)->Unit(benchmark::kMillisecond);

} // namespace
