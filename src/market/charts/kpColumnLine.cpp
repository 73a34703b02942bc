/*
 * Thins a chart line by gathering the points that share an x and passing them to the stroke when x
 * changes, the line ends or finish is called.
 */
#include "market/charts/kpColumnLine.h"

#include <algorithm>

bool kpColumnLine::lineTo(std::int32_t x, std::int32_t y) {
    if (ended_) return false;
    if (count_ > 0 && x == x_) {
        if (y == last_) return true;
        if (count_ == 1) downFirst_ = y > last_;
        if (count_ < kKept) kept_[count_] = y;
        beforeLast_ = last_;
        last_ = y;
        low_ = std::min(low_, y);
        high_ = std::max(high_, y);
        ++count_;
        return true;
    }
    finish();
    x_ = x;
    low_ = high_ = last_ = kept_[0] = y;
    count_ = 1;
    if (x <= beyond_) return true;
    // The first point past the edge is still handed on, so the line reaches the edge.
    finish();
    ended_ = true;
    return false;
}

void kpColumnLine::finish() {
    if (count_ == 0) return;
    emitted_ = false;
    if (count_ <= kKept) {
        for (int i = 0; i < count_; ++i)
            emit(kept_[i]);
    } else {
        // Points 10, 14, 8, 12, 9, 11 go on as 10, 14, 8, 9, 11.
        emit(kept_[0]);
        emit(downFirst_ ? high_ : low_);
        emit(downFirst_ ? low_ : high_);
        emit(beforeLast_);
        emit(last_);
    }
    count_ = 0;
}

void kpColumnLine::emit(std::int32_t y) {
    if (emitted_ && y == lastEmitted_) return;
    stroke_.lineTo(x_, y);
    emitted_ = true;
    lastEmitted_ = y;
}
