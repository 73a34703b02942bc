#pragma once

#include "quote/ZELklnIND.h"

#include <memory>
#include <string>
#include <vector>

// One K-line bar as texts, with its indicator values. The K-line answer
// itself reaches the chart as record sets (see ZELResponse_kline).
class ZELkline {
public:
    std::string date;
    std::string close;
    std::string open;
    std::string high;
    std::string low;
    std::string price;
    std::string volumn;
    std::string amount;
    std::vector<std::shared_ptr<ZELklnIND>> indArray;

    static std::shared_ptr<ZELkline> make() { return std::make_shared<ZELkline>(); }
};
