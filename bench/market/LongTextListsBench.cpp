// The market and news screens that size or title what they show from a
// text of the answer, handed a text of 7,000,000 bytes of one line, of short
// lines or of no spaces: the headline list (a page of 12 headlines naming
// one digest), the research list (20 reports naming one title), a news
// article opened with the text as its title, and the F10 page joining the
// records of its answer (2,000 records naming one text of 256 KiB, each
// shape). Each as the main loop handles it: the answer split into record
// sets, read and handed to the screen, the window laid out and drawn; then
// the loop's turns until the screen is still, and the screen scrolled to its
// end and drawn. Reported per screen and shape: the longest step, and the
// memory held once shown and at the most, as multiples of the answer (of
// the text, for the article).
#include "../support/LongTexts.h"
#include "../support/ScreenSteps.h"
#include "ScreenBounds.h"

#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/KTUIResearchInfoController.h"
#include "market/KTUITableView.h"
#include "market/kpF10Controller.h"
#include "news/KTNewsTitle.h"
#include "news/KTUINewsInfoController.h"
#include "news/KTUITitleNewsController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/stockSelf.h"
#include "shell/GlobalConfig.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using longtext::Bytes;
using screenbound::reportLongText;

std::shared_ptr<stockSelf> demoStock() {
    return stockSelf::stockSelfWithCode("600000", 1, 1, std::string("浦发银行"));
}

void handTo(ZELBaseRequest& request, const Bytes& body) {
    {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        request.response = sets ? ZELReadAnswer(request, *sets, body) : nullptr;
    }
    if (request.response && request.observer) request.observer->responds(request);
    request.response.reset();
}

// A screen: its controller, the answer it is handed (none for one that
// takes the text another way), and how much of the text it shows.
struct Screen {
    std::shared_ptr<ui::ViewController> controller;
    std::function<void()> answer;
    std::function<void()> scrollToEnd;
    std::function<bool()> shows;
    std::function<bool()> still = [] { return true; };
    // The bytes the figures are multiples of: the answer's, or the text's
    // where the screen takes no answer.
    std::size_t bytes = 0;
};

struct Kind {
    const char* name;
    std::function<Screen(const std::string& text)> make;
};

ui::TableView* tableIn(ui::View& view) {
    if (auto* table = dynamic_cast<ui::TableView*>(&view)) return table;
    for (const auto& sub : view.subviews())
        if (auto* table = tableIn(*sub)) return table;
    return nullptr;
}

void scrollTableToEnd(ui::ViewController& controller) {
    if (auto* table = tableIn(*controller.view()))
        table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())});
}

bool anyLabelShowing(ui::View& view, std::size_t bytes) {
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && label->text().size() >= bytes && !label->isHidden())
        return true;
    for (const auto& sub : view.subviews())
        if (anyLabelShowing(*sub, bytes)) return true;
    return false;
}

const Kind kKinds[] = {
    {"headline list, 12 headlines naming one digest",
     [](const std::string& text) {
         auto page = std::make_shared<KTUITitleNewsController>("要闻");
         auto* p = page.get();
         auto body = std::make_shared<Bytes>(longtext::textRecords(
             "", {"title", "pid", "pdate", "digest"}, {"沪指收涨", "1001", "20240102", text}, 12,
             [](std::size_t, std::size_t c) { return c; }));
         return Screen{page,
                       [p, body] {
                           InfolistMenuId = 40;
                           auto request = ZELRequest_News::requestWithObserver(p, 40, 1, 12);
                           handTo(*request, *body);
                       },
                       [p] { scrollTableToEnd(*p); }, [p] { return p->data() && p->data()->size() == 12; },
                       [] { return true; }, body->size()};
     }},
    {"research list, 20 reports naming one title",
     [](const std::string& text) {
         auto page = std::make_shared<KTUIResearchInfoController>();
         page->setStock(demoStock());
         auto* p = page.get();
         auto body = std::make_shared<Bytes>(longtext::textRecords(
             "get GongSiYanJiuSuLan", {"title", "pid", "pdate", "psource", "typj"},
             {text, "2001", "20240102", "中信证券", "买入"}, 20, [](std::size_t, std::size_t c) { return c; }));
         return Screen{page,
                       [p, body] {
                           auto request = ZELRequest_StockReports::requestWithObserver(p, "600000");
                           handTo(*request, *body);
                       },
                       [p] { scrollTableToEnd(*p); },
                       [p] { return p->tableView()->tableViewTitle().visibleCells().size() > 0; },
                       [] { return true; }, body->size()};
     }},
    {"news article titled by the text",
     [](const std::string& text) {
         auto title = std::make_shared<KTNewsTitle>();
         title->nID = "1001";
         title->title = text;
         title->date = "20240102";
         auto page = std::make_shared<KTUINewsInfoController>(title);
         auto* p = page.get();
         return Screen{page, [] {}, [] {}, [p, size = text.size()] { return anyLabelShowing(*p->view(), size); },
                       [] { return true; }, text.size()};
     }},
    {"F10 page, 2,000 records naming one text of 256 KiB",
     [](const std::string& text) {
         auto page = std::make_shared<kpF10Controller>();
         page->setStock(demoStock());
         auto* p = page.get();
         std::string piece = text.substr(0, 256 * 1024);
         while (!piece.empty() && (static_cast<unsigned char>(piece.back()) & 0xC0) == 0x80)
             piece.pop_back();
         auto body = std::make_shared<Bytes>(longtext::textRecords(
             "", {"content"}, {piece}, 2000, [](std::size_t, std::size_t) { return std::size_t(0); }));
         return Screen{page,
                       [p, body] {
                           auto request =
                               ZELRequest_F10_XXLD_Content::requestWithObserver(p, "600000", 1, "9", "20240102");
                           handTo(*request, *body);
                       },
                       [p] {
                           ui::TextView* view = p->textView();
                           view->setContentOffset({0, std::max(0.0, view->contentSize().height -
                                                                       view->bounds().height())});
                       },
                       [p] { return p->textView()->text().size() > 256 * 1024; },
                       [p] { return p->textView()->isLaidOut(); }, body->size()};
     }},
};

void BM_LongTextListOf7MB(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0) / 3];
    const longtext::Shape& shape = longtext::kShapes[state.range(0) % 3];
    state.SetLabel(std::string(kind.name) + ", " + shape.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    // The quote service has no connection: what the screens ask for is
    // dropped, and each is handed its answer here.
    ZELManager::sharedZELManager().resetForTesting();
    foundation::RunLoop::main().setVirtualClock(false);
    const std::string text = longtext::textOf(shape);
    double held = 0, peak = 0, longest = 0, size = 0;
    bool shows = false;
    for (auto _ : state) {
        Screen screen = kind.make(text);
        size = double(screen.bytes);
        {
            auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
            benchsupport::ScreenSteps steps(window);
            // Shown (an article opened by the tap on its headline), then
            // handed its answer.
            steps.step([&] { window->setRootViewController(screen.controller); });
            steps.step([] { foundation::RunLoop::main().poll(); });
            steps.step(screen.answer);
            steps.turns(screen.still);
            steps.step(screen.scrollToEnd);
            steps.turns(screen.still);
            shows = screen.shows() && screen.still();
            longest = std::max(longest, steps.longest());
            held = std::max(held, steps.held());
            peak = std::max(peak, steps.peak());
            window->setRootViewController(nullptr);
        }
        screen = {};
        ZELManager::sharedZELManager().resetForTesting();
        foundation::RunLoop::main().poll();
    }
    reportLongText(state, "screen", "answer_MiB", size, held, peak, longest, shows);
}
BENCHMARK(BM_LongTextListOf7MB)
    ->DenseRange(0, 3 * int(std::size(kKinds)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
