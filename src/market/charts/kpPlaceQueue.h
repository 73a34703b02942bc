#pragma once

#include <cstdint>
#include <deque>

// Places in a list waiting their turn, the first in first out, kept as runs
// of consecutive places: the million new markers of one set wait as a
// single run.
class kpPlaceQueue {
public:
    bool empty() const { return runs_.empty(); }
    void push(std::uint32_t place) {
        if (!runs_.empty() && runs_.back().count < UINT32_MAX &&
            std::uint64_t(runs_.back().first) + runs_.back().count == place)
            ++runs_.back().count;
        else
            runs_.push_back({place, 1});
    }
    // The first place waiting, taken out of the line.
    std::uint32_t pop() {
        Run& run = runs_.front();
        const std::uint32_t place = run.first++;
        if (--run.count == 0) runs_.pop_front();
        return place;
    }
    void clear() { std::deque<Run>().swap(runs_); }

private:
    struct Run {
        std::uint32_t first;
        std::uint32_t count;
    };
    std::deque<Run> runs_;
};
