/*
 * Plays a position source to delegates from values kept in one process-wide state, which win over
 * the stored user defaults. Starting a manager, or changing that state through the setters while
 * it is updating, schedules one delayed report on the main run loop. The report then checks
 * permission, looks up the position and tells the delegate of a fix or an error. It does not
 * repeat by itself, so a change in the user defaults alone brings no new report.
 */
#include "device/LocationManager.h"

#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace device {

namespace {

struct StandIn {
    // Outer empty: ask the user defaults. Inner empty: the device has no position, whatever the
    // defaults say.
    std::optional<std::optional<Coordinate2D>> position;
    std::optional<bool> servicesEnabled;
    std::optional<AuthorizationStatus> authorization;
    std::vector<LocationManager*> managers;
};

StandIn& standIn() {
    static StandIn state;
    return state;
}

bool parseNumber(const std::string& text, double& out) {
    const auto b = text.find_first_not_of(" \t");
    const auto e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const std::string trimmed = text.substr(b, e - b + 1);
    char* end = nullptr;
    out = std::strtod(trimmed.c_str(), &end);
    // Text left after the number, as in "31.2x", makes the whole value invalid.
    return end && *end == '\0';
}

} // namespace

LocationManager::LocationManager() {
    standIn().managers.push_back(this);
}

LocationManager::~LocationManager() {
    *alive_ = false;
    cancelReport();
    std::erase(standIn().managers, this);
}

std::optional<Coordinate2D> LocationManager::parsePosition(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    Coordinate2D c;
    if (!parseNumber(text.substr(0, comma), c.latitude) || !parseNumber(text.substr(comma + 1), c.longitude))
        return std::nullopt;
    // strtod also accepts "nan" and "inf"; they are turned down here along with out-of-range
    // degrees.
    if (!isValidCoordinate(c)) return std::nullopt;
    return c;
}

bool LocationManager::locationServicesEnabled() {
    if (auto on = standIn().servicesEnabled) return *on;
    auto value = foundation::UserDefaults::standard().objectForKey(kLocationServicesSetting);
    return !value || value->boolValue(true);
}

AuthorizationStatus LocationManager::authorizationStatus() {
    if (auto status = standIn().authorization) return *status;
    const auto text = foundation::UserDefaults::standard().stringForKey(kLocationAuthorizationSetting);
    if (text == "denied") return AuthorizationStatus::Denied;
    if (text == "restricted") return AuthorizationStatus::Restricted;
    if (text == "notDetermined") return AuthorizationStatus::NotDetermined;
    // A missing or unknown setting counts as authorized.
    return AuthorizationStatus::Authorized;
}

std::optional<Coordinate2D> LocationManager::devicePosition() {
    if (auto set = standIn().position) return *set;
    if (auto text = foundation::UserDefaults::standard().stringForKey(kDeviceLocationSetting))
        return parsePosition(*text);
    return std::nullopt;
}

void LocationManager::setDevicePosition(std::optional<Coordinate2D> position) {
    standIn().position = position;
    stateChanged();
}

void LocationManager::setServicesEnabled(bool on) {
    standIn().servicesEnabled = on;
    stateChanged();
}

void LocationManager::setAuthorization(AuthorizationStatus status) {
    standIn().authorization = status;
    stateChanged();
}

void LocationManager::resetStandIn() {
    auto& s = standIn();
    s.position.reset();
    s.servicesEnabled.reset();
    s.authorization.reset();
    stateChanged();
}

void LocationManager::stateChanged() {
    // A copy: a manager may go away while others are told.
    for (LocationManager* m : std::vector<LocationManager*>(standIn().managers))
        if (m->updating_) m->scheduleReport();
}

void LocationManager::startUpdatingLocation() {
    // A second start leaves the pending report and its delay as they are.
    if (updating_) return;
    updating_ = true;
    reportedSinceStart_ = false;
    scheduleReport();
}

void LocationManager::stopUpdatingLocation() {
    updating_ = false;
    cancelReport();
}

void LocationManager::scheduleReport() {
    // At most one report is pending for a manager: several changes in a row restart the delay and
    // end in a single report, which reads the state as it is then.
    cancelReport();
    std::weak_ptr<bool> alive = alive_;
    pending_ = foundation::RunLoop::main().schedule(kFixDelaySeconds, [this, alive] {
        if (alive.expired()) return;
        // Cleared before report(), since the delegate may stop or restart updates from its
        // callback, and cancelReport() should not then cancel the timer now running.
        pending_ = 0;
        report();
    });
}

void LocationManager::cancelReport() {
    if (pending_) foundation::RunLoop::main().cancel(pending_);
    pending_ = 0;
}

void LocationManager::report() {
    if (!updating_) return;
    const auto status = authorizationStatus();
    // A failure leaves updating_ set, so a later state change can still bring a fix.
    if (!locationServicesEnabled() || status == AuthorizationStatus::Denied ||
        status == AuthorizationStatus::Restricted) {
        if (delegate_) delegate_->didFailWithError(*this, {LocationErrorCode::Denied, "location services refused"});
        return;
    }
    const auto position = devicePosition();
    if (!position) {
        if (delegate_) delegate_->didFailWithError(*this, {LocationErrorCode::LocationUnknown, "no position"});
        return;
    }
    // The same position twice in a row is dropped, except for the first fix after a start, when
    // location_ may still hold it from an earlier run.
    if (reportedSinceStart_ && location_ && location_->coordinate == *position) return;
    const auto old = location_;
    location_ = Location{*position, 65, foundation::RunLoop::main().now()};
    reportedSinceStart_ = true;
    if (delegate_) delegate_->didUpdateToLocation(*this, *location_, old);
}

} // namespace device
