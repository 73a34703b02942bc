#include "trade/products/hvrRecordGrid.h"

#include <algorithm>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeReply.h"

std::vector<hvrRecord> hvrFillGrid(KTRichTableView& grid, ZELTCRS& set, const std::vector<std::string>& hidden) {
    std::vector<std::string> titles = {"产品名称", "产品代码"};
    std::vector<int> shown;
    for (int i = 0; i < set.fieldCount(); ++i) {
        if (std::find(hidden.begin(), hidden.end(), set.getFieldNameAtIndex(i)) != hidden.end()) continue;
        shown.push_back(i);
        titles.push_back(set.getFieldDescAtIndex(i));
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<hvrRecord> records;
    trade::forEachRow(set, [&](ZELTCRS& s) {
        std::vector<std::string> row = {s.toStringWithFieldName("prodname"), s.toStringWithFieldName("prodcode")};
        for (int i : shown) row.push_back(s.toStringAtIndex(i));
        rows.push_back(std::move(row));
        hvrRecord record;
        for (int i = 0; i < s.fieldCount(); ++i) record[s.getFieldNameAtIndex(i)] = s.toStringAtIndex(i);
        records.push_back(std::move(record));
    });
    std::vector<std::uint8_t> alignments(std::min<std::size_t>(titles.size(), KTRichTableView::kMaxFields), 2);
    for (std::size_t i = 0; i < alignments.size() && i < 2; ++i) alignments[i] = 0;
    grid.setTextAlignments(alignments);
    grid.fillWithData(titles, rows);
    grid.reloadTableView();
    return records;
}
