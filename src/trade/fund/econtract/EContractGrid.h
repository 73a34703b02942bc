#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "trade/framework/TradeGridRows.h"

class KTRichTableView;
class ZELTCRS;

// The fund e-contract lists' grid: the fund's name and code together in the
// locked column ("基金名称", "基金代码"), then every field of the set not in
// `unlisted`, titled by its description, right-aligned. Answers the rows,
// whose records give every field (hidden ones included), one map per row.
using EContractRecord = std::map<std::string, std::string>;
std::shared_ptr<const TradeGridRows> fillEContractGrid(KTRichTableView& grid, std::shared_ptr<ZELTCRS> set,
                                                       const char* nameField, const char* codeField,
                                                       const std::set<std::string>& unlisted);
