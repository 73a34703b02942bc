#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/TradeGridRows.h"

class KTRichTableView;

using hvrRecord = std::map<std::string, std::string>;

// Fills a 澄盈宝 list: name and code locked together, then every reply
// field not hidden under its description; returns the rows, whose record n
// (every field, hidden ones too) is row n's.
std::shared_ptr<const TradeGridRows> hvrFillGrid(KTRichTableView& grid, std::shared_ptr<ZELTCRS> set,
                                                 const std::vector<std::string>& hidden);
