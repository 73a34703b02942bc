#pragma once

// What a query grid leaves its figures: the sideways view beside the locked
// column, and whether a row's figures are drawn in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gfx/Surface.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTableView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace tradetest {

// The row whose locked column starts with `name` (-1 when none does).
inline int gridRowNamed(const KTRichTableView& grid, const std::string& name) {
    for (int row = 0; row < grid.rowCount(); ++row)
        if (auto texts = grid.getRowData(row); texts && !texts->empty() && texts->front() == name) return row;
    return -1;
}

// The figures' view keeps at least half the grid, and the row's first
// figure (the first not empty) is drawn in it: light text pixels inside the part of its cell the
// view shows on the window.
inline ::testing::AssertionResult figuresShown(KTRichTableView& grid, int row, ui::Window& window) {
    window.layoutIfNeeded();
    const double view = grid.scrollView().frame().width();
    if (view < grid.bounds().width() / 2)
        return ::testing::AssertionFailure() << "the figures' view is " << view << " of the grid's "
                                             << grid.bounds().width() << " points (locked column "
                                             << grid.lockedWidth() << ")";
    auto* cell = dynamic_cast<KTRichRowCell*>(grid.tableView().cellForRowAtIndexPath({0, row}));
    int field = 0;
    while (cell && field < cell->fieldCount() && cell->fieldText(field).empty()) ++field;
    if (!cell || field == cell->fieldCount())
        return ::testing::AssertionFailure() << "row " << row << " shows no figures";
    const ui::Label& figure = *cell->fieldLabel(field);
    const gfx::Rect seen = grid.scrollView().convertRectTo(grid.scrollView().bounds(), nullptr);
    const gfx::Rect shown = figure.convertRectTo(figure.bounds(), nullptr).intersection(seen);
    if (shown.isEmpty())
        return ::testing::AssertionFailure() << "the figure \"" << figure.text() << "\" lies outside the view";
    ui::Renderer renderer(window);
    renderer.renderAll();
    int lit = 0;
    for (double y = shown.minY() + 0.25; y < shown.maxY(); y += 0.5)
        for (double x = shown.minX() + 0.25; x < shown.maxX(); x += 0.5) {
            const gfx::Color c = renderer.surface().pixelAt({x, y});
            if (std::max({c.r, c.g, c.b}) > 0.6) ++lit;
        }
    if (lit < 20) return ::testing::AssertionFailure() << "nothing of \"" << figure.text() << "\" is drawn";
    return ::testing::AssertionSuccess();
}

} // namespace tradetest
