/*
 * Turns the rows of a record set into one kpDay or kpIndData per row, in the set's order. Each
 * reader looks its columns up once and then walks the set's own cursor from the first record, so
 * two readers can't take turns on one set. The volume reader pairs row i with bar i by position
 * alone, so the bars have to be read before it and in the same order.
 */
#include "market/charts/kpKlineSets.h"

#include <algorithm>
#include <cstddef>

#include "kit/ZELTCRS.h"
#include "market/charts/kpChartNumbers.h"

std::vector<kpDay> kpReadKlineBars(ZELTCRS& set, std::int32_t m) {
    const int day = set.fieldsIndexWithName("hqda"), time = set.fieldsIndexWithName("hqtm");
    const kpNumberColumn close(set, set.fieldsIndexWithName("zjcj")),
        open(set, set.fieldsIndexWithName("jrkp"));
    const kpNumberColumn high(set, set.fieldsIndexWithName("zgcj")),
        low(set, set.fieldsIndexWithName("zdcj"));
    const kpNumberColumn previous(set, set.fieldsIndexWithName("zrsp"));
    const kpNumberColumn volume(set, set.fieldsIndexWithName("cjsl")),
        amount(set, set.fieldsIndexWithName("cjje"));
    const int rows = set.recordsWithCells();
    std::vector<kpDay> bars;
    if (rows <= 0) return bars;
    bars.reserve(std::size_t(rows));
    set.fetchFirst();
    for (int i = 0; i < rows; ++i, set.fetchNext()) {
        kpDay bar;
        bar.day = set.toIntAtIndex(day);
        bar.time = set.toIntAtIndex(time);
        bar.close = close.scaled(set, m);
        bar.open = open.scaled(set, m);
        bar.high = high.scaled(set, m);
        bar.low = low.scaled(set, m);
        bar.yestodayClose = previous.scaled(set, m);
        // Volume and amount are taken as plain integers without m, unlike the five prices above.
        bar.volume = volume.integer(set);
        bar.amount = amount.integer(set);
        bars.push_back(bar);
    }
    return bars;
}

kpIndList kpReadIndicatorValues(ZELTCRS& set, std::int32_t m) {
    kpIndList list;
    const int rows = set.recordsWithCells();
    std::vector<kpNumberColumn> columns;
    for (int k = 0; k < std::min(set.fieldCount(), 4); ++k)
        columns.emplace_back(set, k);
    list.reserve(std::size_t(std::max(rows, 0)));
    set.fetchFirst();
    for (int i = 0; i < rows; ++i, set.fetchNext()) {
        kpIndData values;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const auto v = columns[k].both(set, m);
            // The test uses the unscaled integer, because the missing mark is an unscaled number.
            // The scaled value is stored either way, so a user of plInd has to look at the flag
            // first.
            values.nIsTechCorrect[k] = v.integer == kpMissingValue ? 0 : 1;
            values.plInd[k] = v.scaled;
        }
        list.push_back(values);
    }
    return list;
}

kpIndList kpReadVolumeAverages(ZELTCRS& set, const std::vector<kpDay>& bars) {
    kpIndList list;
    const kpNumberColumn averages[3] = {{set, set.fieldsIndexWithName("AVOLMA0")},
                                        {set, set.fieldsIndexWithName("AVOLMA1")},
                                        {set, set.fieldsIndexWithName("AVOLMA2")}};
    const int rows = set.recordsWithCells();
    list.reserve(std::size_t(std::max(rows, 0)));
    set.fetchFirst();
    for (int i = 0; i < rows; ++i, set.fetchNext()) {
        kpIndData values;
        if (std::size_t(i) < bars.size()) {
            const kpDay& bar = bars[std::size_t(i)];
            const bool known = bar.volume != kpMissingValue;
            values.plInd[0] = known ? bar.volume : 0;
            values.nIsTechCorrect[0] = known ? 1 : 0;
            values.isRise = bar.close >= bar.open;
        }
        for (int k = 1; k <= 3; ++k) {
            const kpNumberColumn& column = averages[k - 1];
            const std::int64_t v = column.integer(set);
            values.plInd[std::size_t(k)] = v;
            // An average is flagged absent both when the set lacks its column (a negative index)
            // and when the cell holds the missing mark.
            values.nIsTechCorrect[std::size_t(k)] = column.index() >= 0 && v != kpMissingValue ? 1 : 0;
        }
        list.push_back(values);
    }
    return list;
}
