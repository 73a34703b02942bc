// The stock diagnosis page handed its three chart answers, each a grey PNG
// of 8192 x 8192 pixels in some 80 KB (the largest side a picture may
// have), as the main loop hands them: each answer read, the page's
// responds, the window laid out and drawn. Reported: the memory the process
// holds once the three charts show and at the most while they came (its
// resident size, which counts the pictures' pixels, as multiples of the
// three answers' bytes), and the longest of the three steps.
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

// An 8-bit grey PNG of side x side pixels of one level, deflated at best.
Bytes greyPng(std::uint32_t side) {
    Bytes raw(std::size_t(side + 1) * side, 0x80);
    for (std::size_t y = 0; y < side; ++y)
        raw[y * (side + 1)] = 0; // no filter
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, side);
    putBigEndian(header, side);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    putChunk(png, "IHDR", header);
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
    const auto side = std::uint32_t(state.range(0));
    state.SetLabel("diagnosis page, three grey " + std::to_string(side) + " x " + std::to_string(side) +
                   " pictures");
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    foundation::RunLoop::main().setVirtualClock(true);
    installMenu();
    const Bytes png = greyPng(side);
    std::vector<Bytes> answers;
    for (int s = 0; s < 3; ++s)
        answers.push_back(chartAnswer(png, s));
    double size = 0;
    for (const auto& a : answers)
        size += double(a.size());
    double held = 0, peak = 0, longest = 0;
    int shown = 0;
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
        state.ResumeTiming();

        for (int s = 0; s < 3; ++s) {
            const auto start = std::chrono::steady_clock::now();
            const Bytes& body = answers[std::size_t(s)];
            auto request = ZELRequest_StockZhenduanDetailed::requestWithObserver(
                page.get(), "600000", (*kpStockDiagnosisController::optionsOf(s))[0].text("link"));
            {
                auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
                request->response = sets ? ZELReadAnswer(*request, *sets, body) : nullptr;
            }
            if (request->response) page->responds(*request);
            request->response.reset();
            window->layoutTree();
            benchmark::DoNotOptimize(renderer->render());
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
        }

        state.PauseTiming();
        held = std::max(held, residentBytes() - before);
        peak = std::max(peak, peakResidentBytes() - before);
        shown = 0;
        for (int s = 0; s < 3; ++s) {
            auto* cell = page->TableView()->cellForRowAtIndexPath({s, 0});
            auto* image = cell ? dynamic_cast<ui::ImageView*>(
                                     cell->contentView().viewWithTag(kpStockDiagnosisController::kImageTag))
                               : nullptr;
            if (image && image->image()) ++shown;
        }
        renderer.reset();
        window->setRootViewController(nullptr);
        window.reset();
        page.reset();
        kpStockDiagnosisController::imageSlots() = {};
        foundation::RunLoop::main().poll();
        state.ResumeTiming();
    }
    state.counters["answers_KiB"] = size / 1024;
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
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
BENCHMARK(BM_DiagnosisPictures)->Arg(8192)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
