/*
 * Turns price bars, oldest first, into indicator lines with one value per bar, so that index i
 * means the same bar in each line. indicatorLines picks the calculation by set name; the
 * calculations share the two averages and the window helpers and keep no state between calls.
 * Where a window is not yet full, most leave NaN, which the averages must step over when one line
 * is built from another. The order of the returned lines matters, because the record set numbers
 * its columns by position.
 */
#include "firmsim/charts/DemoIndicators.h"

#include <algorithm>

namespace firmsim::demo {

namespace {

Line closes(const std::vector<Bar>& bars) {
    Line v;
    for (const Bar& b : bars)
        v.push_back(b.close);
    return v;
}

// Highest high and lowest low of the n bars ending at i (fewer at the start).
double highest(const std::vector<Bar>& bars, std::size_t i, int n) {
    // For n = 9, bar 12 looks at bars 4 to 12, while bar 3 looks at bars 0 to 3.
    const std::size_t from = i + 1 >= std::size_t(n) ? i + 1 - std::size_t(n) : 0;
    double h = bars[from].high;
    for (std::size_t k = from; k <= i; ++k)
        h = std::max(h, bars[k].high);
    return h;
}
double lowest(const std::vector<Bar>& bars, std::size_t i, int n) {
    const std::size_t from = i + 1 >= std::size_t(n) ? i + 1 - std::size_t(n) : 0;
    double l = bars[from].low;
    for (std::size_t k = from; k <= i; ++k)
        l = std::min(l, bars[k].low);
    return l;
}

// Smooths the rises and the total movement alike from zero, so the ratio is usable from the second
// bar. With n = 6, a rise of 1 gives 100; a fall of 1 after it gives up = 5/36 and all = 11/36,
// about 45.5.
Line rsiOf(const Line& close, int n) {
    Line out(close.size(), NAN);
    double up = 0, all = 0;
    for (std::size_t i = 1; i < close.size(); ++i) {
        const double ch = close[i] - close[i - 1];
        up = (std::max(ch, 0.0) + (n - 1) * up) / n;
        all = (std::fabs(ch) + (n - 1) * all) / n;
        // Without any movement so far the ratio would be 0/0; the middle value stands in.
        out[i] = all > 0 ? up / all * 100 : 50;
    }
    return out;
}

Line wrOf(const std::vector<Bar>& bars, int n) {
    Line out(bars.size(), NAN);
    // Starts at the first full window; with fewer than n bars the line stays NaN throughout.
    for (std::size_t i = std::size_t(n - 1); i < bars.size(); ++i) {
        const double h = highest(bars, i, n), l = lowest(bars, i, n);
        out[i] = h > l ? (h - bars[i].close) / (h - l) * 100 : 50;
    }
    return out;
}

} // namespace

// Keeps a running sum and a count of real values in the window. NaN is added as 0, since once in
// the sum it could not be subtracted out again, and a result is written only when all n values are
// real: n = 3 over NaN, 2, 4, 6 gives its first value, 4, at the last place. n must be at least 1.
Line movingAverage(const Line& v, int n) {
    Line out(v.size(), NAN);
    double sum = 0;
    int valid = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        sum += std::isnan(v[i]) ? 0 : v[i];
        valid += std::isnan(v[i]) ? 0 : 1;
        if (i >= std::size_t(n)) {
            sum -= std::isnan(v[i - std::size_t(n)]) ? 0 : v[i - std::size_t(n)];
            valid -= std::isnan(v[i - std::size_t(n)]) ? 0 : 1;
        }
        if (valid == n) out[i] = sum / n;
    }
    return out;
}

Line exponentialAverage(const Line& v, int n) {
    Line out(v.size(), NAN);
    bool started = false;
    double e = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A gap leaves NaN in the output but keeps the average reached so far; leading gaps just
        // delay the seed.
        if (std::isnan(v[i])) continue;
        // With n = 3, the values 10 and 14 give 10 and then (28 + 20) / 4 = 12.
        e = started ? (2 * v[i] + (n - 1) * e) / (n + 1) : v[i];
        started = true;
        out[i] = e;
    }
    return out;
}

std::vector<Line> maLines(const std::vector<Bar>& bars) {
    const Line c = closes(bars);
    return {movingAverage(c, 5), movingAverage(c, 10), movingAverage(c, 30)};
}

std::vector<Line> volumeAverages(const std::vector<Bar>& bars) {
    Line v;
    for (const Bar& b : bars)
        v.push_back(double(b.volume));
    return {movingAverage(v, 5), movingAverage(v, 10), movingAverage(v, 20)};
}

std::vector<Line> macd(const std::vector<Bar>& bars) {
    const Line c = closes(bars);
    // Both averages are seeded with the first close, so all three lines begin at 0 and have no
    // gaps. The early values lean on that seed, which is why history is computed in front of the
    // bars sent.
    const Line fast = exponentialAverage(c, 12), slow = exponentialAverage(c, 26);
    Line dif(c.size()), bar(c.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        dif[i] = fast[i] - slow[i];
    const Line dea = exponentialAverage(dif, 9);
    for (std::size_t i = 0; i < c.size(); ++i)
        bar[i] = 2 * (dif[i] - dea[i]);
    return {dif, dea, bar};
}

std::vector<Line> kdj(const std::vector<Bar>& bars) {
    const std::size_t n = bars.size();
    Line k(n), d(n), j(n);
    double pk = 50, pd = 50;
    for (std::size_t i = 0; i < n; ++i) {
        const double h = highest(bars, i, 9), l = lowest(bars, i, 9);
        const double rsv = h > l ? (bars[i].close - l) / (h - l) * 100 : 50;
        // D is smoothed from the K just updated, so the order counts. From 50 and 50, an RSV of 80
        // gives K = 60, D = 53.33 and J = 73.33; J may leave the range 0 to 100.
        pk = (2 * pk + rsv) / 3;
        pd = (2 * pd + pk) / 3;
        k[i] = pk;
        d[i] = pd;
        j[i] = 3 * pk - 2 * pd;
    }
    return {k, d, j};
}

std::vector<Line> rsi(const std::vector<Bar>& bars) {
    const Line c = closes(bars);
    return {rsiOf(c, 6), rsiOf(c, 12), rsiOf(c, 24)};
}

std::vector<Line> wr(const std::vector<Bar>& bars) {
    return {wrOf(bars, 10), wrOf(bars, 6)};
}

std::vector<Line> boll(const std::vector<Bar>& bars) {
    const Line c = closes(bars);
    const Line mid = movingAverage(c, 20);
    Line up(c.size(), NAN), down(c.size(), NAN);
    // Index 19 is the first with 20 closes behind it, where mid stops being NaN.
    for (std::size_t i = 19; i < c.size(); ++i) {
        double var = 0;
        for (std::size_t k = i - 19; k <= i; ++k)
            var += (c[k] - mid[i]) * (c[k] - mid[i]);
        const double sd = std::sqrt(var / 20);
        up[i] = mid[i] + 2 * sd;
        down[i] = mid[i] - 2 * sd;
    }
    return {mid, up, down};
}

std::vector<Line> dma(const std::vector<Bar>& bars) {
    const Line c = closes(bars);
    const Line a = movingAverage(c, 10), b = movingAverage(c, 50);
    Line dif(c.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        dif[i] = a[i] - b[i];
    // The difference starts at index 49, so its average of ten starts at index 58, well within the
    // warm-up.
    return {dif, movingAverage(dif, 10)};
}

std::vector<Line> aroon(const std::vector<Bar>& bars) {
    constexpr int n = 25;
    Line up(bars.size(), NAN), down(bars.size(), NAN);
    // The window holds 26 bars, the current one and the 25 before it, so the distance runs from 0
    // to 25 and the result from 100 to 0.
    for (std::size_t i = n; i < bars.size(); ++i) {
        std::size_t hi = i - n, lo = i - n;
        for (std::size_t k = i - n; k <= i; ++k) {
            // Equal extremes move to the later bar, so a repeated high counts as fresh. A high 5
            // bars ago gives 100 x 20 / 25 = 80.
            if (bars[k].high >= bars[hi].high) hi = k;
            if (bars[k].low <= bars[lo].low) lo = k;
        }
        up[i] = 100.0 * double(n - int(i - hi)) / n;
        down[i] = 100.0 * double(n - int(i - lo)) / n;
    }
    return {up, down};
}

std::vector<Line> cci(const std::vector<Bar>& bars) {
    constexpr int n = 14;
    Line tp;
    for (const Bar& b : bars)
        tp.push_back((b.high + b.low + b.close) / 3);
    const Line ma = movingAverage(tp, n);
    Line out(bars.size(), NAN);
    for (std::size_t i = n - 1; i < bars.size(); ++i) {
        double md = 0;
        for (std::size_t k = i + 1 - n; k <= i; ++k)
            md += std::fabs(tp[k] - ma[i]);
        md /= n;
        // A window of equal typical prices has no deviation to divide by and gives 0.
        out[i] = md > 0 ? (tp[i] - ma[i]) / (0.015 * md) : 0;
    }
    return {out};
}

// Carries four values from bar to bar: the direction, the stop s, the trend's extreme price ep and
// the acceleration af. Each bar moves the stop towards the extreme, holds it outside the two
// previous bars, then either reverses or extends the trend. One bar alone shows no direction and
// stays NaN.
std::vector<Line> sar(const std::vector<Bar>& bars) {
    const std::size_t n = bars.size();
    Line out(n, NAN);
    if (n < 2) return {out};
    bool rising = bars[1].close >= bars[0].close;
    double af = 0.02, ep = rising ? bars[0].high : bars[0].low;
    double s = rising ? bars[0].low : bars[0].high;
    out[0] = s;
    for (std::size_t i = 1; i < n; ++i) {
        // A stop of 10 with an extreme of 11 and af 0.02 moves to 10.02.
        s += af * (ep - s);
        // Bar 1 has only one bar before it, so bar 0 serves twice and the index does not go below
        // zero.
        const std::size_t p2 = i >= 2 ? i - 2 : i - 1;
        if (rising) {
            // Done before the reversal test, so that only a low below this limited stop turns the
            // trend.
            s = std::min({s, bars[i - 1].low, bars[p2].low});
            if (bars[i].low < s) {
                rising = false;
                // The new stop is the old trend's extreme, so it must be taken before ep is
                // overwritten.
                s = ep;
                ep = bars[i].low;
                af = 0.02;
            } else if (bars[i].high > ep) {
                ep = bars[i].high;
                // Grows only on a new extreme, reaching the cap of 0.2 after nine of them.
                af = std::min(af + 0.02, 0.2);
            }
        } else {
            // The falling case mirrors the rising one: the stop may not drop below the last two
            // highs.
            s = std::max({s, bars[i - 1].high, bars[p2].high});
            if (bars[i].high > s) {
                rising = true;
                s = ep;
                ep = bars[i].high;
                af = 0.02;
            } else if (bars[i].low < ep) {
                ep = bars[i].low;
                af = std::min(af + 0.02, 0.2);
            }
        }
        out[i] = s;
    }
    return {out};
}

// Names must match exactly; the empty result for others is what lets klineSets pass over them.
std::vector<Line> indicatorLines(const std::string& set, const std::vector<Bar>& bars) {
    if (set == "USEMA") return maLines(bars);
    if (set == "AVOLMA") return volumeAverages(bars);
    if (set == "USEMACD") return macd(bars);
    if (set == "USEKDJ") return kdj(bars);
    if (set == "USERSI") return rsi(bars);
    if (set == "USEWR") return wr(bars);
    if (set == "USEBOLL") return boll(bars);
    if (set == "USEDMA") return dma(bars);
    if (set == "USEAROON") return aroon(bars);
    if (set == "USECCI") return cci(bars);
    if (set == "USESAR") return sar(bars);
    return {};
}

} // namespace firmsim::demo
