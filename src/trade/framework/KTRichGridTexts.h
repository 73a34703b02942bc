/*
 * Serves grid rows from vectors it owns, with an optional parallel list of colour rows. Row and
 * text indexes are used unchecked, so callers must stay below rowCount and textCount.
 */
#pragma once

#include <string>
#include <vector>

#include "gfx/Color.h"
#include "trade/framework/KTRichGridRows.h"

// Rows of texts made beforehand, and their colour rows (one per value row;
// rows past the colour rows have none).
class KTRichGridTexts : public KTRichGridRows {
public:
    KTRichGridTexts(std::vector<std::vector<std::string>> rows, std::vector<std::vector<gfx::Color>> colors = {})
        : rows_(std::move(rows)), colors_(std::move(colors)) {}

    int rowCount() const override { return int(rows_.size()); }
    int textCount(int row) const override { return int(rows_[std::size_t(row)].size()); }
    // The byte limit is ignored, which the interface allows: it asks for at least that many bytes.
    void appendText(int row, int index, std::string& out, std::size_t) const override {
        out += rows_[std::size_t(row)][std::size_t(index)];
    }
    // Callers must ask this before color, which indexes colors_ without a check of the row.
    bool hasColors(int row) const override { return std::size_t(row) < colors_.size(); }
    gfx::Color color(int row, int index) const override {
        const auto& colors = colors_[std::size_t(row)];
        // A colour row may be shorter than its text row; the remaining texts are white.
        return std::size_t(index) < colors.size() ? colors[std::size_t(index)] : gfx::Color::whiteColor();
    }

private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::vector<gfx::Color>> colors_;
};
