#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Process-wide settings of the application, filled by InitGlobalConfig at
// launch and read directly by the screens.
struct GlobalSettings {
    std::optional<std::string> userName;           // registered phone number; encrypted under "userName"
    std::optional<std::string> regTime;            // "regTime"
    std::int64_t welcomeImgDate = 0;               // "welcomeimgdate"
    std::int64_t refreshInterval = 5;              // seconds, "refresh_frequency" (and "refreshinterfal")
    std::int64_t bigDealLimit = 50000;             // shares, "limit"
    std::int64_t defaultIndicator = 0;             // "ind_type"
    std::int64_t stockListType = 0;                // "stocklist_type"
    std::optional<std::string> tradeServerAddress; // "host_url"
    std::optional<std::string> hardwareId;         // the device identifier, or ""
    std::optional<std::string> registeredDeviceId; // "total_deviceID"
    std::optional<std::string> shownDeviceId;
    std::string systemVersionText;
    float systemVersion = 0;
    bool startupComplete = false;
    // The main screen's size in whole points, recorded at start-up.
    std::int32_t screenWidth = 320;
    std::int32_t screenHeight = 480;
};

GlobalSettings& Settings();

// The trade server used when none is stored; a setting of its own so that it
// can be changed without a new build.
inline constexpr const char* kDefaultTradeServerSetting = "QuorvelDefaultTradeServer";
inline constexpr const char* kDefaultTradeServerAddress = "127.0.0.1:8002";

// The network's byte counters: the connection's own (ZELWifiTrafficBytes and
// ZELCellularTrafficBytes) unless a test points them elsewhere (null points
// back). The settings store them under "flow_wifi" and "flow_wap".
inline constexpr const char* kTrafficWifiKey = "flow_wifi";
inline constexpr const char* kTrafficCellularKey = "flow_wap";
void SetTrafficCounters(std::uint64_t* wifi, std::uint64_t* cellular);
std::uint64_t& WifiTrafficBytes();
std::uint64_t& CellularTrafficBytes();
// A stored counter: whole 64-bit values, and the negative 32-bit values of
// older versions as their unsigned value (2 GB to 4 GB).
std::uint64_t TrafficCounterFromStored(std::int64_t stored);
void LoadTrafficCounters();
// Writes the counters (the caller synchronises the store).
void SaveTrafficCounters();

void InitGlobalConfig();
void LoadUserSettings();
void SaveUserSettings();
// The parameter settings: refresh interval, big-deal limit, indicator, list
// style and trade server address.
void LoadParamSettings();
void SaveParamSettings();
bool LoadStockListType();
// Whether the main screen measures 320 by 568 points, in either orientation.
bool IsFourInchScreen();

// Whether the upgrade offer may be shown for this server version (then it is
// remembered and not offered again until a version sorting after it).
bool ShouldShowVersionTip(const std::optional<std::string>& version);
void ClearVersionTip();

// Connects the quote service to these settings and the watch list.
void InstallQuoteServiceBridge();
