#pragma once

#include "device/Location.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace device {

enum class AuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

enum class LocationErrorCode { LocationUnknown = 0, Denied = 1 };

struct LocationError {
    LocationErrorCode code = LocationErrorCode::LocationUnknown;
    std::string message;
};

class LocationManager;

// Told of position fixes and failures; only the members overridden do
// anything. Not owned: its owner clears it before it goes away.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                     const std::optional<Location>& oldLocation) {}
    virtual void didFailWithError(LocationManager& manager, const LocationError& error) {}
};

// Settings the device stand-in reads: the position as "LAT,LON" (none: the
// device never gets a fix), whether location services are on (default on),
// and the app's authorisation ("denied", "restricted", "notDetermined";
// anything else or none: authorised).
inline constexpr const char* kDeviceLocationSetting = "QuorvelDeviceLocation";
inline constexpr const char* kLocationServicesSetting = "QuorvelLocationServicesEnabled";
inline constexpr const char* kLocationAuthorizationSetting = "QuorvelLocationAuthorization";

// The device's location service. There is no positioning hardware here: the
// position, whether the service is on and the app's authorisation come from
// the settings above unless a test or the app's script mode sets them.
//
// While updating, a manager reports kFixDelaySeconds after the start (and
// after every change of the stand-in's state) on the main run loop: a fix
// when the service is on, the app is authorised and a position is known;
// otherwise a failure (Denied when switched off or refused, LocationUnknown
// without a position). A fix is reported again only when the position moves.
class LocationManager {
public:
    static constexpr double kFixDelaySeconds = 0.2;

    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    LocationManagerDelegate* delegate() const { return delegate_; }
    void setDelegate(LocationManagerDelegate* delegate) { delegate_ = delegate; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    // The last fix this manager reported.
    const std::optional<Location>& location() const { return location_; }

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

    // ---- The stand-in's state (overrides the settings until reset)
    static std::optional<Coordinate2D> devicePosition();
    static void setDevicePosition(std::optional<Coordinate2D> position);
    static void setServicesEnabled(bool on);
    static void setAuthorization(AuthorizationStatus status);
    // Forgets what was set; the settings apply again.
    static void resetStandIn();

    // Reads "LAT,LON" (blanks allowed); nothing for anything else or a
    // coordinate out of range.
    static std::optional<Coordinate2D> parsePosition(const std::string& text);

private:
    LocationManagerDelegate* delegate_ = nullptr;
    bool updating_ = false;
    bool reportedSinceStart_ = false;
    std::optional<Location> location_;
    std::uint64_t pending_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void scheduleReport();
    void cancelReport();
    void report();
    static void stateChanged();
};

} // namespace device
