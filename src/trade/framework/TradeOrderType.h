#pragma once

#include <string>

// One order type an order form offers for a market and side.
struct TradeOrderType {
    std::string name; // display text ("限价委托")
    char key = 'B';   // the order-type code an order submits; 'B' or 'S' is the limit order
    char index = '1'; // identifies the entry across the whole table (the form remembers the choice by it)

    bool operator==(const TradeOrderType&) const = default;
    // The limit order, whose price the user types.
    bool isLimit() const { return key == 'B' || key == 'S'; }
};
