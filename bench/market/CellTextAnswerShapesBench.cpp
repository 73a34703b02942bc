// Screens whose cells show the texts of an answer, handed an answer of its
// costliest shape within the 8 MiB reply as the main loop hands one: the
// body split into record sets, the answer read, the screen taking it, laid
// out and drawn, and then scrolled once and drawn again. Reported per
// screen: the memory held once the screen shows the answer and at the most
// while it ran, as multiples of the answer's size, and the longest of the
// two steps (the answer, the scroll).
#include "../support/AllocationCounter.h"
#include "ScreenBounds.h"
#include "QuoteListScreen.h"

#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/kpSearchController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/GlobalConfig.h"
#include "shell/WatchList.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = RecordSetBuilder::Bytes;
using B = RecordSetBuilder;

constexpr std::size_t kReplyBytes = 8u << 20;
// What a screen may hold of an answer, as a multiple of its bytes: held
// once shown, and at the most while it took the answer.
using screenbound::kMostPeakTimes;

using screenbound::kStepTimed;

// A text of `bytes` 8-bit characters: words of letters and digits.
std::string longText(std::size_t bytes, char first) {
    static const std::string words = "Quorvel Holdings 600000 Shanghai Pudong Development ";
    std::string text;
    text.reserve(bytes);
    text.push_back(first);
    while (text.size() < bytes)
        text.push_back(words[text.size() % words.size()]);
    return text;
}

// A search answer: `rows` securities, each name a text of `nameBytes`.
Bytes searchAnswer(int rows, std::size_t nameBytes) {
    B set;
    set.column("code", B::Text).column("name", B::Text).column("exchid", B::Int32);
    for (int r = 0; r < rows; ++r)
        set.row({std::string(std::to_string(600000 + r)), longText(nameBytes, char('A' + r % 26)),
                 std::int64_t{1}});
    return B::body({set});
}

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A search answer of 100 securities whose code, name and market are
// followed by as many unnamed columns of a type the format does not know
// as the reply holds: each reads as the empty text.
Bytes unknownTypeColumns() {
    constexpr std::uint32_t rows = 100, width = 20;
    std::string ext;
    std::vector<std::uint32_t> at;
    for (std::uint32_t r = 0; r < rows; ++r) {
        at.push_back(std::uint32_t(ext.size()));
        ext += std::to_string(600000 + r) + "Demo" + std::to_string(r);
    }
    const Bytes text = {'0', 0, 0, 'c', 'o', 'd', 'e', 0, 0, 'n', 'a', 'm', 'e', 0, 0,
                        'e', 'x', 'c', 'h', 'i', 'd', 0, 0};
    const std::size_t fixed = 4 + 3 * 12 + 4 + rows * width + 4 + text.size() + 4 + ext.size();
    const std::uint32_t unknown = std::uint32_t((kReplyBytes - fixed) / 12);
    Bytes out;
    put32(out, 3 + unknown);
    // code and name: 8-bit texts; exchid: a 32-bit integer; then the
    // columns of type 50, without width, at the records' end.
    for (std::uint32_t v : {9u, 8u, 0u, 9u, 8u, 8u, 4u, 4u, 16u})
        put32(out, v);
    for (std::uint32_t c = 0; c < unknown; ++c) {
        put32(out, 50);
        put32(out, 0);
        put32(out, width);
    }
    put32(out, rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint32_t codeBytes = std::uint32_t(std::to_string(600000 + r).size());
        const std::uint32_t nameBytes = std::uint32_t(4 + std::to_string(r).size());
        put32(out, at[r]);
        put32(out, codeBytes);
        put32(out, at[r] + codeBytes);
        put32(out, nameBytes);
        put32(out, 1);
    }
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, std::uint32_t(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

// A quote list's answer of `rows` rows (codes from 600000, market 1): code
// and name, then as many unnamed columns of a type the format does not know
// as the reply holds (each the empty text, 12 bytes on the wire, no name),
// then seven prices, volume, amount, exchange and class.
Bytes unknownTypeRows(std::uint32_t rows) {
    const char* const names[] = {"code", "name", "zjcj", "zhd", "zdf", "zrsp", "jrkp",
                                 "zgcj", "zdcj", "cjsl", "cjje", "exchid", "classid"};
    const std::uint32_t types[] = {9, 9, 102, 102, 102, 102, 102, 102, 102, 5, 5, 4, 4};
    std::string ext;
    std::vector<std::uint32_t> at;
    for (std::uint32_t r = 0; r < rows; ++r) {
        at.push_back(std::uint32_t(ext.size()));
        ext += std::to_string(600000 + r) + "Demo" + std::to_string(r);
    }
    Bytes text = {'0', 0, 0};
    for (const char* name : names) {
        text.insert(text.end(), name, name + std::char_traits<char>::length(name));
        text.push_back(0);
        text.push_back(0);
    }
    constexpr std::uint32_t width = 8 + 8 + 7 * 4 + 2 * 8 + 2 * 4;
    const std::size_t fixed = 4 + 13 * 12 + 4 + rows * width + 4 + text.size() + 4 + ext.size();
    const std::uint32_t unknown = std::uint32_t((kReplyBytes - fixed) / 12);
    Bytes out;
    put32(out, 13 + unknown);
    std::uint32_t offset = 0;
    for (std::size_t c = 0; c < 13; ++c) {
        if (c == 2)
            for (std::uint32_t u = 0; u < unknown; ++u)
                for (std::uint32_t v : {50u, 0u, offset})
                    put32(out, v);
        const std::uint32_t w = types[c] == 9 || types[c] == 5 ? 8 : 4;
        for (std::uint32_t v : {types[c], w, offset})
            put32(out, v);
        offset += w;
    }
    put32(out, rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint32_t codeBytes = std::uint32_t(std::to_string(600000 + r).size());
        const std::uint32_t nameBytes = std::uint32_t(4 + std::to_string(r).size());
        for (std::uint32_t v : {at[r], codeBytes, at[r] + codeBytes, nameBytes})
            put32(out, v);
        for (int p = 0; p < 7; ++p)
            put32(out, std::uint32_t(B::packed(1000 + std::int32_t(r % 50) + p, 2)));
        for (std::uint64_t v : {std::uint64_t(123456789 + r), std::uint64_t(987654321 + r)}) {
            put32(out, std::uint32_t(v));
            put32(out, std::uint32_t(v >> 32));
        }
        put32(out, 1);
        put32(out, 0);
    }
    put32(out, std::uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put32(out, std::uint32_t(ext.size()));
    out.insert(out.end(), ext.begin(), ext.end());
    return out;
}

// A quote list's answer of one row of 13 columns (as the demo server
// names them), each a text of `cellBytes`; for the watch list, the row of
// its stock 600000 (code, market and class as they come, the other cells
// long).
Bytes oneRowOfLongCells(std::size_t cellBytes, bool watched = false) {
    B set;
    std::vector<B::Cell> row;
    for (const char* name : {"code", "name", "zjcj", "zhd", "zdf", "zrsp", "jrkp", "zgcj", "zdcj", "cjsl", "cjje",
                             "exchid", "classid"}) {
        set.column(name, B::Text);
        const std::string own = name == std::string("code")     ? "600000"
                                : name == std::string("exchid") ? "1"
                                                                : "0";
        const bool shortCell = watched && (own != "0" || name == std::string("classid"));
        row.emplace_back(std::in_place_type<std::string>, shortCell ? own : longText(cellBytes, name[0]));
    }
    set.row(std::move(row));
    return B::body({set});
}

// The text layouts allocate with malloc, which the counting operator new
// does not see: what the process holds is also read from the allocator
// (held) and from the kernel (its resident memory and the most of it since
// the mark was reset, for the peak).
std::size_t mallocHeld() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A line "Name:   1234 kB" of /proc/self/status, in bytes (0 when absent).
std::size_t statusBytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::size_t(std::stoull(line.substr(key.size()))) << 10;
    return 0;
}

// Sets the resident peak back to what is resident now; false when the
// kernel does not allow it.
bool resetResidentPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// One run of a screen: makes it in a window and draws it empty, hands it
// the answer, scrolls it; `shown` tells how much of the answer it shows.
struct Run {
    std::shared_ptr<ui::Window> window;
    std::function<bool(const Bytes&)> answer; // false: the answer was refused
    std::function<void()> scroll;
    std::function<std::size_t()> shown;
};

struct ScreenKind {
    const char* name;
    std::function<Bytes()> body;
    std::function<Run()> make;
};

std::shared_ptr<ZELBaseResponse> read(ZELBaseRequest& request, const Bytes& body) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    return sets ? ZELReadAnswer(request, *sets, body) : nullptr;
}

Run searchRun() {
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    auto search = std::make_shared<kpSearchController>();
    window->setRootViewController(search);
    window->makeKeyAndVisible();
    auto* s = search.get();
    Run run;
    run.window = window;
    run.answer = [s, search](const Bytes& body) {
        auto request = ZELRequest_Search::requestWithObserver(s, "600000");
        request->count = kpSearchController::kSearchCount;
        request->response = read(*request, body);
        if (!request->response) return false;
        s->responds(*request);
        return !s->bSearchErrorStatus();
    };
    run.scroll = [s] {
        auto* table = s->TableView();
        table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())});
    };
    run.shown = [s] { return s->bSearchErrorStatus() ? 0 : s->shownCount(); };
    return run;
}

// A list asking for `count` rows (a page of 15, the watch list its stocks).
Run listRun(std::int32_t menuId, std::int32_t count = 15) {
    auto list = std::make_shared<benchmarket::QuoteListScreen>(menuId, count);
    Run run;
    run.window = list->window;
    run.answer = [list](const Bytes& body) { return list->reply(body) > 0; };
    run.scroll = [list] {
        auto* container = list->grid->valueContainer();
        container->setContentOffset({container->bounds().width(), 0});
    };
    run.shown = [list] { return std::size_t(list->grid->numberOfRowsInSection(*list->grid->valueTable(), 0)); };
    return run;
}

// A watch list of the stocks 600000 on (market 1), `count` of them.
Run watchListRun(int count) {
    ZxhqMenuId = 7;
    WatchList().clear();
    for (int r = 0; r < count; ++r)
        WatchList().push_back(stockSelf(std::to_string(600000 + r), 1, 0, "Demo" + std::to_string(r)));
    return listRun(ZxhqMenuId, count);
}

const ScreenKind kScreens[] = {
    {"search, 10 securities with names of 800,000 bytes", [] { return searchAnswer(10, 800000); }, searchRun},
    {"search, 100 securities and columns of an unknown type filling the reply", unknownTypeColumns,
     searchRun},
    {"quote list, one row of 13 cells of 600,000 bytes", [] { return oneRowOfLongCells(600000); },
     [] { return listRun(21); }},
    {"watch list, one row of 10 cells of 600,000 bytes", [] { return oneRowOfLongCells(600000, true); },
     [] {
         ZxhqMenuId = 7;
         WatchList().clear();
         WatchList().push_back(stockSelf("600000", 1, 0, std::string("浦发银行")));
         return listRun(ZxhqMenuId);
     }},
    {"quote list, 15 rows of columns of an unknown type filling the reply", [] { return unknownTypeRows(15); },
     [] { return listRun(21); }},
    {"watch list, 100 rows of columns of an unknown type filling the reply",
     [] { return unknownTypeRows(100); }, [] { return watchListRun(100); }},
    // Texts ended by a zero byte, each declaring a length that runs far on.
    {"search, 20 securities whose code and name end at a zero byte, declaring 400,000 bytes",
     [] { return B::zeroEndedTexts(20, 400'000); }, searchRun},
    {"quote list, 20 such rows declaring 400,000 bytes", [] { return B::zeroEndedTexts(20, 400'000); },
     [] { return listRun(21); }},
    {"watch list, 20 such rows declaring 3 MB", [] { return B::zeroEndedTexts(20, 3'000'000); },
     [] { return watchListRun(20); }},
    // Long stretches of one text.
    {"watch list, 20 rows whose names are different 3 MB stretches of one text",
     [] { return B::namesOfStretches(20, 3'000'000, 1'000); }, [] { return watchListRun(20); }},
    {"watch list, 100 rows of 30 cells each naming another stretch of one 7 MiB text",
     [] { return B::cellsOfStretches(100, 30, 7u << 20, "name"); }, [] { return watchListRun(100); }},
};

void BM_CellTextAnswerOf8MiB(benchmark::State& state) {
    const ScreenKind& kind = kScreens[state.range(0)];
    state.SetLabel(kind.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    foundation::RunLoop::main().setVirtualClock(true);
    const Bytes body = kind.body();
    double held = 0, peak = 0, longest = 0;
    std::size_t shown = 0;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round a fresh screen, drawn once empty: what it holds then is
        // what the app held before the answer.
        Run run = kind.make();
        run.window->layoutTree();
        auto renderer = std::make_unique<ui::Renderer>(*run.window, 1);
        renderer->renderAll();
        const std::size_t before = benchsupport::bytesInUse();
        const std::size_t mallocBefore = mallocHeld();
        const bool residentPeak = resetResidentPeak();
        const std::size_t residentBefore = statusBytes("VmRSS");
        benchsupport::resetPeakBytes();
        state.ResumeTiming();

        auto step = [&](const std::function<void()>& what) {
            const auto start = std::chrono::steady_clock::now();
            what();
            run.window->layoutTree();
            benchmark::DoNotOptimize(renderer->render());
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
        };
        step([&] { refused = !run.answer(body) || refused; });
        step(run.scroll);

        state.PauseTiming();
        held = std::max({held, double(benchsupport::bytesInUse()) - double(before),
                         double(mallocHeld()) - double(mallocBefore)});
        peak = std::max({peak, held, double(benchsupport::peakBytes()) - double(before)});
        if (residentPeak) peak = std::max(peak, double(statusBytes("VmHWM")) - double(residentBefore));
        shown = run.shown();
        renderer.reset();
        run = {};
        foundation::RunLoop::main().poll();
        state.ResumeTiming();
    }
    const double size = double(body.size());
    state.counters["answer_MiB"] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["shown"] = double(shown);
    if (refused || shown == 0) {
        state.SkipWithError("the screen shows nothing of the answer");
    } else if (peak > kMostPeakTimes * size || (kStepTimed && longest > screenbound::kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, longest " +
                                    std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the screen took more than the answer's bytes allow: " + figures).c_str());
    }
}
BENCHMARK(BM_CellTextAnswerOf8MiB)
    ->DenseRange(0, int(std::size(kScreens)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
