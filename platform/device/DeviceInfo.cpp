/*
 * Answers who the machine is by preferring an override and falling back on a built-in default or,
 * for the hardware address, on the system's interface folders. That address is looked up once, on
 * first need, and kept; the lookup walks the interfaces in name order, passes over loopback ones
 * and takes the first address that normalises. Clearing the overrides leaves the kept address in
 * place.
 */
#include "device/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace device {

namespace {

constexpr int kLoopbackType = 772; // ARPHRD_LOOPBACK

std::optional<std::string> readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// "aa:bb:cc:dd:ee:ff" (either case) to upper-case form; nothing for any
// other shape or an all-zero address.
std::optional<std::string> normaliseAddress(const std::string& text) {
    unsigned bytes[6];
    char tail = 0;
    // The length check alone would let "1:2:3:4:5:6abcdef" through, since %2x also takes a single
    // digit; there the extra %c matches "b" and the count is 7 instead of 6.
    if (text.size() != 17 || std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &bytes[0], &bytes[1],
                                         &bytes[2], &bytes[3], &bytes[4], &bytes[5], &tail) != 6) {
        return std::nullopt;
    }
    if (std::all_of(std::begin(bytes), std::end(bytes), [](unsigned b) { return b == 0; }))
        return std::nullopt;
    // 17 characters and the closing null.
    char out[18];
    std::snprintf(out, sizeof out, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    return std::string(out);
}

} // namespace

DeviceInfo& DeviceInfo::current() {
    static DeviceInfo info;
    return info;
}

std::optional<std::string> DeviceInfo::readHardwareAddress(const std::string& interfacesFolder) {
    // With an error code, a folder that can't be opened yields no entries instead of an exception,
    // and the result is then empty.
    std::error_code ec;
    std::vector<std::filesystem::path> interfaces;
    for (const auto& entry : std::filesystem::directory_iterator(interfacesFolder, ec)) {
        interfaces.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice of interface repeatable.
    std::sort(interfaces.begin(), interfaces.end());
    for (const auto& folder : interfaces) {
        if (folder.filename() == "lo") continue;
        if (const auto type = readFirstLine(folder / "type"); type && *type == std::to_string(kLoopbackType))
            continue;
        const auto address = readFirstLine(folder / "address");
        if (!address) continue;
        if (auto normal = normaliseAddress(*address)) return normal;
    }
    return std::nullopt;
}

std::optional<std::string> DeviceInfo::hardwareAddress() const {
    // The outer optional says whether an override is set, the inner one whether there is an
    // address, so an override of "no address" is returned here and the machine is not asked.
    if (addressOverride_) return *addressOverride_;
    // A lookup that found nothing is kept too and not repeated.
    if (!machineAddress_) machineAddress_ = readHardwareAddress();
    return *machineAddress_;
}

std::string DeviceInfo::model() const {
    return modelOverride_.value_or(kDefaultModel);
}
std::string DeviceInfo::systemName() const {
    return systemNameOverride_.value_or(kDefaultSystemName);
}
std::string DeviceInfo::systemVersion() const {
    return systemVersionOverride_.value_or(kDefaultSystemVersion);
}

double DeviceInfo::systemVersionNumber() const {
    const std::string version = systemVersion();
    // Only "major.minor": "5.1.1" is 5.1.
    std::size_t end = 0;
    while (end < version.size() && std::isdigit(static_cast<unsigned char>(version[end])))
        ++end;
    if (end == 0) return 0;
    if (end < version.size() && version[end] == '.') {
        ++end;
        while (end < version.size() && std::isdigit(static_cast<unsigned char>(version[end])))
            ++end;
    }
    try {
        // For "5.1.1" end is 3 and "5.1" is converted. A number too large for a double makes stod
        // throw, which gives 0.
        return std::stod(version.substr(0, end));
    } catch (...) {
        return 0;
    }
}

ScreenSize DeviceInfo::screenSize() const {
    return screen_;
}
void DeviceInfo::setScreenSize(ScreenSize size) {
    screen_ = size;
}

void DeviceInfo::setOverrideHardwareAddress(std::optional<std::string> address) {
    addressOverride_ = std::move(address);
}
void DeviceInfo::setOverrideModel(std::string model) {
    modelOverride_ = std::move(model);
}
void DeviceInfo::setOverrideSystemName(std::string name) {
    systemNameOverride_ = std::move(name);
}
void DeviceInfo::setOverrideSystemVersion(std::string version) {
    systemVersionOverride_ = std::move(version);
}

void DeviceInfo::resetOverrides() {
    addressOverride_.reset();
    modelOverride_.reset();
    systemNameOverride_.reset();
    systemVersionOverride_.reset();
    screen_ = ScreenSize{};
}

} // namespace device
