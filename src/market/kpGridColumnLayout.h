#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCRSField;
class ZELStock;

// How a quote list lays out a row: the list hands this value to its row
// cells, which draw from it alone (they never see the list's controller).
class kpGridColumnLayout {
public:
    static constexpr int kMaxColumns = 30;
    static constexpr std::int32_t kMinNameWidth = 75;
    static constexpr std::int32_t kMinColumnSpace = 16;

    bool fashionStyle = false;    // graph style: one card per row
    std::int32_t startIndex = 2;  // first value field of a row (1 when field 0 is the name)
    std::int32_t fieldsCount = 0; // fields shown per row
    // Columns that a row without data shows "--" under.
    std::int32_t placeholderColumns = 0;
    std::array<std::int32_t, kMaxColumns> fieldsWidths{};
    std::int32_t xSpace = kMinColumnSpace; // gap before each value column
    std::int32_t nameWidth = kMinNameWidth;
    std::int32_t nameHeight = 0; // height of a wrapped name; 0 when names fit one line
    std::int32_t groupId = 0;    // menu id of the list
    // The value column (from 0) of the change percentage, which draws a
    // badge behind its value; -1 when none.
    std::int32_t badgeColumn = -1;

    bool operator==(const kpGridColumnLayout&) const = default;

    // The index of the name field in a row.
    std::int32_t nameFieldIndex() const { return startIndex == 1 ? 0 : 1; }
    // Row height: 56 in graph style, 40 in list style, taller for wrapped names.
    std::int32_t rowHeight() const;
    // The width of the first `columns` value columns with their gaps.
    std::int32_t columnsWidth(std::int32_t columns) const;

    // The name column: as wide as the widest name (at least 75) plus 8; past
    // screen width / 3 + 30 names wrap and `nameHeight` tells their height.
    void fitNameColumn(const std::vector<std::shared_ptr<ZELStock>>& rows, std::int32_t screenWidth);
    // The value columns: each as wide as its title or widest value (the
    // change-percentage column at least as wide as its badge); gaps widen to
    // fill `available`; a column the right edge would cut begins at the
    // edge, its room going to the columns on its left, so that nothing drawn
    // on the first screen is cut (a badge's tail past its column included).
    // Also fills `badgeColumn`.
    void fitValueColumns(const std::vector<std::shared_ptr<ZELStock>>& rows,
                         const std::vector<std::shared_ptr<TCRSField>>& fieldDescs, std::int32_t available);
    // The badge behind a change percentage: as wide as "-100.00%" and, with
    // gaps wider than 10, reaching kBadgeTail past its column's end.
    static double badgeTextWidth();
    static constexpr std::int32_t kBadgeTail = 5;
    // How far what column c draws reaches past its end (a badge's tail).
    std::int32_t overhang(std::int32_t c) const;

    // Fixed titles as the column widths (each its text's width plus 16).
    void fitTitles(const std::vector<std::string>& titles);
};
