/*
 * Holds the process-wide settings and moves them between memory and the user defaults.
 * InitGlobalConfig runs at launch: it resets the settings, loads the stored ones, applies lower
 * limits, fills the stock lists and connects the quote service. After that the screens read and
 * change the one shared object directly, and changes last only once a save function has run. Most
 * loads and saves do nothing while the store is unavailable, which leaves the values in memory as
 * they are.
 */
#include "shell/GlobalConfig.h"
#include "shell/IndicatorParameters.h"

#include "device/DeviceInfo.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELShellBridge.h"
#include "shell/WatchList.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Never null: SetTrafficCounters replaces a null argument with the connection's own counter, so
// the accessors can dereference without a check.
std::uint64_t* wifiCounter = &ZELWifiTrafficBytes;
std::uint64_t* cellularCounter = &ZELCellularTrafficBytes;

foundation::UserDefaults& store() {
    return foundation::UserDefaults::standard();
}

// The hardware address of the device, or the empty text when it has none.
std::optional<std::string> deviceIdentifier() {
    return device::DeviceInfo::current().hardwareAddress().value_or("");
}

} // namespace

// Built on the first call and then shared; callers hold a reference to the same object, so a
// change is seen everywhere at once.
GlobalSettings& Settings() {
    static GlobalSettings settings;
    return settings;
}

void SetTrafficCounters(std::uint64_t* wifi, std::uint64_t* cellular) {
    wifiCounter = wifi ? wifi : &ZELWifiTrafficBytes;
    cellularCounter = cellular ? cellular : &ZELCellularTrafficBytes;
}
std::uint64_t& WifiTrafficBytes() {
    return *wifiCounter;
}
std::uint64_t& CellularTrafficBytes() {
    return *cellularCounter;
}

void LoadUserSettings() {
    auto& s = Settings();
    auto& st = store();
    if (st.isUnavailable()) return;
    auto sealed = st.stringForKey("userName");
    // The name is missing both when none is stored and when the stored text cannot be decrypted.
    s.userName = sealed ? ZELDecryptLocalString(*sealed) : std::nullopt;
    s.regTime = st.stringForKey("regTime");
    s.welcomeImgDate = st.integerForKey("welcomeimgdate");
    // During launch this value is replaced by "refresh_frequency", because LoadParamSettings runs
    // after this function.
    s.refreshInterval = st.integerForKey("refreshinterfal");
    LoadTrafficCounters();
}

std::uint64_t TrafficCounterFromStored(std::int64_t stored) {
    // For example 5000 stays 5000, -1 becomes 4294967295 and -2147483648 becomes 2147483648.
    // Anything below the 32-bit range cannot be such an old value and counts as 0.
    if (stored >= 0) return std::uint64_t(stored);
    // A negative 32-bit number of an older version: its unsigned value.
    if (stored >= INT32_MIN) return std::uint64_t(std::uint32_t(std::int32_t(stored)));
    return 0;
}

void LoadTrafficCounters() {
    auto& st = store();
    if (st.isUnavailable()) return;
    WifiTrafficBytes() = TrafficCounterFromStored(st.integerForKey(kTrafficWifiKey));
    CellularTrafficBytes() = TrafficCounterFromStored(st.integerForKey(kTrafficCellularKey));
}

void SaveTrafficCounters() {
    auto& st = store();
    if (st.isUnavailable()) return;
    // Whole: cut to 32 bits they would read back negative from 2 GB on and
    // lose everything above 4 GB.
    st.setInteger(kTrafficWifiKey, static_cast<std::int64_t>(WifiTrafficBytes()));
    st.setInteger(kTrafficCellularKey, static_cast<std::int64_t>(CellularTrafficBytes()));
}

void SaveUserSettings() {
    auto& s = Settings();
    auto& st = store();
    if (st.isUnavailable()) return;
    // Without a name, or when it cannot be encrypted, the key is removed, so the next load does
    // not bring back an earlier name.
    if (auto sealed = s.userName ? ZELEncryptLocalString(*s.userName) : std::nullopt)
        st.setString("userName", *sealed);
    else
        st.removeObjectForKey("userName");
    if (s.regTime)
        st.setString("regTime", *s.regTime);
    else
        st.removeObjectForKey("regTime");
    st.setInteger("welcomeimgdate", s.welcomeImgDate);
    st.setInteger("refreshinterfal", s.refreshInterval);
    SaveTrafficCounters();
    // Comes last so that the traffic counters, which SaveTrafficCounters only sets, are written
    // out as well.
    st.synchronize();
}

void LoadParamSettings() {
    auto& s = Settings();
    auto& st = store();
    if (st.isUnavailable()) return;
    // A missing key reads as 0, so the lower limits also serve as defaults here: 3 seconds and
    // 50000 shares.
    s.refreshInterval = std::max<std::int64_t>(st.integerForKey("refresh_frequency"), 3);
    s.bigDealLimit = std::max<std::int64_t>(st.integerForKey("limit"), 50000);
    s.defaultIndicator = st.integerForKey("ind_type");
    s.stockListType = st.integerForKey("stocklist_type");
    s.tradeServerAddress = st.stringForKey("host_url");
}

void SaveParamSettings() {
    auto& s = Settings();
    auto& st = store();
    if (st.isUnavailable()) return;
    st.setInteger("refresh_frequency", s.refreshInterval);
    st.setInteger("limit", s.bigDealLimit);
    st.setInteger("ind_type", s.defaultIndicator);
    st.setInteger("stocklist_type", s.stockListType);
    // A missing address leaves the stored one in place, unlike the name and regTime in
    // SaveUserSettings, which are removed.
    if (s.tradeServerAddress) st.setString("host_url", *s.tradeServerAddress);
    st.synchronize();
}

// Also updates the shared setting, not just the answer; true stands for list type 1 alone.
bool LoadStockListType() {
    Settings().stockListType = store().integerForKey("stocklist_type");
    return Settings().stockListType == 1;
}

bool IsFourInchScreen() {
    const gfx::Rect bounds = ui::Screen::mainScreen().bounds();
    const double w = bounds.size.width, h = bounds.size.height;
    return (w == 320 && h == 568) || (w == 568 && h == 320);
}

void InitGlobalConfig() {
    // The screen size is recorded before this runs and is not stored, so it has to be carried
    // across the reset.
    auto& s = Settings();
    // A fresh start: numbers 0 until read (the floors below then apply).
    const std::int32_t screenWidth = s.screenWidth, screenHeight = s.screenHeight;
    s = GlobalSettings{};
    s.screenWidth = screenWidth;
    s.screenHeight = screenHeight;
    s.refreshInterval = 0;
    s.bigDealLimit = 0;
    s.userName = std::string();
    s.tradeServerAddress = std::string();
    s.welcomeImgDate = 0;
    s.startupComplete = false;
    ResetIndicatorParameters();

    s.systemVersionText = device::DeviceInfo::current().systemVersion();
    // Reads the leading number only: "7.1.2" gives 7.1, and a text that does not start with a
    // number gives 0.
    s.systemVersion = std::strtof(s.systemVersionText.c_str(), nullptr);

    LoadUserSettings();
    if (!store().isUnavailable()) {
        LoadParamSettings();
        // LoadParamSettings has just overwritten the address, so it is missing here exactly when
        // "host_url" is not stored. The default setting is tried next, then the built-in address.
        if (!s.tradeServerAddress)
            s.tradeServerAddress =
                store().stringForKey(kDefaultTradeServerSetting).value_or(kDefaultTradeServerAddress);
    }
    s.hardwareId = deviceIdentifier();
    s.registeredDeviceId = deviceIdentifier();
    s.shownDeviceId = deviceIdentifier();

    // After LoadParamSettings the interval is at least 3, so this catches the 0 left when the
    // store is unavailable and makes it 5.
    if (s.refreshInterval <= 2) s.refreshInterval = 5;
    if (s.bigDealLimit <= 49999) s.bigDealLimit = 50000;

    // Emptied first, so that a repeated call does not keep entries of the earlier run. The seeds
    // are used only when loading leaves the watch list empty.
    WatchList().clear();
    RecentList().clear();
    LoadStockList(StockListWatch, "zxg");
    LoadStockList(StockListNone, "zxjj");
    if (WatchList().empty()) ResetWatchListToSeeds();

    InstallQuoteServiceBridge();
}

bool ShouldShowVersionTip(const std::optional<std::string>& version) {
    auto& st = store();
    if (!version || version->empty() || st.isUnavailable()) return false;
    auto sealedLast = st.stringForKey("VantorHaveShowedTipVersionKey");
    auto last = sealedLast ? ZELDecryptLocalString(*sealedLast) : std::nullopt;
    auto sealedUser = st.stringForKey("userName");
    // The shared name is read again from the store even if the answer turns out to be false.
    Settings().userName = sealedUser ? ZELDecryptLocalString(*sealedUser) : std::nullopt;
    // Compares as text. With "1.2" remembered, "1.3" is offered and remembered; asking again with
    // "1.3" gives false. If encrypting fails, the version is offered but not remembered.
    if (last && !last->empty() && version->compare(*last) <= 0) return false;
    if (auto sealed = ZELEncryptLocalString(*version)) st.setString("VantorHaveShowedTipVersionKey", *sealed);
    return true;
}

void ClearVersionTip() {
    store().removeObjectForKey("VantorHaveShowedTipVersionKey");
}

void InstallQuoteServiceBridge() {
    auto& bridge = ZELShellBridge::shared();
    // The functions look the settings up at each call, so later changes reach the quote service
    // without installing the bridge again.
    bridge.userName = [] { return Settings().userName; };
    bridge.hardwareId = [] { return Settings().hardwareId; };
    bridge.watchList = [] { return WatchList(); };
    bridge.replaceWatchList = [](const std::vector<stockSelf>& stocks) {
        // The list is emptied before stocks is read, so stocks must not be the watch list itself.
        // An empty answer ends with the seeds.
        WatchList().clear();
        for (const auto& s : stocks)
            AddStockToList(s.strCode, s.market, s.goodsName, true, false, false);
        if (WatchList().empty()) ResetWatchListToSeeds();
    };
    bridge.logonAnswered = [](const std::string& phoneNum, const std::string& regTime) {
        auto& s = Settings();
        s.userName = phoneNum;
        s.regTime = regTime;
        if (!s.registeredDeviceId) s.registeredDeviceId = deviceIdentifier();
        // Saved at once, so the new registration outlasts the process.
        SaveUserSettings();
    };
}
