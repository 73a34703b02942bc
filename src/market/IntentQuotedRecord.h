#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One intention quote of the share-transfer market. The record table can
// show it; its columns ask valToText for their field.
class IntentQuotedRecord {
public:
    std::optional<std::string> orderID;
    std::optional<std::string> scode;
    std::optional<std::string> sname;
    std::int32_t volume = 0;
    std::optional<std::string> price;
    std::optional<std::string> seat;
    char cbs = 0;
    std::optional<std::string> bsName;
    std::optional<std::string> trader;
    std::optional<std::string> userName;
    std::optional<std::string> contact;
    std::optional<std::string> time;
    std::optional<std::string> orderNumber;
    std::optional<std::string> refTime;

    // 0 order id .. 13 refresh time (3 the quantity as text; 6, the flag,
    // has none); 14 and above none.
    std::optional<std::string> valToText(int id) const;
};
