#pragma once

#include <memory>
#include <string>
#include <vector>

// The values of one technical indicator line of a K-line bar.
class ZELklnIND {
public:
    std::string indName;
    std::vector<std::string> indValue;

    static std::shared_ptr<ZELklnIND> make() { return std::make_shared<ZELklnIND>(); }
};
