#include "market/kpGridColumnLayout.h"

#include <algorithm>
#include <cmath>

#include "gfx/Text.h"
#include "quote/ZELStock.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/TextFilling.h"
#include "shell/kpField.h"

std::int32_t kpGridColumnLayout::rowHeight() const {
    if (fashionStyle) return 56;
    return nameHeight != 0 ? nameHeight + 22 : 40;
}

std::int32_t kpGridColumnLayout::columnsWidth(std::int32_t columns) const {
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < std::min(columns, kMaxColumns); ++i)
        total += fieldsWidths[std::size_t(i)] + xSpace;
    return total;
}

namespace {

// A value wider than this is measured by its start that passes it: the
// column grows no further, and the rest of the text is never laid out.
constexpr double kWidestValue = 2048;

// One line of a value or name in the font of the type, measured no further
// than `width` (a longer text by its start that passes it).
double lineWidth(const std::optional<std::string>& text, std::int32_t fontType, double width) {
    const auto font = FontForType(fontType);
    if (!text || !font) return 0;
    return gfx::measureText(TextFillingWidth(*text, *font, width), *font).width;
}

} // namespace

void kpGridColumnLayout::fitNameColumn(const std::vector<std::shared_ptr<ZELStock>>& rows,
                                       std::int32_t screenWidth) {
    const std::int32_t limit = screenWidth / 3 + 30;
    double widest = 0;
    std::optional<std::string> widestName;
    const std::size_t index = std::size_t(nameFieldIndex());
    for (const auto& row : rows) {
        if (!row || !row->fields || index >= row->fields->size()) continue;
        kpField f;
        f.setQuoteValue(row, (*row->fields)[index].textId);
        const auto text = f.getShownString();
        // Past the limit every name wraps: a long one is measured no further.
        const double width = lineWidth(text, 2, limit);
        if (width > widest) {
            widest = width;
            widestName = text;
        }
    }
    const std::int32_t width = std::int32_t(std::max(double(kMinNameWidth), widest)) + 8;
    if (width <= limit) {
        nameWidth = width;
        nameHeight = 0;
        return;
    }
    nameWidth = limit;
    double wrapped = 0;
    // A name of more lines than a screen holds shows its start.
    if (widestName && FontForType(2))
        wrapped = WrappedTextHeight(*widestName, *FontForType(2), screenWidth / 3 + 22, Settings().screenHeight);
    nameHeight = std::int32_t(wrapped) + 20;
}

double kpGridColumnLayout::badgeTextWidth() {
    return SizeOfText(std::string("-100.00%"), 18).width;
}

std::int32_t kpGridColumnLayout::overhang(std::int32_t c) const {
    if (c != badgeColumn) return 0;
    return xSpace > 10 ? kBadgeTail : xSpace / 2;
}

void kpGridColumnLayout::fitValueColumns(const std::vector<std::shared_ptr<ZELStock>>& rows,
                                         const std::vector<std::shared_ptr<TCRSField>>& fieldDescs,
                                         std::int32_t available) {
    if (rows.empty() || !rows.front() || fieldsCount <= startIndex) return;
    xSpace = kMinColumnSpace;
    badgeColumn = -1;
    const ZELStock& first = *rows.front();
    const std::int32_t columns = std::min(fieldsCount - startIndex, kMaxColumns);
    std::int32_t sum = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::size_t i = std::size_t(c + startIndex);
        std::optional<std::string> title;
        if (i < fieldDescs.size() && fieldDescs[i]) title = fieldDescs[i]->fieldDesc();
        const bool sortable = first.fields && i < first.fields->size() && (*first.fields)[i].bsort;
        double width = SizeOfText(title, 1).width + (sortable ? 18 : 0);
        for (const auto& row : rows) {
            if (!row || !row->fields || i >= row->fields->size()) continue;
            kpField f;
            f.setQuoteValue(row, (*row->fields)[i].textId);
            width = std::max(width, lineWidth(f.getShownString(), 18, kWidestValue));
        }
        // The badge lies behind the whole value: the column holds it, so it
        // never reaches the values on its left.
        if (first.fields && i < first.fields->size() && (*first.fields)[i].textId == "zdf") {
            if (badgeColumn < 0) badgeColumn = c;
            if (badgeColumn == c) width = std::max(width, std::ceil(badgeTextWidth()));
        }
        fieldsWidths[std::size_t(c)] = std::int32_t(std::ceil(width));
        sum += fieldsWidths[std::size_t(c)];
    }
    // The gaps widen to fill the room, up to the last badge's tail.
    const std::int32_t tail = badgeColumn >= 0 && badgeColumn == columns - 1 ? kBadgeTail : 0;
    if (columns > 0 && sum + columns * xSpace + tail < available) xSpace = (available - tail - sum) / columns;
    // The first column whose drawing the right edge would cut begins at the
    // edge (where what the column before it draws ends); the room before it
    // goes evenly to the columns on its left.
    std::int32_t end = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        const std::int32_t start = end;
        end = start + fieldsWidths[std::size_t(c)] + xSpace;
        if (end + overhang(c) <= available) continue;
        if (c > 0 && start < available) {
            const std::int32_t edge = available - overhang(c - 1);
            const std::int32_t leftover = edge - start;
            if (leftover > 0)
                for (std::int32_t k = 0; k < c; ++k)
                    fieldsWidths[std::size_t(k)] += leftover / c + (k < leftover % c ? 1 : 0);
        }
        break;
    }
}

void kpGridColumnLayout::fitTitles(const std::vector<std::string>& titles) {
    for (std::size_t i = 0; i < titles.size() && i < std::size_t(kMaxColumns); ++i)
        fieldsWidths[i] = std::int32_t(SizeOfText(titles[i], 2).width) + 16;
    xSpace = kMinColumnSpace;
}
