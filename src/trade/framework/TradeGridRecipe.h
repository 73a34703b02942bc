#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gfx/Color.h"

// How a list page turns a reply's record set into the query grid's titles,
// rows and colours (TradeGridRows reads a set by it): fixed leading columns
// (name, code, a two-line time), then every field of the set that the page
// does not hide, in reply order, under its description; one field may
// colour its own cell by its text.
//
//   TradeGridRecipe recipe;
//   recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
//   recipe.hidden = {"poststr", "bsflag", "stkname", "stkcode"};
//   recipe.colorField = "~bsflag";
//   recipe.colorOf = TradeGridRecipe::buySellColor;
struct TradeGridColumn {
    std::string title;
    // The fields whose texts make the cell, one line each (a field the set
    // lacks gives an empty line).
    std::vector<std::string> fields;

    // A field's text.
    static TradeGridColumn field(std::string title, std::string name);
    // Two fields as two lines ("first\nsecond"): a date over a time.
    static TradeGridColumn twoLines(std::string title, std::string first, std::string second);
};

struct TradeGridRecipe {
    std::vector<TradeGridColumn> leading;
    // After the leading columns, the set's own fields (not hidden ones).
    bool replyFields = true;
    std::vector<std::string> hidden;
    // The field whose cell takes colorOf's colour (others are white).
    std::string colorField;
    std::function<gfx::Color(const std::string& text)> colorOf;
    // How many first columns are left-aligned (the rest right-aligned).
    int leftAligned = 2;

    // Red for a text holding "买", green for one holding "卖", else white.
    static gfx::Color buySellColor(const std::string& text);
    // Red for "买", else green.
    static gfx::Color buyElseSellColor(const std::string& text);
    bool isHidden(const std::string& name) const;
};
