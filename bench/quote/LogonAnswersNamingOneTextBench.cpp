// The start-up answers handed a reply whose records' texts all name one long
// text: the menus (read, kept as the cache and read again from it), the
// menus a later start reads from that cache, and the registration's SMS
// numbers. Reported per answer: the longest step and the memory held at the
// most while it ran and once done, as multiples of the answer's bytes.
#include "../support/AnswerStep.h"

#include "foundation/AppHome.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELMenuTree.h"
#include "readers/AnswerShapes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

void useOwnHome() {
    static const bool made = [] {
        const auto root =
            std::filesystem::temp_directory_path() / ("quorvel-logon-bench-" + std::to_string(getpid()));
        foundation::AppHome::setRoot(root.string());
        foundation::AppHome::createPrivateFolder(foundation::AppHome::documentsPath());
        return true;
    }();
    (void)made;
}

void menusState() {
    useOwnHome();
    ZELMenuTree::shared().reset();
    ZELLogonState::shared().config_id = "7";
    ZELLogonState::shared().config_version = "1";
}

void BM_StartUpMenus(benchmark::State& state) {
    const auto body = answershapes::menus(std::uint32_t(state.range(0)), std::size_t(state.range(1)));
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        menusState();
        steps.run([&] { ZELReadMenuAnswer(body); });
        if (!ZELMenuTree::shared().holdsMenus()) state.SkipWithError("no menus");
    }
    steps.report(state, body.size());
}
BENCHMARK(BM_StartUpMenus)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_StartUpMenusFromTheCache(benchmark::State& state) {
    const auto body = answershapes::menus(std::uint32_t(state.range(0)), std::size_t(state.range(1)));
    menusState();
    ZELReadMenuAnswer(body);
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        ZELMenuTree::shared().reset();
        steps.run([&] {
            if (!loadLogonMenuData()) state.SkipWithError("no cache");
        });
    }
    steps.report(state, body.size());
}
BENCHMARK(BM_StartUpMenusFromTheCache)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Registration(benchmark::State& state) {
    useOwnHome();
    const auto body = std::make_shared<const std::vector<std::uint8_t>>(
        answershapes::registration(std::uint32_t(state.range(0)), std::size_t(state.range(1))));
    benchsupport::AnswerSteps steps;
    std::shared_ptr<ZELResponse_Register> answer;
    for (auto _ : state) {
        answer.reset();
        steps.run([&] { answer = ZELReadRegisterAnswer(*ZELTCRS::buildMuTableTCRSWithData(body)); });
        if (!answer->smsnum || answer->smsnum->size() != std::size_t(state.range(0)))
            state.SkipWithError("no numbers");
    }
    steps.report(state, body->size());
}
BENCHMARK(BM_Registration)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
