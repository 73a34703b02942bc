#include "trade/framework/TradeGridRecipe.h"

#include <algorithm>

#include "shell/MyColor.h"
#include "trade/framework/TradeReply.h"

TradeGridColumn TradeGridColumn::field(std::string title, std::string name) {
    return {std::move(title), [name = std::move(name)](const ZELTCRS& set) { return set.toStringWithFieldName(name); }};
}

TradeGridColumn TradeGridColumn::twoLines(std::string title, std::string first, std::string second) {
    return {std::move(title), [first = std::move(first), second = std::move(second)](const ZELTCRS& set) {
                return set.toStringWithFieldName(first) + "\n" + set.toStringWithFieldName(second);
            }};
}

gfx::Color TradeGridRecipe::buySellColor(const std::string& text) {
    if (text.find("买") != std::string::npos) return MyColor::rgbRise();
    if (text.find("卖") != std::string::npos) return MyColor::rgbFall();
    return gfx::Color::whiteColor();
}

gfx::Color TradeGridRecipe::buyElseSellColor(const std::string& text) {
    return text.find("买") != std::string::npos ? MyColor::rgbRise() : MyColor::rgbFall();
}

bool TradeGridRecipe::isHidden(const std::string& name) const {
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

TradeGridRows readGridRows(ZELTCRS& set, const TradeGridRecipe& recipe) {
    TradeGridRows out;
    std::vector<int> shown;
    for (const auto& column : recipe.leading) out.titles.push_back(column.title);
    if (recipe.replyFields) {
        for (int i = 0; i < set.fieldCount(); ++i) {
            if (recipe.isHidden(set.getFieldNameAtIndex(i))) continue;
            shown.push_back(i);
            out.titles.push_back(set.getFieldDescAtIndex(i));
        }
    }
    const std::size_t columns = std::min<std::size_t>(out.titles.size(), 100);
    out.alignments.resize(columns);
    for (std::size_t i = 0; i < columns; ++i) out.alignments[i] = int(i) < recipe.leftAligned ? 0 : 2;
    int colorIndex = -1;
    if (!recipe.colorField.empty()) colorIndex = set.fieldsIndexWithName(recipe.colorField);
    const std::size_t expected = std::size_t(std::max(set.recordsWithCells(), 0));
    out.rows.reserve(expected);
    out.colors.reserve(expected);
    out.records.reserve(expected);
    trade::forEachRow(set, [&](ZELTCRS& record) {
        std::vector<std::string> row;
        std::vector<gfx::Color> colors;
        row.reserve(out.titles.size());
        colors.reserve(out.titles.size());
        for (const auto& column : recipe.leading) {
            row.push_back(column.text ? column.text(record) : std::string());
            colors.push_back(gfx::Color::whiteColor());
        }
        for (int i : shown) {
            std::string text = record.toStringAtIndex(i);
            const gfx::Color color =
                i == colorIndex && recipe.colorOf ? recipe.colorOf(text) : gfx::Color::whiteColor();
            row.push_back(std::move(text));
            colors.push_back(color);
        }
        std::map<std::string, std::string> fields;
        for (int i = 0; i < record.fieldCount(); ++i) fields[record.getFieldNameAtIndex(i)] = record.toStringAtIndex(i);
        out.rows.push_back(std::move(row));
        out.colors.push_back(std::move(colors));
        out.records.push_back(std::move(fields));
    });
    return out;
}
