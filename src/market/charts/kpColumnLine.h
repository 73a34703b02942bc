#pragma once

#include "market/charts/kpChartStroke.h"

#include <cstdint>
#include <limits>

// A chart line of many points whose x never falls, handed on to a stroke
// with at most five points per x: the first point there, its lowest and
// highest (in the order the line first turns to), the last one that differs
// from the last, and the last. The line paints the same: within one x it
// runs up and down between its lowest and highest, and it comes in, turns
// and leaves in the same directions. A point repeated in place paints
// nothing and is dropped. A chart of any length so draws at most five
// points per pixel column.
//
// Past `beyond` (the right edge of what is painted, with room for the
// line's width) the line ends with its first point there: what follows
// lies wholly outside.
class kpColumnLine {
public:
    explicit kpColumnLine(kpChartStroke& stroke, std::int32_t beyond = std::numeric_limits<std::int32_t>::max())
        : stroke_(stroke), beyond_(beyond) {}
    kpColumnLine(const kpColumnLine&) = delete;
    kpColumnLine& operator=(const kpColumnLine&) = delete;
    ~kpColumnLine() { finish(); }

    // False once the line has left the painted area: later points are
    // dropped.
    bool lineTo(std::int32_t x, std::int32_t y);
    // Hands the points held for the last x on; call before the stroke paints.
    void finish();

private:
    static constexpr int kKept = 5;

    kpChartStroke& stroke_;
    std::int32_t beyond_;
    bool ended_ = false;
    int count_ = 0; // points at x_, repeats dropped; 0 before the first
    std::int32_t x_ = 0;
    std::int32_t low_ = 0, high_ = 0, beforeLast_ = 0, last_ = 0;
    bool downFirst_ = false;      // the first move at x_ goes down (y grows)
    std::int32_t kept_[kKept] = {}; // the first points at x_, as they came
    bool emitted_ = false;        // whether anything was handed on at x_ yet
    std::int32_t lastEmitted_ = 0;

    void emit(std::int32_t y);
};
