// The trade pages that title or build what they show from a text of the
// counter's reply, handed a text of 7,000,000 bytes of one line, of short
// lines or of no spaces: the e-contract agreement to sign (its title the
// text; the agreement itself a line), the 澄盈宝 business rules (the text
// with its line breaks written as a backslash and "n", as the counter
// writes them), and the login notices (one notice titled and written by the
// text). Each as the main loop handles it: the page made and its reply
// handed over, the window laid out and drawn; then the loop's turns until
// the page is still, and its text scrolled to its end and drawn. Reported
// per page and shape: the longest step, and the memory held once shown and
// at the most, as multiples of the text.
#include "../market/ScreenBounds.h"
#include "../support/LongTexts.h"
#include "../support/ScreenSteps.h"

#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/UINoticeView.h"
#include "trade/fund/econtract/EContractPromiseSignView.h"
#include "trade/products/hvrBusinessRuleView.h"
#include "trade/support/FakeTradeNetwork.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using longtext::Bytes;
using screenbound::reportLongText;

// A page in the window: made, its reply handed over, the text view that
// scrolls its text (none where it has none).
struct Page {
    std::shared_ptr<ui::View> view;
    std::function<void(tradetest::FakeTradeNetwork&)> reply;
    std::function<ui::TextView*()> text;
    std::function<bool()> shows;
};

struct Kind {
    const char* name;
    std::function<Page(const std::string& text)> make;
};

void replyWith(tradetest::FakeTradeNetwork& net, const std::string& key, const Bytes& body) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(std::make_shared<const Bytes>(body));
    if (sets) net.reply(key, *sets);
}

// "\n" written as a backslash and "n".
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text)
        if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    return out;
}

const Kind kKinds[] = {
    {"e-contract agreement titled by the text",
     [](const std::string& text) {
         auto page = ui::View::create<EContractPromiseSignView>(gfx::Rect{0, 46, 320, 434});
         auto* p = page.get();
         auto body = std::make_shared<Bytes>(
             longtext::textRecords("", {"type", "title", "content", "webaddr"},
                                   {"T", text, "本人已阅读并同意电子签名约定书的全部内容。", ""}, 1,
                                   [](std::size_t, std::size_t c) { return c; }));
         return Page{page,
                     [p, body](tradetest::FakeTradeNetwork& net) {
                         p->prepareSomething();
                         replyWith(net, "EContractRequestPromiseSignQuery", *body);
                     },
                     [p] { return p->textView(); },
                     [p, size = text.size()] {
                         auto* title = dynamic_cast<ui::Label*>(p->viewWithTag(EContractPromiseSignView::kTitleTag));
                         return title && title->text().size() == size && p->textView() &&
                                p->textView()->bounds().height() > 0;
                     }};
     }},
    {"澄盈宝 business rules of the text",
     [](const std::string& text) {
         auto page = ui::View::create<hvrBusinessRuleView>(gfx::Rect{0, 46, 320, 434});
         auto* p = page.get();
         auto body = std::make_shared<Bytes>(longtext::textRecords(
             "", {"info"}, {escaped(text)}, 1, [](std::size_t, std::size_t c) { return c; }));
         return Page{page,
                     [p, body](tradetest::FakeTradeNetwork& net) {
                         p->prepareSomething();
                         replyWith(net, hvrBusinessRuleView::kRuleKey, *body);
                     },
                     [p] { return &p->textView(); },
                     [p, size = text.size()] { return p->textView().text().size() == size; }};
     }},
    {"login notice titled and written by the text",
     [](const std::string& text) {
         auto page = ui::View::create<UINoticeView>(gfx::Rect{0, 0, 320, 480}, "公告",
                                                    std::vector<TradeNotice>{{text, text, "20240102"}});
         auto* p = page.get();
         return Page{page, [](tradetest::FakeTradeNetwork&) {}, [p] { return &p->textView(); },
                     [p, size = text.size()] { return p->textView().text().size() == size; }};
     }},
};

void BM_LongTextTradePageOf7MB(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0) / 3];
    const longtext::Shape& shape = longtext::kShapes[state.range(0) % 3];
    state.SetLabel(std::string(kind.name) + ", " + shape.name);
    Settings().screenWidth = 320;
    Settings().screenHeight = 480;
    auto& loop = foundation::RunLoop::main();
    loop.setVirtualClock(false);
    TradeDataBase::sharedInstance().resetForTesting();
    TradeDataBase::sharedInstance().setErString("fundid=001210018888&trdpwd=111111", {});
    const std::string text = longtext::textOf(shape);
    double held = 0, peak = 0, longest = 0;
    bool shows = false;
    for (auto _ : state) {
        tradetest::FakeTradeNetwork net;
        Page page;
        {
            auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
            window->setBackgroundColor(gfx::Color::black());
            benchsupport::ScreenSteps steps(window);
            steps.step([&] {
                page = kind.make(text);
                window->addSubview(page.view);
                page.reply(net);
            });
            auto laidOut = [&] {
                ui::TextView* view = page.text();
                return !view || view->isLaidOut();
            };
            steps.turns(laidOut);
            steps.step([&] {
                if (ui::TextView* view = page.text())
                    view->setContentOffset(
                        {0, std::max(0.0, view->contentSize().height - view->bounds().height())});
            });
            steps.turns(laidOut);
            shows = page.shows() && laidOut();
            longest = std::max(longest, steps.longest());
            held = std::max(held, steps.held());
            peak = std::max(peak, steps.peak());
            page.view->removeFromSuperview();
        }
        page = {};
        loop.poll();
    }
    const double size = double(text.size());
    reportLongText(state, "page", "text_MiB", size, held, peak, longest, shows);
}
BENCHMARK(BM_LongTextTradePageOf7MB)
    ->DenseRange(0, 3 * int(std::size(kKinds)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
