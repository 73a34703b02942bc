#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace device {

enum class NetworkStatus { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

// Posted through foundation::NotificationCenter::defaultCenter() with the
// monitor (a Reachability*) as the object when a running notifier sees its
// status or its connection-required flag change.
inline constexpr const char* kNetworkReachabilityChangedNotification =
    "kNetworkReachabilityChangedNotification";

// What the machine's interfaces say. A wired interface counts as a local
// network, like Wi-Fi; modem and point-to-point links count as cellular.
struct InterfaceReading {
    bool wifi = false;
    bool wired = false;
    bool cellular = false;
    bool operator==(const InterfaceReading&) const = default;
};

// A network reachability monitor: the internet connection (any usable link)
// or the local Wi-Fi (a local network link only). Reads the machine's
// interfaces unless a test or the app's script mode has set an override.
class Reachability {
public:
    static std::unique_ptr<Reachability> forInternetConnection();
    static std::unique_ptr<Reachability> forLocalWiFi();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    bool isLocalWiFi() const { return localWiFi_; }
    NetworkStatus currentReachabilityStatus() const;
    // The link has to be brought up before it carries traffic (an
    // on-demand link): a first request is needed to establish it.
    bool connectionRequired() const;

    // Watches for changes on the main loop (interfaces are re-read every
    // kPollSeconds; an override change is seen on the next loop turn).
    bool startNotifier();
    void stopNotifier();
    bool isNotifierRunning() const { return notifying_; }

    static constexpr double kPollSeconds = 2.0;

    // Overrides every monitor's reading; for the local Wi-Fi monitor a status
    // other than ReachableViaWiFi reads as not reachable.
    static void setOverride(NetworkStatus status, bool connectionRequired = false);
    static void clearOverride();
    // Where interfaces are read from ("/sys/class/net" unless changed; tests).
    static void setInterfacesFolder(std::string folder);
    static InterfaceReading readInterfaces(const std::string& folder);

private:
    explicit Reachability(bool localWiFi);
    struct Reading {
        NetworkStatus status;
        bool connectionRequired;
        bool operator==(const Reading&) const = default;
    };
    Reading read() const;
    void check();
    static void checkAll();

    bool localWiFi_;
    bool notifying_ = false;
    std::uint64_t timer_ = 0;
    std::optional<Reading> last_;
};

} // namespace device
