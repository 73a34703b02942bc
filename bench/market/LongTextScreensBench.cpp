// The screens that show one long text (the F10 page and a news article),
// handed an answer of one text of 7,000,000 bytes in one paragraph (and the
// F10 page an 8 MiB answer of a block per byte, a line each), as the main
// loop hands one: the body split into record sets, the answer read, the
// screen's responds, the window laid out and drawn; then the loop's turns
// that lay the rest of the text out, each with the window drawn after it,
// and the text scrolled to its middle and its end and drawn. Reported per
// screen and shape: the memory held once the text is laid out and at the
// most on the way, as multiples of the answer's size (what malloc holds, and
// the pages the process touched), the longest step and the number of steps.
#include "../support/AllocationCounter.h"
#include "OneByteAnswerShapes.h"
#include "ScreenBounds.h"

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELTCRS.h"
#include "market/kpF10Controller.h"
#include "news/KTNewsTitle.h"
#include "news/KTUINewsInfoController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/stockSelf.h"
#include "shell/GlobalConfig.h"
#include "ui/Renderer.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace onebyte;

using screenbound::kMostPeakTimes;

using screenbound::kStepTimed;
using screenbound::kLongestStepSeconds;

constexpr std::size_t kTextAnswerBytes = 7000000;
constexpr std::chrono::duration<double> kFrame(1.0 / 60);

// What malloc holds (operator new's blocks among them).
std::size_t mallocHeld() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The most memory the process had in its pages since the last reset (0 where
// the system does not tell).
std::size_t peakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::size_t(std::stoull(line.substr(6))) * 1024;
    return 0;
}
std::size_t resident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::size_t(std::stoull(line.substr(6))) * 1024;
    return 0;
}
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One record set of text columns (UTF-16 or 8-bit), one record.
Bytes textRecord(const std::string& info, const std::vector<std::pair<std::string, std::string>>& cells,
                 bool wide) {
    std::vector<std::string> names;
    Bytes out, records, ext;
    put32(out, std::uint32_t(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        put32(out, wide ? 101 : 9);
        put32(out, 8);
        put32(out, std::uint32_t(8 * i));
        names.push_back(cells[i].first);
    }
    put32(out, 1);
    for (const auto& [name, text] : cells) {
        const std::string bytes = wide ? [&] {
            const auto w = foundation::text::toUtf16le(text);
            return std::string(w.begin(), w.end());
        }()
                                       : text;
        put32(records, std::uint32_t(ext.size()));
        put32(records, std::uint32_t(bytes.size()));
        ext.insert(ext.end(), bytes.begin(), bytes.end());
    }
    out.insert(out.end(), records.begin(), records.end());
    const Bytes text = textArea(info, names);
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, std::uint32_t(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

struct Shape {
    const char* name;
    bool wide;         // sent as UTF-16 (two bytes a character here)
    std::string piece; // repeated to fill the answer
};

const Shape kShapes[] = {
    {"Chinese", true, "公司主营业务为证券经纪、投资银行与资产管理，2024年营业收入12,345.67万元，同比增长8.9%。"},
    {"words", false, "The company's quarterly revenue grew 8.9 percent to 12,345.67 million yuan. "},
};

// The shape's piece again and again, each time with its own number (a
// text that repeats would find its layouts laid out before), to the
// answer's size.
std::string paragraphOf(const Shape& shape) {
    const std::size_t chars = shape.wide ? kTextAnswerBytes / 2 : kTextAnswerBytes;
    std::string text;
    std::size_t n = 0;
    for (int i = 0; n < chars; ++i) {
        const std::string piece = std::to_string(i) + " " + shape.piece;
        for (const char* p = piece.c_str(); *p && n < chars;) {
            const auto c = static_cast<unsigned char>(*p);
            const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            text.append(p, len);
            p += len;
            ++n;
        }
    }
    return text;
}

// A screen in a phone-sized window: its text view, and the answer handed to
// it as the loop hands one.
struct Screen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> controller;
    std::function<ui::TextView*()> text;
    std::function<void(const Bytes&)> answer;
};

void handTo(ZELBaseRequest& request, ZELQuoteObserver& observer, const Bytes& body) {
    {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        request.response = sets ? ZELReadAnswer(request, *sets, body) : nullptr;
    }
    if (request.response) observer.responds(request);
    request.response.reset();
}

Screen f10Page() {
    auto page = std::make_shared<kpF10Controller>();
    page->setStock(stockSelf::stockSelfWithCode("600000", 1, 1, std::string("浦发银行")));
    auto* p = page.get();
    return Screen{nullptr, page, [p] { return p->textView(); },
                  [p](const Bytes& body) {
                      auto request = ZELRequest_F10_XXLD_Content::requestWithObserver(p, "600000", 1, "9", "20240102");
                      handTo(*request, *p, body);
                  }};
}

Screen newsArticle() {
    foundation::UserDefaults::standard().setBool("is_first_login", true);
    auto& manager = ZELManager::sharedZELManager();
    manager.setSender([](ZELRequestObserver&, const std::string&, std::uint32_t) {});
    manager.setBconnected(true);
    auto title = std::make_shared<KTNewsTitle>();
    title->nID = "1001";
    title->title = "公司公告";
    auto page = std::make_shared<KTUINewsInfoController>(title);
    auto* p = page.get();
    return Screen{nullptr, page, [p] { return p->textView(); },
                  [p](const Bytes& body) {
                      auto& queue = ZELManager::sharedZELManager().requestQueue();
                      if (queue.empty()) return;
                      auto request = queue.back();
                      handTo(*request, *p, body);
                  }};
}

struct Kind {
    const char* name;
    std::function<Screen()> make;
    std::function<Bytes(const std::string&, bool)> body;
};

const Kind kF10 = {"F10 page", f10Page,
                   [](const std::string& text, bool wide) { return textRecord("", {{"content", text}}, wide); }};
const Kind kArticle = {"news article", newsArticle, [](const std::string& text, bool wide) {
                           return textRecord("get news content", {{"ptitle", "公司公告"}, {"psummurize", text}}, wide);
                       }};

// A row: a screen and the answer it is handed.
struct Row {
    const Kind* kind;
    std::string shape;
    std::function<Bytes()> body;
};

Row paragraphRow(const Kind& kind, const Shape& shape) {
    return {&kind, std::string("one paragraph of ") + shape.name,
            [&kind, &shape] { return kind.body(paragraphOf(shape), shape.wide); }};
}

const Row kRows[] = {
    paragraphRow(kF10, kShapes[0]),
    paragraphRow(kF10, kShapes[1]),
    // A block per byte, a line each: the most lines per byte.
    {&kF10, "a line per byte", [] { return oneByteRecords("", "content"); }},
    paragraphRow(kArticle, kShapes[0]),
    paragraphRow(kArticle, kShapes[1]),
};

void BM_LongTextScreenOf7MB(benchmark::State& state) {
    const Row& row = kRows[state.range(0)];
    const Kind& kind = *row.kind;
    state.SetLabel(std::string(kind.name) + ", " + row.shape);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    foundation::RunLoop::main().setVirtualClock(false);
    const Bytes body = row.body();
    double held = 0, peak = 0, peakPages = 0, longest = 0, steps = 0;
    bool whole = false;
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen = kind.make();
        screen.window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        screen.window->setRootViewController(screen.controller);
        screen.window->makeKeyAndVisible();
        screen.window->layoutTree();
        auto renderer = std::make_unique<ui::Renderer>(*screen.window, 1);
        renderer->renderAll();
        foundation::RunLoop::main().poll();
        const double before = double(mallocHeld());
        const double beforeNew = double(benchsupport::bytesInUse());
        const double beforePages = double(resident());
        benchsupport::resetPeakBytes();
        resetPeakResident();
        double sampled = 0;
        std::size_t count = 0;
        auto step = [&](const std::function<void()>& work) {
            const auto start = std::chrono::steady_clock::now();
            work();
            screen.window->layoutTree();
            benchmark::DoNotOptimize(renderer->render());
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
            sampled = std::max(sampled, double(mallocHeld()) - before);
            ++count;
        };
        state.ResumeTiming();

        step([&] { screen.answer(body); });
        // The rest as the app's loop runs: a frame drawn each sixtieth of a
        // second, between the turns that lay the text out; a turn shows as
        // a frame that comes late.
        ui::TextView* view = screen.text();
        auto& loop = foundation::RunLoop::main();
        int scrolled = 0;
        auto last = std::chrono::steady_clock::now();
        std::function<void()> frame = [&] {
            const std::chrono::duration<double> late = std::chrono::steady_clock::now() - last - kFrame;
            longest = std::max(longest, late.count());
            if (view->isLaidOut() && scrolled < 2) {
                const double y = (view->contentSize().height - view->bounds().height()) * (++scrolled / 2.0);
                view->setContentOffset({0, std::max(0.0, y)});
            }
            step([] {});
            last = std::chrono::steady_clock::now();
            if (view->isLaidOut() && scrolled == 2)
                loop.stop();
            else
                loop.schedule(kFrame.count(), frame);
        };
        loop.schedule(kFrame.count(), frame);
        loop.run();
        state.PauseTiming();
        whole = view->text().size() >= body.size() / 2 &&
                view->contentSize().height == view->textHeight() + 2 * ui::TextView::kInset &&
                view->textHeight() > 1000 * view->font().lineHeight();
        held = std::max(held, double(mallocHeld()) - before);
        peak = std::max({peak, sampled, double(benchsupport::peakBytes()) - beforeNew});
        peakPages = std::max(peakPages, double(peakResident()) - beforePages);
        steps = double(count);
        renderer.reset();
        screen.window->setRootViewController(nullptr);
        screen = {};
        ZELManager::sharedZELManager().resetForTesting();
        foundation::RunLoop::main().poll();
        state.ResumeTiming();
    }
    const double size = double(body.size());
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["peak_pages_x"] = peakPages / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["steps"] = steps;
    if (!whole) {
        state.SkipWithError("the screen does not show the text whole");
    } else if (peak > kMostPeakTimes * size || (kStepTimed && longest > kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " + std::to_string(peak / size) +
                                    "x, longest " + std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the screen took more than the answer's bytes allow: " + figures).c_str());
    }
}
BENCHMARK(BM_LongTextScreenOf7MB)
    ->DenseRange(0, int(std::size(kRows)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
