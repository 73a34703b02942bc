// The survey and agreement readers handed replies of a costly shape within
// the 8 MiB reply: a survey of many distinct questions, and many agreement
// pages naming one such survey. Reported per shape: the time of one read
// and the memory its result holds, as a multiple of the reply's size.
#include "../support/AllocationCounter.h"

#include "kit/ZELTCRS.h"
#include "quote/RecordSetBuilder.h"
#include "trade/fund/SurveyAnswerString.h"
#include "trade/stock/DelistingPermissionView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using B = RecordSetBuilder;

// A survey of `questions` questions of two options each, the options of a
// question apart (every question first, then every second option).
B survey(std::uint32_t questions) {
    B set;
    for (const char* name : {"SURVEY_SN", "SURVEY_COL", "SURVEY_COL_TEXT", "SURVEY_CELL", "SURVEY_CELL_TEXT"})
        set.column(name, B::Text);
    for (std::uint32_t option = 0; option < 2; ++option)
        for (std::uint32_t q = 0; q < questions; ++q) {
            const std::string n = std::to_string(q);
            set.row({std::to_string(option * questions + q), "c" + n, "q" + n, option ? "B" : "A", option ? "no" : "yes"});
        }
    return set;
}

// `pages` survey pages, every one naming the survey of the second set.
B::Bytes pagesNamingOneSurvey(std::uint32_t pages, std::uint32_t questions) {
    const std::string heads = "answer2";
    const B::Bytes ext(heads.begin(), heads.end());
    const B::Reference answer{0, 6}, two{6, 1}, none{0, 0};
    B::Bytes body = B::referring(
        {{"type", B::Text, 0}, {"title", B::Text, 8}, {"content", B::Text, 16}, {"webaddr", B::Text, 24}},
        std::vector<std::vector<B::RecordCell>>(pages, {answer, none, none, two}), ext);
    const B::Bytes more = survey(questions).bytes();
    body.insert(body.end(), more.begin(), more.end());
    return body;
}

template <class Read>
void readEach(benchmark::State& state, const B::Bytes& bytes, Read read) {
    const auto body = std::make_shared<const B::Bytes>(bytes);
    const auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    if (!sets) return state.SkipWithError("the reply does not read");
    double held = 0;
    for (auto _ : state) {
        const std::size_t before = benchsupport::bytesInUse();
        auto result = read(*sets);
        held = double(benchsupport::bytesInUse() - before) / double(body->size());
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["reply MiB"] = double(body->size()) / double(1 << 20);
    state.counters["held x reply"] = held;
}

void BM_SurveyOfDistinctQuestions(benchmark::State& state) {
    readEach(state, survey(std::uint32_t(state.range(0))).bytes(),
             [](const ZELTCRS::List& sets) { return SurveyAnswerString::groupQuestions(*sets[0]); });
}
BENCHMARK(BM_SurveyOfDistinctQuestions)->ArgName("questions")->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_AgreementPagesNamingOneSurvey(benchmark::State& state) {
    readEach(state, pagesNamingOneSurvey(std::uint32_t(state.range(0)), std::uint32_t(state.range(1))),
             [](const ZELTCRS::List& sets) { return DelistingPermissionView::readAgreements(sets); });
}
BENCHMARK(BM_AgreementPagesNamingOneSurvey)
    ->ArgNames({"pages", "questions"})
    ->Args({20, 10000})
    ->Args({2000, 60000})
    ->Unit(benchmark::kMillisecond);

} // namespace
