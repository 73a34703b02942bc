// JSON pages of the two-table quote grid, served over plain HTTP: futures
// quotes (/cy/QQ/QQQH.aspx?index=&size=) and fund net values
// (/cy/JZ/JJJZ.aspx?size=&index=&sortby=, the column number, negative for
// descending). The last row of a page carries "count", the rows in all.
#include "firmsim/stockpages/StockPageData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace firmsim::stockpages {

namespace {

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A missing parameter and one without a leading number both give the fallback.
int param(const WebRequest& request, const char* key, int fallback) {
    auto it = request.params.find(key);
    return it == request.params.end() ? fallback : toInt(it->second, fallback);
}

// Nine kinds with five delivery months each give 45 rows. Every figure is computed from k and m,
// so pages fetched one after another fit together.
nlohmann::json futures() {
    static const char* kinds[] = {"沪铜", "沪铝", "沪锌", "螺纹钢", "天然橡胶", "黄金", "白银", "燃料油", "豆粕"};
    static const double bases[] = {68500, 18900, 22400, 3650, 13200, 452.5, 5820, 3100, 3400};
    nlohmann::json rows = nlohmann::json::array();
    for (int k = 0; k < 9; ++k)
        for (int m = 0; m < 5; ++m) {
            // Each later month is 0.4% of the first month's price dearer: 68500 becomes 69048 at m
            // = 2.
            const double base = bases[k] * (1 + 0.004 * m);
            const double change = std::sin(k * 1.7 + m) * base * 0.012;
            // The open takes 30% of the day's change and the close all of it. The high and low are
            // set 0.4% beyond the outer of the two, so both stay inside the day's range.
            const double open = base + change * 0.3, close = base + change;
            const int decimals = bases[k] < 1000 ? 2 : 0;
            // Values are sent as text. The turnover repeats the volume's formula, so the two must
            // be changed together. The months run 2701, 2703 and on to 2709.
            rows.push_back({{"pz", kinds[k]},
                            {"jgy", "270" + std::to_string(1 + 2 * m)},
                            {"zjs", fixed(base, decimals)},
                            {"kpj", fixed(open, decimals)},
                            {"zgj", fixed(std::max(open, close) * 1.004, decimals)},
                            {"zdj", fixed(std::min(open, close) * 0.996, decimals)},
                            {"spj", fixed(close, decimals)},
                            {"jjs", fixed((open + close) / 2, decimals)},
                            {"zd", fixed(change, decimals)},
                            {"cjl", std::to_string(12000 + (k * 7919 + m * 104729) % 380000)},
                            {"kpl", std::to_string(50000 + (k * 3571 + m * 2713) % 200000)},
                            {"zjl", std::to_string(int(std::cos(k + m * 2.3) * 4000))},
                            {"cje", fixed((12000 + (k * 7919 + m * 104729) % 380000) * close / 10000.0, 0)},
                            {"time", "15:00"}});
        }
    return rows;
}

nlohmann::json funds() {
    nlohmann::json rows = nlohmann::json::array();
    static const char* names[] = {"演示成长", "示例价值", "模拟债券", "样本红利", "演示均衡", "示例科技", "模拟消费", "样本医药"};
    for (int i = 0; i < 40; ++i) {
        // Stays from 0.8 to below 3.2, so the percentage further down never divides by zero; i =
        // 10 gives 0.8 + 1.37 = 2.17.
        const double nav = 0.8 + std::fmod(i * 0.377, 2.4);
        const double change = std::sin(i * 1.3) * 0.03;
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 160100 + i * 13);
        // The name goes by i % 8 and the type by blocks of eight, so the 40 names differ: i = 9 is
        // 示例价值股票.
        rows.push_back({{"n", std::string(names[i % 8]) + (i < 8 ? "混合" : i < 16 ? "股票" : i < 24 ? "债券A" : i < 32 ? "指数" : "灵活配置")},
                        {"c", code},
                        {"d", fixed(nav, 4)},
                        {"j", fixed(nav, 4)},
                        {"l", fixed(nav + 0.6 + i * 0.01, 4)},
                        {"zd", fixed(change, 4)},
                        {"zdf", fixed(change / nav * 100, 2)},
                        {"t", "2026-12-11"}});
    }
    return rows;
}

WebReply page(nlohmann::json rows, const WebRequest& request) {
    const int size = std::clamp(param(request, "size", 30), 1, 100);
    const int index = std::max(1, param(request, "index", 1));
    nlohmann::json out = nlohmann::json::array();
    // With 45 rows, index 2 and size 30 give rows 30 to 44, and the last of them carries count
    // "45".
    const std::size_t from = std::size_t(index - 1) * std::size_t(size);
    for (std::size_t i = from; i < rows.size() && i < from + std::size_t(size); ++i) out.push_back(rows[i]);
    // A page past the end is an empty array and has no row to carry the count.
    if (!out.empty()) out.back()["count"] = std::to_string(rows.size());
    return WebReply::text(out.dump(), "application/json; charset=utf-8");
}

} // namespace

void installSimpleGridPages(Server& server) {
    server.web().set("/cy/QQ/QQQH.aspx", [](const WebRequest& request) -> std::optional<WebReply> {
        return page(futures(), request);
    });
    server.web().set("/cy/JZ/JJJZ.aspx", [](const WebRequest& request) -> std::optional<WebReply> {
        // Built anew for each request, so sorting here doesn't affect other requests.
        nlohmann::json rows = funds();
        static const char* keys[] = {"d", "l", "zd", "zdf"};
        const int sort = param(request, "sortby", 1);
        const int column = std::abs(sort);
        // The sign gives the direction and the size the column: -4 sorts by "zdf" descending. A
        // number outside 1 to 4 leaves the rows in code order.
        if (column >= 1 && column <= 4) {
            const char* key = keys[column - 1];
            std::stable_sort(rows.begin(), rows.end(), [&](const nlohmann::json& a, const nlohmann::json& b) {
                // The cells are text, and as text "10.20" would come before "9.10", so they are
                // compared as numbers. The stable sort keeps equal rows in code order.
                const double x = std::stod(a[key].get<std::string>()), y = std::stod(b[key].get<std::string>());
                return sort > 0 ? x < y : x > y;
            });
        }
        return page(std::move(rows), request);
    });
}

} // namespace firmsim::stockpages
