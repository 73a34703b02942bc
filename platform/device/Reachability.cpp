/*
 * Turns the state of the network interfaces, or a process-wide override, into a status, and posts
 * a notification when a watching monitor's reading changes. startNotifier takes a first reading as
 * the baseline, joins the shared watching list and arms a timer that runs check. The static
 * setters change the shared state and post checkAll, so observers run on a later loop turn and not
 * inside the setter. stopNotifier has to undo both timer and list entry before a monitor dies,
 * since each holds a bare pointer to it.
 */
#include "device/Reachability.h"

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace device {

namespace {

constexpr int kLoopbackType = 772; // ARPHRD_LOOPBACK
constexpr int kPppType = 512;      // ARPHRD_PPP
constexpr int kRawIpType = 519;    // ARPHRD_RAWIP (modems)

struct Shared {
    std::optional<std::pair<NetworkStatus, bool>> override;
    std::string folder = "/sys/class/net";
    std::vector<Reachability*> watching;
};

Shared& shared() {
    static Shared state;
    return state;
}

std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    // Trailing blanks would defeat the exact comparisons with "up" and "1". A file that cannot be
    // opened reads as an empty line.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

InterfaceReading Reachability::readInterfaces(const std::string& folder) {
    InterfaceReading reading;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop, hence a reading
    // with no links.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto path = entry.path();
        const std::string name = path.filename().string();
        const std::string typeText = readFirstLine(path / "type");
        // An absent type becomes -1, which equals none of the type constants, so the name decides
        // instead.
        const int type = typeText.empty() ? -1 : std::atoi(typeText.c_str());
        if (name == "lo" || type == kLoopbackType) continue;
        const std::string state = readFirstLine(path / "operstate");
        // An "unknown" state is not enough by itself; the carrier file must then read 1.
        const bool up = state == "up" || (state == "unknown" && readFirstLine(path / "carrier") == "1");
        if (!up) continue;
        std::error_code ignored;
        // Tested before type and name, so a wireless interface never counts as cellular; whatever
        // matches neither group falls through to wired.
        if (std::filesystem::exists(path / "wireless", ignored) ||
            std::filesystem::exists(path / "phy80211", ignored)) {
            reading.wifi = true;
        } else if (type == kPppType || type == kRawIpType || startsWith(name, "wwan") ||
                   startsWith(name, "rmnet") || startsWith(name, "ppp")) {
            reading.cellular = true;
        } else {
            reading.wired = true;
        }
    }
    return reading;
}

std::unique_ptr<Reachability> Reachability::forInternetConnection() {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Reachability>(new Reachability(false));
}

std::unique_ptr<Reachability> Reachability::forLocalWiFi() {
    return std::unique_ptr<Reachability>(new Reachability(true));
}

Reachability::Reachability(bool localWiFi) : localWiFi_(localWiFi) {}

Reachability::~Reachability() {
    stopNotifier();
}

Reachability::Reading Reachability::read() const {
    const auto& state = shared();
    if (state.override) {
        auto [status, required] = *state.override;
        // An override of ReachableViaWWAN reads as NotReachable here, while the
        // connection-required flag passes through unchanged.
        if (localWiFi_ && status != NetworkStatus::ReachableViaWiFi) status = NetworkStatus::NotReachable;
        return {status, required};
    }
    const InterfaceReading links = readInterfaces(state.folder);
    // Local links win over cellular. With only wwan0 up, the internet monitor reports
    // ReachableViaWWAN and the local Wi-Fi one NotReachable.
    if (links.wifi || links.wired) return {NetworkStatus::ReachableViaWiFi, false};
    if (links.cellular && !localWiFi_) return {NetworkStatus::ReachableViaWWAN, false};
    return {NetworkStatus::NotReachable, false};
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    return read().status;
}
bool Reachability::connectionRequired() const {
    return read().connectionRequired;
}

bool Reachability::startNotifier() {
    // A repeated start must not list the monitor twice or replace the baseline.
    if (notifying_) return true;
    notifying_ = true;
    last_ = read();
    shared().watching.push_back(this);
    timer_ = foundation::RunLoop::main().schedule(kPollSeconds, [this] {
        timer_ = 0;
        check();
    });
    return true;
}

void Reachability::stopNotifier() {
    if (!notifying_) return;
    notifying_ = false;
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
    auto& watching = shared().watching;
    watching.erase(std::remove(watching.begin(), watching.end(), this), watching.end());
}

void Reachability::check() {
    if (!notifying_) return;
    // The timer's callback zeroes timer_ first, so it is armed again here; a call from checkAll
    // finds it still scheduled and adds no second one.
    if (!timer_ || !foundation::RunLoop::main().isScheduled(timer_)) {
        timer_ = foundation::RunLoop::main().schedule(kPollSeconds, [this] {
            timer_ = 0;
            check();
        });
    }
    const Reading now = read();
    if (last_ && *last_ == now) return;
    last_ = now;
    // Kept last, because an observer may destroy this monitor; last_ is already updated, so a
    // nested check does not post the same change again.
    foundation::NotificationCenter::defaultCenter().post(kNetworkReachabilityChangedNotification, this);
}

void Reachability::checkAll() {
    // A copy: an observer may stop or destroy a monitor while we post.
    const auto watching = shared().watching;
    for (Reachability* monitor : watching) {
        const auto& now = shared().watching;
        // The pointer is only compared until it is found in the live list, as an earlier observer
        // may have destroyed that monitor.
        if (std::find(now.begin(), now.end(), monitor) != now.end()) monitor->check();
    }
}

void Reachability::setOverride(NetworkStatus status, bool connectionRequired) {
    shared().override = std::make_pair(status, connectionRequired);
    foundation::RunLoop::main().post(&Reachability::checkAll);
}

void Reachability::clearOverride() {
    shared().override.reset();
    foundation::RunLoop::main().post(&Reachability::checkAll);
}

void Reachability::setInterfacesFolder(std::string folder) {
    shared().folder = std::move(folder);
    foundation::RunLoop::main().post(&Reachability::checkAll);
}

} // namespace device
