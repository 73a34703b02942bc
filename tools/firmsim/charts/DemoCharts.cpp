/*
 * Answers the two chart requests with lists of record sets. A handler looks up the security by its
 * wire code, turns the request's text fields into numbers and passes them to the builder for the
 * intraday or the K-line answer. The K-line path computes indicators over more bars than it sends,
 * then cuts bars and lines to the same last rows, so row i of each set is the same bar. Nothing is
 * kept between requests.
 */
#include "firmsim/charts/DemoCharts.h"

#include "firmsim/Server.h"
#include "firmsim/charts/DemoIndicators.h"
#include "firmsim/charts/DemoQuotes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace firmsim {

namespace demo {

namespace {

// Goes into the cell as it is, without packDecimal, so it reads the same in packed and
// whole-number columns.
constexpr std::int64_t kMissing = 999999999;

// Takes the leading number and ignores what follows, so "120abc" gives 120; the fallback is used
// only when no number can be read at all.
int toInt(const std::string& s, int fallback = 0) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end == s.c_str() ? fallback : static_cast<int>(v);
}

// An indicator set of the last `count` values of each line: packed with
// three decimals (the volume averages as whole volumes); a missing value
// is sent as 999999999.
RecordSet indicatorSet(const std::string& name, const std::vector<Line>& lines, std::size_t count) {
    RecordSet set(name);
    const bool volumes = name == "AVOLMA";
    for (std::size_t k = 0; k < lines.size(); ++k)
        set.column(name + std::to_string(k), volumes ? FieldType::Int64 : FieldType::Packed);
    // The first line's length stands for all, so the lines of a set must be equally long.
    const std::size_t n = lines.empty() ? 0 : lines[0].size();
    // With 220 values and a count of 120 this starts at 100. The comparison comes first because
    // the unsigned difference would wrap for short histories.
    for (std::size_t i = n > count ? n - count : 0; i < n; ++i) {
        std::vector<Cell> row;
        for (const auto& line : lines) {
            // Tested before rounding, since NaN has no meaningful whole-number value.
            if (std::isnan(line[i]))
                row.emplace_back(kMissing);
            else
                row.emplace_back(volumes ? std::int64_t(std::llround(line[i])) : packDecimal(line[i], 3));
        }
        set.row(std::move(row));
    }
    return set;
}

// The cells of a row must follow the order of the columns declared here. Prices are packed with
// the security's own decimals, unlike the fixed three of the indicators.
RecordSet barSet(const Security& s, const std::vector<Bar>& bars, std::size_t count) {
    const int d = decimalsOf(s);
    RecordSet set("hq.kx");
    set.column("hqda", FieldType::Int32).column("hqtm", FieldType::Int32);
    set.column("jrkp", FieldType::Packed).column("zgcj", FieldType::Packed).column("zdcj", FieldType::Packed);
    set.column("zjcj", FieldType::Packed).column("zrsp", FieldType::Packed);
    set.column("cjsl", FieldType::Int64).column("cjje", FieldType::Int64);
    for (std::size_t i = bars.size() > count ? bars.size() - count : 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        set.row({std::int64_t{b.date}, std::int64_t{b.time}, packDecimal(b.open, d), packDecimal(b.high, d),
                 packDecimal(b.low, d), packDecimal(b.close, d), packDecimal(b.prev, d), b.volume, b.amount});
    }
    return set;
}

} // namespace

std::vector<RecordSet> intradaySets(const Security& s, int fromTime) {
    // Read once, so that both quote rows and the minutes describe the same moment.
    const int minute = sessionMinute();
    return {quoteRow(s, minute, "hq.zx"), minuteSet(s, minute, fromTime), quoteRow(s, minute, "hq.mm"), mineSet(s)};
}

std::vector<RecordSet> klineSets(const Security& s, Period period, int count,
                                 const std::vector<std::string>& indicatorSets) {
    const int minute = sessionMinute();
    // Bounds the work: 300 monthly bars plus the warm-up of 100 already mean 400 x 23 + 23 = 9223
    // daily bars.
    count = std::clamp(count, 1, 300);
    // The indicators need history in front of the bars that are sent.
    const std::vector<Bar> bars = barsOf(s, period, count + kIndicatorWarmUp);
    std::vector<RecordSet> sets = {quoteRow(s, minute, "hq.kxbase"), quoteRow(s, minute, "hq.zx"),
                                   barSet(s, bars, std::size_t(count))};
    // The moving averages are sent even when not asked for; the loop skips their name so they are
    // not sent twice.
    std::vector<std::string> names = {"USEMA"};
    for (const auto& name : indicatorSets)
        if (name != "USEMA") names.push_back(name);
    for (const auto& name : names) {
        // A name without a calculation gives no lines, and its set is left out of the answer.
        const auto lines = indicatorLines(name, bars);
        if (!lines.empty()) sets.push_back(indicatorSet(name, lines, std::size_t(count)));
    }
    return sets;
}

// "USEMA|3|5|10|30:USEKDJ|9:AVOLMA" gives USEMA, USEKDJ, AVOLMA. The first piece is skipped
// because USEMA is already in the list, and the numbers after "|" are dropped: the periods are
// fixed in the calculations.
std::vector<std::string> indicatorSetsOf(const std::string& techname) {
    std::vector<std::string> names = {"USEMA"};
    const auto pieces = split(techname, ':');
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string name = split(pieces[i], '|')[0];
        if ((name.rfind("USE", 0) == 0 || name == "AVOLMA") &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

const std::vector<std::string>& paneIndicatorSets() {
    static const std::vector<std::string> names = {"AVOLMA", "USEMACD",  "USEKDJ", "USERSI", "USEWR",
                                                   "USEBOLL", "USEDMA", "USEAROON", "USECCI", "USESAR"};
    return names;
}

} // namespace demo

void installChartHandlers(Server& server) {
    auto& t = server.handlers();
    // Captures nothing and is copied into each handler, because the handlers run after this
    // function has returned.
    auto withStock = [](const Call& call, const std::function<Reply(const demo::Security&)>& fn) {
        const std::string code = call.envelope.value("code").value_or("");
        const demo::Security* s = demo::findByWireCode(code);
        // An unknown code still gets an ok reply, with the error carried as its record set.
        return s ? fn(*s) : Reply::ok({RecordSet::error("没有找到证券 " + code)});
    };
    t.set("31000", "1", [withStock](const Call& call) {
        return withStock(call, [&](const demo::Security& s) {
            const int from = std::max(0, demo::toInt(call.envelope.value("time").value_or("0")));
            return Reply::ok(demo::intradaySets(s, from));
        });
    });
    t.set("31000", "22", [withStock](const Call& call) {
        return withStock(call, [&](const demo::Security& s) {
            const auto& env = call.envelope;
            // 513 is 0x201, which periodOfCode has no case for, so a missing type gives daily
            // bars, as an unreadable one does.
            const demo::Period period = demo::periodOfCode(demo::toInt(env.value("type").value_or("513")));
            // The first 120 covers a missing field, the second an unreadable one; "0" passes
            // through and is raised to 1 in klineSets.
            const int count = demo::toInt(env.value("count").value_or("120"), 120);
            return Reply::ok(
                demo::klineSets(s, period, count, demo::indicatorSetsOf(env.value("techname").value_or(""))));
        });
    });
}

} // namespace firmsim
