#pragma once

#include <optional>
#include <string>

namespace device {

struct ScreenSize {
    double width = 320;
    double height = 480;
    bool operator==(const ScreenSize&) const = default;
};

// Identity of the machine the client runs on, shaped like a phone's: the
// hardware address of its first network interface, the model and system
// names, the system version and the screen size in points. Every value can
// be overridden (tests, the app's script mode); resetOverrides() returns to
// what the machine says.
class DeviceInfo {
public:
    static DeviceInfo& current();

    // "%02X:%02X:%02X:%02X:%02X:%02X" of the first non-loopback interface
    // (interfaces by name; all-zero addresses skipped), or nothing.
    std::optional<std::string> hardwareAddress() const;
    std::string model() const;
    std::string systemName() const;
    // Such as "6.1".
    std::string systemVersion() const;
    // The leading "major.minor" of systemVersion() as a number (6.1), 0 when
    // it does not start with a number.
    double systemVersionNumber() const;

    ScreenSize screenSize() const;
    // 320 x 480 by default; 320 x 568 for the taller screen.
    void setScreenSize(ScreenSize size);

    // An empty optional in setOverrideHardwareAddress means "the machine has
    // no address" (not "no override"); clear it with resetOverrides().
    void setOverrideHardwareAddress(std::optional<std::string> address);
    void setOverrideModel(std::string model);
    void setOverrideSystemName(std::string name);
    void setOverrideSystemVersion(std::string version);
    void resetOverrides();

    // The address as read from a sysfs-style folder of interfaces
    // (one subfolder per interface with "address" and "type" files).
    static std::optional<std::string>
    readHardwareAddress(const std::string& interfacesFolder = "/sys/class/net");

    static constexpr const char* kDefaultModel = "iPhone";
    static constexpr const char* kDefaultSystemName = "iPhone OS";
    static constexpr const char* kDefaultSystemVersion = "6.1";

private:
    DeviceInfo() = default;
    mutable std::optional<std::optional<std::string>> machineAddress_; // read once
    std::optional<std::optional<std::string>> addressOverride_;
    std::optional<std::string> modelOverride_;
    std::optional<std::string> systemNameOverride_;
    std::optional<std::string> systemVersionOverride_;
    ScreenSize screen_;
};

} // namespace device
