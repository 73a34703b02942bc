#include "trade/fund/econtract/EContractGrid.h"

#include <cstdint>

#include "kit/ZELTCRS.h"
#include "trade/framework/KTRichTableView.h"

std::vector<EContractRecord> fillEContractGrid(KTRichTableView& grid, ZELTCRS& set, const char* nameField,
                                               const char* codeField, const std::set<std::string>& unlisted) {
    std::vector<std::string> titles = {"基金名称", "基金代码"};
    std::vector<int> shown;
    for (int i = 0; i < set.fieldCount(); ++i)
        if (!unlisted.count(set.getFieldNameAtIndex(i))) {
            shown.push_back(i);
            titles.push_back(set.getFieldDescAtIndex(i));
        }
    std::vector<std::vector<std::string>> rows;
    std::vector<EContractRecord> records;
    if (set.fetchFirstWithCells()) do {
            std::vector<std::string> row = {set.toStringWithFieldName(nameField), set.toStringWithFieldName(codeField)};
            for (int i : shown) row.push_back(set.toStringAtIndex(i));
            rows.push_back(std::move(row));
            EContractRecord record;
            for (int i = 0; i < set.fieldCount(); ++i) record[set.getFieldNameAtIndex(i)] = set.toStringAtIndex(i);
            records.push_back(std::move(record));
        } while (set.fetchNext());
    std::vector<std::uint8_t> alignments(titles.size(), 2);
    alignments[0] = alignments[1] = 0;
    grid.setStockMerge();
    grid.fillWithData(std::move(titles), std::move(rows));
    grid.setTextAlignments(alignments);
    grid.reloadTableView();
    return records;
}
