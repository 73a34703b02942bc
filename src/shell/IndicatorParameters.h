#pragma once

#include <array>
#include <cstdint>

// The indicator parameter table: 81 values that start-up copies from the
// built-in defaults into a working copy. Its first three values are the
// periods of the K-line chart's moving averages (5, 10 and 30); then come
// the textbook parameters of the pane's indicators in their order (volume
// averages 5, 10, 20; MACD 12, 26, 9; KDJ 9, 3, 3; RSI 6, 12, 24; WR 10, 6;
// BOLL 20, 2; DMA 10, 50, 10; AROON 25; CCI 14; SAR 10, 2, 20); the rest of
// the table is reserved (0).
using IndicatorParameters = std::array<std::int16_t, 81>;

const IndicatorParameters& DefaultIndicatorParameters();
// The working copy.
IndicatorParameters& IndicatorParameterTable();
// Back to the built-in defaults (start-up does this).
void ResetIndicatorParameters();

// Positions of the groups in the table.
enum IndicatorParameterSlot : std::size_t {
    kMAPeriods = 0, // three
    kVMAPeriods = 4,
    kMACDParameters = 7,
    kKDJParameters = 10,
    kRSIPeriods = 13,
    kWRPeriods = 16,
    kBOLLParameters = 18,
    kDMAParameters = 20,
    kAROONPeriod = 23,
    kCCIPeriod = 24,
    kSARParameters = 25,
};
