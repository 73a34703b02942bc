#pragma once

#include <cstddef>
#include <string_view>

// Upper bounds of a line's width in the query grid's measuring font (bold
// 16 pt), from its characters alone, without laying it out.
//
// of(): by kind of character (digits and number punctuation, other ASCII,
// wider scripts), each at the widest advance of its kind. Cheap to set up;
// the grid measures only the lines whose bound could beat the widest line
// measured.
//
// closeOf(): each ASCII character at its own advance plus the most the font
// widens it beside any other (kerning), wider scripts as in of(). Close to
// the measured width of a long line; its table is made on first use.
class KTRichTextBounds {
public:
    static const KTRichTextBounds& shared();

    double of(std::string_view line) const;
    // of() for a line of that many digits and number punctuation.
    double ofNumber(std::size_t chars) const {
        double total = 0; // summed as of() sums it
        for (std::size_t i = 0; i < chars; ++i) total += digit_;
        return total;
    }
    double closeOf(std::string_view line) const;

private:
    KTRichTextBounds();

    double digit_ = 0;
    double ascii_ = 0;
    double wide_ = 0;
};
