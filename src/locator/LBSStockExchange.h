#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/Location.h"
#include "foundation/Value.h"

// One branch office, read from an office dictionary of the place search.
class LBSStockExchange {
public:
    LBSStockExchange() = default;
    // Missing keys read as empty texts and zeros.
    explicit LBSStockExchange(const foundation::Value& office);
    static std::shared_ptr<LBSStockExchange> withDataModel(const foundation::Value& office);

    std::string exchageName;         // "name"
    std::string locationName;        // "addr", the address
    device::Coordinate2D coordinate; // "latitude", "longitude"
    std::string phoneNo;             // "tel"
    std::int32_t distance = 0;       // "distance", metres
    std::int32_t addressType = 0;    // "addresstype" in "ext"

    // Also read, for callers that want them.
    std::string city;
    std::int32_t cityId = 0;
    std::int32_t databoxId = 0;
    std::string district;
    std::int32_t districtId = 0;
};

// Readers of a reply dictionary's values: texts, and numbers that may come
// as texts.
std::string LBSTextOf(const foundation::Value& dict, std::string_view key);
double LBSDoubleOf(const foundation::Value& dict, std::string_view key);
std::int32_t LBSIntOf(const foundation::Value& dict, std::string_view key);

// What the nearby and city models hand their responders.
using LBSStockExchangeList = std::vector<std::shared_ptr<LBSStockExchange>>;
