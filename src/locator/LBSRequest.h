#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "device/Location.h"
#include "foundation/Value.h"
#include "locator/LBSError.h"
#include "net/HttpClient.h"

class LBSRequest;

// What a request hands its delegate: nothing (a failure, or a reply that
// holds no result), the reply's result ("content" of a place search,
// "result" of a geocoding), or a position fix.
using LBSDataModel = std::variant<std::monostate, foundation::Value, device::Location>;

// Receives the answer of a request; the request's error tells a failure.
class LBSRequestDelegate {
public:
    virtual ~LBSRequestDelegate() = default;
    // LBSRequest:dataModel:
    virtual void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) = 0;
};

// Settings: the map vendor's web-service host (scheme, host and port, no
// path), the time-out of its requests in seconds and the most bytes a reply
// may have (both kept while the reply arrives).
inline constexpr const char* kLocatorWebHostSetting = "QuorvelLocatorWebHost";
inline constexpr const char* kLocatorWebHostDefault = "http://api.map.baidu.com";
inline constexpr const char* kLocatorWebTimeoutSetting = "QuorvelLocatorWebTimeout";
inline constexpr double kLocatorWebTimeoutDefault = 20;
inline constexpr const char* kLocatorWebMaxBytesSetting = "QuorvelLocatorWebMaxBytes";
inline constexpr std::size_t kLocatorWebMaxBytesDefault = 1u << 20;

// The address of the device-position pseudo-request.
inline constexpr const char* kLBSLocationUpdateMarker = "com.quorvel.lbs.locationupdate";

// One query to the map vendor's place search or geocoder: the parameter set
// turned into a web address (the builders), an asynchronous GET and its
// JSON reply read into a result for the delegate.
//
// The access key rides in the address: description() masks it, and the
// address is never logged.
class LBSRequest : public std::enable_shared_from_this<LBSRequest> {
public:
    enum Function : std::int32_t { PlaceSearch = 0, Geocoding = 1 };

    // A parameter set: texts, numbers and (for "filter") a list of texts.
    using Parameters = foundation::Value::Dictionary;

    static std::string searchRegionBaseURL();
    static std::string geocodingBaseURL();
    // The web-service host: the one set for this run (the app's --map-host),
    // else the setting, else the vendor's.
    static std::string webHost();
    static void setWebHostForRun(std::optional<std::string> host);

    // The builders: a new request, or none when the set is refused (see
    // the source for the rules).
    static std::shared_ptr<LBSRequest> RequestWithRegionConfiguration(const std::optional<Parameters>& parameters);
    static std::shared_ptr<LBSRequest> RequestWithDistanceConfiguration(const std::optional<Parameters>& parameters);
    static std::shared_ptr<LBSRequest> RequestWithGeocodingConfiguration(const std::optional<Parameters>& parameters);

    // Reply keys.
    static std::uint32_t keyForStatus(const foundation::Value& reply);
    static std::uint32_t keyForTotalCount(const foundation::Value& reply);
    static std::uint32_t keyForType(const foundation::Value& reply);
    static std::uint32_t keyForSize(const foundation::Value& reply);
    static foundation::Value keyForContents(const foundation::Value& reply);
    static foundation::Value keyForResult(const foundation::Value& reply);

    static std::shared_ptr<LBSRequest> initWithURL(std::optional<std::string> url, std::int32_t function = PlaceSearch);
    explicit LBSRequest(std::optional<std::string> url, std::int32_t function = PlaceSearch);
    ~LBSRequest();
    LBSRequest(const LBSRequest&) = delete;
    LBSRequest& operator=(const LBSRequest&) = delete;

    // Starts the GET. A request without an address fails (on the next loop
    // turn) with a bad-address error.
    void requestData();
    const std::optional<std::string>& requestURL() const { return url_; }
    std::int32_t function() const { return function_; }
    LBSRequestDelegate* delegate() const { return delegate_; }
    void setDelegate(LBSRequestDelegate* delegate) { delegate_ = delegate; }
    const std::optional<LBSError>& error() const { return error_; }
    void setError(std::optional<LBSError> error) { error_ = std::move(error); }
    std::uint32_t availableItemCount() const { return availableItemCount_; }
    std::uint32_t contentType() const { return contentType_; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    // "LBSRequest - <address>" with the access key masked.
    std::string description() const;

    // The HTTP client's callbacks. A reply whose HTTP status is not 2xx, or
    // that has no body, fails as a bad reply.
    void requestStarted() {}
    void requestFinished(const net::HttpResponse& response);
    void requestFailed(int code, const std::string& message);

private:
    std::optional<std::string> url_;
    std::int32_t function_;
    LBSRequestDelegate* delegate_ = nullptr;
    std::optional<LBSError> error_;
    std::uint32_t availableItemCount_ = 0;
    std::uint32_t contentType_ = 0;
    std::string identifier_;
    net::HttpTask task_;
    std::uint64_t pendingFailure_ = 0;

    void answer(const LBSDataModel& dataModel);
};

// The address with the value of its "ak" pair replaced by "***".
std::string LBSMaskAccessKey(const std::string& url);
