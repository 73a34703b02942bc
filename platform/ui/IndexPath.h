#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace ui {

// A row in a section of a table (or a row in a component of a picker).
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath indexPathForRow(int row, int section) { return {section, row}; }

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui

template <>
struct std::hash<ui::IndexPath> {
    std::size_t operator()(const ui::IndexPath& p) const noexcept {
        return std::hash<long long>()((static_cast<long long>(p.section) << 32) ^
                                      static_cast<unsigned>(p.row));
    }
};
