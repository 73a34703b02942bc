/*
 * Supplies the small helpers a recipe is put together from: columns of one or two fields, colours
 * chosen by searching the cell's text, and the lookup of hidden fields.
 */
#include "trade/framework/TradeGridRecipe.h"

#include <algorithm>

#include "shell/MyColor.h"

TradeGridColumn TradeGridColumn::field(std::string title, std::string name) {
    return {std::move(title), {std::move(name)}};
}

TradeGridColumn TradeGridColumn::twoLines(std::string title, std::string first, std::string second) {
    return {std::move(title), {std::move(first), std::move(second)}};
}

gfx::Color TradeGridRecipe::buySellColor(const std::string& text) {
    // Buy is looked for first, so a text holding both characters takes the rise colour.
    if (text.find("买") != std::string::npos) return MyColor::rgbRise();
    if (text.find("卖") != std::string::npos) return MyColor::rgbFall();
    return gfx::Color::whiteColor();
}

gfx::Color TradeGridRecipe::buyElseSellColor(const std::string& text) {
    // Without a white case, an empty text takes the fall colour too.
    return text.find("买") != std::string::npos ? MyColor::rgbRise() : MyColor::rgbFall();
}

bool TradeGridRecipe::isHidden(const std::string& name) const {
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}
