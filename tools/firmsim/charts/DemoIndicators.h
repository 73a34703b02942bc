#pragma once

#include "firmsim/charts/DemoPricePath.h"

#include <cmath>
#include <string>
#include <vector>

namespace firmsim::demo {

// The technical indicators of the K-line answer, by their textbook
// definitions with the default parameters. Each gives its lines over the
// bars; NaN where a line has no value yet (too few bars).
using Line = std::vector<double>;

Line movingAverage(const Line& values, int n);
// Exponential average seeded with the first value: (2 x + (n - 1) previous) / (n + 1).
Line exponentialAverage(const Line& values, int n);

// MA 5, 10, 30 of the close.
std::vector<Line> maLines(const std::vector<Bar>& bars);
// Volume averages 5, 10, 20 (raw volumes).
std::vector<Line> volumeAverages(const std::vector<Bar>& bars);
// MACD(12, 26, 9): DIF = EMA12 - EMA26, DEA = EMA9 of DIF, MACD = 2 (DIF - DEA).
std::vector<Line> macd(const std::vector<Bar>& bars);
// KDJ(9, 3, 3): RSV over 9 bars; K and D smoothed by 3 from 50; J = 3K - 2D.
std::vector<Line> kdj(const std::vector<Bar>& bars);
// RSI 6, 12, 24 with Wilder's smoothing.
std::vector<Line> rsi(const std::vector<Bar>& bars);
// Williams %R 10 and 6: (highest high - close) / (highest high - lowest low) x 100.
std::vector<Line> wr(const std::vector<Bar>& bars);
// BOLL(20, 2): MA20 and two population standard deviations about it.
std::vector<Line> boll(const std::vector<Bar>& bars);
// DMA(10, 50, 10): DIF = MA10 - MA50, AMA = MA10 of DIF.
std::vector<Line> dma(const std::vector<Bar>& bars);
// Aroon 25: up and down, 100 (25 - bars since the 25-bar high or low) / 25.
std::vector<Line> aroon(const std::vector<Bar>& bars);
// CCI 14: (typical price - its MA14) / (0.015 x mean deviation).
std::vector<Line> cci(const std::vector<Bar>& bars);
// Parabolic SAR: acceleration 0.02, step 0.02, at most 0.2.
std::vector<Line> sar(const std::vector<Bar>& bars);

// The lines of an indicator set by its name ("USEMA", "AVOLMA", "USEMACD",
// ...); empty for an unknown name.
std::vector<Line> indicatorLines(const std::string& set, const std::vector<Bar>& bars);

// Bars a line needs before it has values (the history computed in front of
// the bars that are sent).
inline constexpr int kIndicatorWarmUp = 100;

} // namespace firmsim::demo
