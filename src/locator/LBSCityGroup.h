#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

// One province of the city list and its cities.
struct LBSCityGroup {
    std::string province;
    std::vector<std::string> city;

    bool operator==(const LBSCityGroup&) const = default;

    // As stored: {"province": text, "city": [texts]}.
    foundation::Value toValue() const;
    // Nothing for an entry that is not such a dictionary.
    static std::optional<LBSCityGroup> fromValue(const foundation::Value& entry);
};

// What the city-list model hands its responders.
using LBSCityList = std::vector<LBSCityGroup>;
