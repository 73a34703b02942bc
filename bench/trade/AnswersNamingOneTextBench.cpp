// The trade readers that keep a text a record, handed a reply whose records'
// texts all name one long text, as the main loop hands one: the trade log-on
// page's branch list (read and written to its cache, and read from the cache
// as a later start does), the log-on's accounts and notices, the risk survey
// (grouped into questions and shown in its table) and 澄利通's 温馨提示 (every
// record a line of one text view, shown). Reported per reader: the longest
// step and the memory held at the most while it ran and once done, as
// multiples of the answer's bytes.
#include "../support/AnswerStep.h"

#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELTCRS.h"
#include "readers/AnswerShapes.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/framework/TradeLoginReply.h"
#include "trade/fund/econtract/RiskQuestionList.h"
#include "trade/products/dlqWarmHint.h"
#include "trade/support/FakeTradeNetwork.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<const Bytes> shared(Bytes body) {
    return std::make_shared<const Bytes>(std::move(body));
}

void BM_BranchList(benchmark::State& state) {
    const auto body =
        shared(answershapes::branches(std::uint32_t(state.range(0)), std::size_t(state.range(1))));
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "9");
    auto& info = BusinessDepartmentInfo::sharedInstance();
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        info.setNewVersion("", std::vector<BranchArea>{});
        steps.run([&] { info.readBranchListReply(ZELTCRS::splitBody(body)); });
        if (info.getArray().size() != std::size_t(state.range(0))) state.SkipWithError("no list");
    }
    steps.report(state, body->size());
}
BENCHMARK(BM_BranchList)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Args({1000, 1 << 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_BranchListFromItsCache(benchmark::State& state) {
    const auto body =
        shared(answershapes::branches(std::uint32_t(state.range(0)), std::size_t(state.range(1))));
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "9");
    auto& info = BusinessDepartmentInfo::sharedInstance();
    info.readBranchListReply(ZELTCRS::splitBody(body));
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        info.setVersion("");
        steps.run([&] { info.reloadForTesting(); });
    }
    steps.report(state, body->size());
}
BENCHMARK(BM_BranchListFromItsCache)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void logonReply(benchmark::State& state, const Bytes& bytes,
                const std::function<std::size_t(const TradeLoginReply&)>& kept) {
    const auto body = shared(bytes);
    benchsupport::AnswerSteps steps;
    std::optional<TradeLoginReply> reply;
    for (auto _ : state) {
        reply.reset();
        steps.run(
            [&] { reply = TradeLoginReply::read(*ZELTCRS::buildMuTableTCRSWithData(body), false, "net"); });
        if (kept(*reply) != std::size_t(state.range(0))) state.SkipWithError("records missing");
    }
    steps.report(state, body->size());
}

void BM_LogonAccounts(benchmark::State& state) {
    logonReply(state, answershapes::logonAccounts(std::uint32_t(state.range(0)), std::size_t(state.range(1))),
               [](const TradeLoginReply& reply) { return reply.accounts.size(); });
}
BENCHMARK(BM_LogonAccounts)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LogonNotices(benchmark::State& state) {
    logonReply(state, answershapes::logonNotices(std::uint32_t(state.range(0)), std::size_t(state.range(1))),
               [](const TradeLoginReply& reply) { return reply.notices ? reply.notices->size() : 0; });
}
BENCHMARK(BM_LogonNotices)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A page shown in a window of the phone's size, drawn after each step.
struct Shown {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    std::unique_ptr<ui::Renderer> renderer;

    explicit Shown(const std::shared_ptr<ui::View>& page) {
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        window->addSubview(page);
        window->layoutTree();
        renderer = std::make_unique<ui::Renderer>(*window, 1);
        renderer->renderAll();
    }
    void draw() {
        window->layoutTree();
        benchmark::DoNotOptimize(renderer->render());
    }
};

// The questions grouped and the table told of them; not drawn: laying a
// text of megabytes out in a label is the text layout's (a first question
// of 4,000,000 bytes is an answer the survey may have).
void BM_RiskSurvey(benchmark::State& state) {
    const auto body =
        shared(answershapes::survey(std::uint32_t(state.range(0)), std::size_t(state.range(1))));
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        auto table = std::make_shared<ui::TableView>(gfx::Rect{0, 46, 320, 434});
        RiskQuestionList list(*table);
        steps.run([&] { list.load(*ZELTCRS::buildMuTableTCRSWithData(body)); });
        if (list.count() == 0) state.SkipWithError("no questions");
    }
    steps.report(state, body->size());
}
BENCHMARK(BM_RiskSurvey)
    ->ArgNames({"records", "text"})
    ->Args({300, 4'000'000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WarmHint(benchmark::State& state) {
    const auto body =
        shared(answershapes::warmHints(std::uint32_t(state.range(0)), std::size_t(state.range(1))));
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        tradetest::FakeTradeNetwork net;
        auto hint = ui::View::create<dlqWarmHint>(gfx::Rect{0, 46, 320, 434});
        Shown shown(hint);
        hint->prepareSomething();
        steps.run([&] {
            net.reply(dlqWarmHint::kKey, *ZELTCRS::buildMuTableTCRSWithData(body));
            shown.draw();
        });
        if (hint->textView().text().empty()) state.SkipWithError("no text");
        foundation::RunLoop::main().poll();
    }
    steps.report(state, body->size());
}
BENCHMARK(BM_WarmHint)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
