/*
 * Stores evenly spaced row tops as a first value and a height, and writes them all out once a row
 * breaks the pattern.
 */
#include "ui/TableRowTops.h"

namespace ui {

void TableRowTops::start(double top, std::size_t rows) {
    first_ = top;
    height_ = 0;
    count_ = 1;
    rows_ = rows;
    tops_.clear(); // its room stays for the next list that differs
}

void TableRowTops::add(double height, double end) {
    if (tops_.empty()) {
        if (count_ == 1) height_ = height;
        if (height == height_ && first_ + double(count_) * height_ == end) {
            ++count_;
            return;
        }
        // For rows of 44, 44 and 60 from 10, this writes 10, 54 and 98 before 158 is added.
        tops_.reserve(rows_ + 1);
        for (std::size_t i = 0; i < count_; ++i)
            tops_.push_back(first_ + double(i) * height_);
    }
    tops_.push_back(end);
}

} // namespace ui
