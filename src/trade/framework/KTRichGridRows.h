#pragma once

#include <string>

#include "gfx/Color.h"

// The rows a query grid shows: each row's texts, the locked ones first, and
// optionally a colour for each. The grid asks for the texts of the rows it
// draws, and on each reload for every text of a column to size it; it keeps
// none of them. A list keeps its rows as its answer came (see
// TradeGridRows); KTRichGridTexts holds texts made beforehand.
class KTRichGridRows {
public:
    virtual ~KTRichGridRows() = default;

    virtual int rowCount() const = 0;
    // How many texts the row holds.
    virtual int textCount(int row) const = 0;
    // Appends the row's text at `index` (below textCount) to `out`: at
    // least its first `most` bytes (the whole text when it is shorter),
    // read no further than a source needs to give them.
    virtual void appendText(int row, int index, std::string& out, std::size_t most) const = 0;
    // Whether the row colours its texts itself; when not, the grid's sign
    // rule colours the row.
    virtual bool hasColors(int row) const { return false; }
    // The colour of the row's text at `index`: white where it gives none.
    virtual gfx::Color color(int row, int index) const { return gfx::Color::whiteColor(); }

    std::string text(int row, int index) const {
        std::string out;
        appendText(row, index, out, std::string::npos);
        return out;
    }
};
