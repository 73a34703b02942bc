#pragma once

#include "firmsim/RecordSet.h"

#include <string>
#include <vector>

namespace firmsim::demo {

// Made-up market data for the demo run and the screen tests. Nothing here is
// real market data.

struct Config {
    std::string softVersion = "1.3.9";
    std::string upgradeInfo;
    std::string upgradeUrl;
    std::string configId = "1001";
    std::string configVersion = "20261201";
    std::string phoneNumber = "13800000000";
    std::string terminalId = "DEMO0001";
    std::string openTime = "00:00-23:59"; // the demo market never closes
};
const Config& config();

std::string disclaimerText();

struct Security {
    std::string code;
    int market = 1; // 1 Shenzhen, 2 Shanghai, 99 sectors
    int classId = 0;
    std::string name;
    double prevClose = 0;
    double phase = 0; // where its price curve starts
    std::int64_t baseVolume = 0;
};
// The class id of the demo's listed funds (their F10 shows the fund columns).
constexpr int kFundClassId = 102;
const std::vector<Security>& securities();
const Security* find(const std::string& code, int market);
// A security by its code on the wire: "600000.2", or "BK0001.99" for a sector.
const Security* findByWireCode(const std::string& text);

// The parts of a text between separators (an empty text is one empty part).
std::vector<std::string> split(const std::string& text, char separator);

// The price curve: the price at a minute of the session (0 to 240).
double priceAt(const Security& s, int minute);
// The minute of the session now (0 to 240) on the GMT+8 clock, or the whole
// session when the demo clock runs past the close.
int sessionMinute();
// HHMM of a session minute (09:30 + minute, with the lunch break skipped).
int minuteTime(int minute);

// The menu answer: the menu set, two unused sets and the parameter set.
std::vector<RecordSet> menuSets();

// Quote rows of a field list (field ids as the menu links list them).
// Fields marked listOnly are for the lists' links; a stock's quote row
// carries its own bid, ask and imbalance columns instead.
struct FieldDef {
    int id;
    std::string name;
    FieldType type;
    std::string desc;
    bool listOnly = false;
};
const std::vector<FieldDef>& fieldDefs();

} // namespace firmsim::demo
