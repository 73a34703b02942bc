#pragma once

#include <cstdint>

// Maps an indicator's bars and values to points: the K-line chart for the
// moving-average overlay, a pane page for the others.
class kpIndCalcDelegate {
public:
    virtual ~kpIndCalcDelegate() = default;
    // x of the centre of a bar slot (0 is the first visible bar).
    virtual std::int32_t value2X(std::int32_t slot) const = 0;
    virtual std::int32_t value2Y(std::int64_t value) const = 0;
    virtual std::int32_t getWidthPerDay() const = 0;
};
