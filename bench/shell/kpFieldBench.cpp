// Text and colour of every cell of a 15-row quote list, as a redraw asks them.
#include "quote/ZELStock.h"
#include "shell/kpField.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The rows are built once, then one kpField is reused for 15 rows of 15 cells, 225 cells a pass.
// For each cell it is given the row and the cell's id, then asked for text and colour. Each row is
// its own ZELStock, though all hold the same values.
std::vector<std::shared_ptr<ZELStock>> fifteenRows() {
    const std::pair<const char*, const char*> cells[] = {
        {"code", "600000"}, {"name", "浦发银行"},  {"zjcj", "10.35"},     {"zrsp", "10.20"},
        {"jrkp", "10.21"},  {"zgcj", "10.40"},     {"zdcj", "10.11"},     {"zhd", "0.15"},
        {"zdf", "1.47"},    {"cjsl", "123456789"}, {"cjje", "987654321"}, {"hsl", "0.35"},
        {"wb", "-12.5"},    {"sl1", "12345"},      {"wp", "123456789"},
    };
    std::vector<std::shared_ptr<ZELStock>> rows;
    for (int r = 0; r < 15; ++r) {
        auto& row = rows.emplace_back(std::make_shared<ZELStock>());
        // The list has to exist before push_back can reach it through fields.
        row->fields.emplace();
        for (auto& [id, v] : cells)
            row->fields->push_back({id, std::string(v)});
    }
    return rows;
}

void BM_FieldTextAndColourPerCell(benchmark::State& state) {
    const auto rows = fifteenRows();
    kpField field;
    for (auto _ : state) {
        for (const auto& row : rows) {
            for (const auto& cell : *row->fields) {
                field.setQuoteValue(row, cell.textId);
                field.setZdf(std::string("1.47"));
                benchmark::DoNotOptimize(field.getString());
                benchmark::DoNotOptimize(field.getColor());
            }
        }
    }
    // Counts rows per second, not cells: one row here stands for 15 cells.
    state.counters["rows"] = benchmark::Counter(15 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FieldTextAndColourPerCell);

} // namespace
