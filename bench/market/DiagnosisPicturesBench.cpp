// The stock diagnosis page handed its three chart answers, each a PNG of
// 8192 x 8192 pixels of one colour (the largest side a picture may have,
// deflated at best), in one turn of the main loop as a read of the socket
// may hand them, then the window laid out and drawn; then the loop's turns
// until the three charts show (the pictures are decoded a piece a turn),
// and the window drawn with them. One row per format: 8-bit grey, and the
// formats that cost most: 16 bits a channel (colour and alpha, interlaced,
// some 520 KB each), one bit a pixel, a palette with alphas. Reported: the
// memory the process holds once the three charts show and at the most while
// they came (its resident size, which counts the pictures' pixels, as
// multiples of the three answers' bytes), and the longest step of the loop.
#include "../support/ProcessStatus.h"
#include "ScreenBounds.h"

#include "firmsim/RecordSet.h"
#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/kpStockDiagnosisController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELBaseResponse.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/GlobalConfig.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using screenbound::kMostPeakTimes;

using screenbound::kStepTimed;

void putBigEndian(Bytes& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, std::uint32_t(crc32(0L, out.data() + start, uInt(out.size() - start))));
}

// A PNG format, and the byte its rows are filled with.
struct Shape {
    const char* name;
    int colorType; // 0 grey, 2 colour, 3 palette, 4 grey and alpha, 6 colour and alpha
    int depth;
    bool interlaced;
    std::uint8_t fill;
};

const Shape kShapes[] = {
    {"8-bit grey", 0, 8, false, 0x80},
    {"16-bit colour and alpha, interlaced", 6, 16, true, 0x80},
    {"16-bit colour", 2, 16, false, 0x80},
    {"1-bit grey, interlaced", 0, 1, true, 0x5a},
    {"8-bit palette with alphas, interlaced", 3, 8, true, 0x01},
};

// A PNG of side x side pixels of the shape, its rows (or each pass's rows)
// deflated at best as they are made, never held whole.
Bytes plainPng(const Shape& shape, std::uint32_t side) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t bits = std::size_t(channels[shape.colorType]) * std::size_t(shape.depth);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    Bytes packed, row, out(1 << 16);
    auto feed = [&](const std::uint8_t* data, std::size_t size, int flush) {
        z.next_in = const_cast<std::uint8_t*>(data);
        z.avail_in = uInt(size);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.insert(packed.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
    };
    auto rows = [&](std::uint32_t columns, std::uint32_t count) {
        if (columns == 0) return;
        row.assign(1 + (columns * bits + 7) / 8, shape.fill);
        row[0] = 0; // no filter
        for (std::uint32_t i = 0; i < count; ++i)
            feed(row.data(), row.size(), Z_NO_FLUSH);
    };
    if (shape.interlaced) {
        const std::uint32_t start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        const std::uint32_t step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int pass = 0; pass < 7; ++pass) {
            auto count = [&](int axis) {
                return side > start[pass][axis]
                           ? (side - start[pass][axis] + step[pass][axis] - 1) / step[pass][axis]
                           : 0;
            };
            if (count(1) > 0) rows(count(0), count(1));
        }
    } else {
        rows(side, side);
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, side);
    putBigEndian(header, side);
    header.insert(header.end(), {std::uint8_t(shape.depth), std::uint8_t(shape.colorType), 0, 0,
                                 std::uint8_t(shape.interlaced ? 1 : 0)});
    putChunk(png, "IHDR", header);
    if (shape.colorType == 3) {
        putChunk(png, "PLTE", {0x10, 0x60, 0xc0, 0xf0, 0x90, 0x20});
        putChunk(png, "tRNS", {0xff, 0x80});
    }
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

// A chart answer: one row with the picture of the section whose kind it names.
Bytes chartAnswer(const Bytes& png, int section) {
    firmsim::RecordSet set("get GeGuZhenDuan");
    set.column("GPDM", firmsim::FieldType::Text).column("ZQLX", firmsim::FieldType::Text);
    set.column("SCLX", firmsim::FieldType::Text).column("CXLX", firmsim::FieldType::Text);
    set.column("TPGS", firmsim::FieldType::Text).column("TPNR", firmsim::FieldType::Bytes);
    set.row({std::string("600000"), std::string("A股"), std::string("SH"), std::to_string(10101 + 100 * section),
             std::string("png"), png});
    return firmsim::joinSets({set});
}

// The firm's diagnosis menu: three sections of three options each.
void installMenu() {
    const char* sections[] = {"jbm", "jsm", "jg"};
    ZdMainTitles = ZELInfoList{};
    std::optional<ZELInfoList>* options[] = {&ZdJbmTitles, &ZdJsmTitles, &ZdJgTitles};
    for (int s = 0; s < 3; ++s) {
        ZELInfoDictionary section;
        section.set("name", std::string("section") + sections[s]);
        section.set("id", std::to_string(s));
        ZdMainTitles->push_back(section);
        *options[s] = ZELInfoList{};
        for (int o = 0; o < 3; ++o) {
            ZELInfoDictionary option;
            option.set("name", "option" + std::to_string(o));
            option.set("id", std::to_string(o));
            option.set("link", "link:x?lmdm=" + std::string(sections[s]) + std::to_string(o));
            (*options[s])->push_back(option);
        }
    }
}

// The process's resident size now and at the most since resetPeak(), in bytes.
double residentBytes() {
    return double(benchsupport::statusKb("VmRSS")) * 1024;
}
double peakResidentBytes() {
    return double(benchsupport::statusKb("VmHWM")) * 1024;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_DiagnosisPictures(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    constexpr std::uint32_t side = 8192;
    state.SetLabel(std::string("diagnosis page, three ") + shape.name + " pictures of " +
                   std::to_string(side) + " x " + std::to_string(side));
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    auto& loop = foundation::RunLoop::main();
    loop.setVirtualClock(true);
    installMenu();
    const Bytes png = plainPng(shape, side);
    std::vector<Bytes> answers;
    for (int s = 0; s < 3; ++s)
        answers.push_back(chartAnswer(png, s));
    double size = 0;
    for (const auto& a : answers)
        size += double(a.size());
    double held = 0, peak = 0, longest = 0;
    int shown = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kpStockDiagnosisController::imageSlots() = {};
        auto page = std::make_shared<kpStockDiagnosisController>();
        page->setStockCode(std::string("600000"));
        auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        // The scores first: the three sections show, waiting for their charts.
        {
            auto request = ZELRequest_StockZhenduan::requestWithObserver(page.get(), "600000");
            auto answer = ZELResponse_StockZhenduan::make();
            ZELInfoDictionary row;
            for (const char* key : {"z", "jb", "js", "jg"})
                row.set(key, "60");
            answer->infolistArray.push_back(row);
            request->response = answer;
            page->responds(*request);
        }
        window->layoutTree();
        auto renderer = std::make_unique<ui::Renderer>(*window, 1);
        renderer->renderAll();
        const double before = residentBytes();
        resetPeak();
        auto charts = [&] {
            int n = 0;
            for (int s = 0; s < 3; ++s) {
                auto* cell = page->TableView()->cellForRowAtIndexPath({s, 0});
                auto* image = cell ? dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(
                                         kpStockDiagnosisController::kImageTag))
                                   : nullptr;
                if (image && image->image()) ++n;
            }
            return n;
        };
        state.ResumeTiming();

        // The three answers in one turn, then the window laid out and drawn.
        auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < 3; ++s) {
            const Bytes& body = answers[std::size_t(s)];
            auto request = ZELRequest_StockZhenduanDetailed::requestWithObserver(
                page.get(), "600000", (*kpStockDiagnosisController::optionsOf(s))[0].text("link"));
            {
                auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
                request->response = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
            }
            if (request->response) page->responds(*request);
            request->response.reset();
        }
        window->layoutTree();
        benchmark::DoNotOptimize(renderer->render());
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, spent.count());
        steps = 1;
        // The loop's turns until the charts are made, each a step.
        loop.setStepWatcher([&](double seconds) {
            longest = std::max(longest, seconds);
            ++steps;
        });
        for (int round = 0; round < 100 && charts() < 3; ++round)
            loop.poll();
        loop.setStepWatcher(nullptr);
        // The window drawn with them.
        start = std::chrono::steady_clock::now();
        window->layoutTree();
        benchmark::DoNotOptimize(renderer->render());
        spent = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, spent.count());
        ++steps;

        state.PauseTiming();
        held = std::max(held, residentBytes() - before);
        peak = std::max(peak, peakResidentBytes() - before);
        shown = charts();
        renderer.reset();
        window->setRootViewController(nullptr);
        window.reset();
        page.reset();
        kpStockDiagnosisController::imageSlots() = {};
        loop.poll();
        state.ResumeTiming();
    }
    state.counters["answers_KiB"] = size / 1024;
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["steps"] = steps;
    state.counters["shown"] = shown;
    if (shown != 3) {
        state.SkipWithError("the page shows not every chart");
    } else if (peak > kMostPeakTimes * size || (kStepTimed && longest > screenbound::kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, longest " +
                                    std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the page took more than the answers' bytes allow: " + figures).c_str());
    }
}
BENCHMARK(BM_DiagnosisPictures)
    ->DenseRange(0, int(std::size(kShapes)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
