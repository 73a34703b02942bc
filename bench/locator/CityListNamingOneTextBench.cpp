// The branch locator's city list handed a reply whose records' texts all
// name one long text. Reported: the longest step and the memory held at the
// most while it ran and once done, as multiples of the answer's bytes.
#include "../support/AnswerStep.h"

#include "foundation/AppHome.h"
#include "kit/ZELTCRS.h"
#include "locator/CitysOfStockExchangeModel.h"
#include "readers/AnswerShapes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

void BM_CityList(benchmark::State& state) {
    const auto root =
        std::filesystem::temp_directory_path() / ("quorvel-locator-bench-" + std::to_string(getpid()));
    foundation::AppHome::setRoot(root.string());
    const auto body = std::make_shared<const std::vector<std::uint8_t>>(
        answershapes::cities(std::uint32_t(state.range(0)), std::size_t(state.range(1))));
    benchsupport::AnswerSteps steps;
    for (auto _ : state) {
        auto model = std::make_shared<CitysOfStockExchangeModel>();
        model->setVersion("1.0.0");
        steps.run([&] {
            model->respondWithRecordSet(ZELTCRS::splitBody(body), CitysOfStockExchangeModel::kRequestKey);
        });
        if (model->cityArray().size() != std::size_t(state.range(0))) state.SkipWithError("no cities");
    }
    steps.report(state, body->size());
}
BENCHMARK(BM_CityList)
    ->ArgNames({"records", "text"})
    ->Args({300, 256 << 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
