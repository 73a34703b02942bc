#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/ZELTCRS.h"

class KTRichTableView;

using hvrRecord = std::map<std::string, std::string>;

// Fills a 澄盈宝 list: name and code locked together, then every reply
// field not hidden under its description; returns one record per row (every
// field, hidden ones too) so that row n and record n are the same.
std::vector<hvrRecord> hvrFillGrid(KTRichTableView& grid, ZELTCRS& set, const std::vector<std::string>& hidden);
