#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "device/Location.h"

class LBSRequestDelegate;

// The one place where the locator's queries to the map vendor's place
// search and geocoder are put together: it holds the data store id and the
// access key, turns each query into a parameter set, has the matching
// builder make the request, tags it with the caller's identifier and hands
// it to the request manager with the caller as delegate.
//
// A query the builder refuses (no data store id or key yet, a value too
// long) is answered at once with a bad-address error, so the caller is
// never left waiting.
class LBSDataCenter {
public:
    static constexpr std::uint32_t kMaxPageSize = 50;
    static constexpr int kRefusedErrorCode = -1000;

    static LBSDataCenter& defaultCenter();
    LBSDataCenter(const LBSDataCenter&) = delete;
    LBSDataCenter& operator=(const LBSDataCenter&) = delete;

    // Kept as decimal text; 0 is ignored.
    void setDataBox(std::int64_t dataBox);
    // Kept the first time only; none, and any later key, are ignored.
    void setCloudKey(const std::optional<std::string>& key);
    const std::optional<std::string>& dataBoxIDStr() const { return dataBox_; }
    const std::optional<std::string>& cloudKey() const { return cloudKey_; }

    // Every office area of the country.
    void loadDataNationwideIdentifier(const std::string& identifier, const std::shared_ptr<LBSRequestDelegate>& delegate);
    // Offices within radius metres of a place; page index and size are
    // sent only when not 0 (the size at most kMaxPageSize).
    void loadDataWithNearby(device::Coordinate2D coordinate, std::uint32_t radius, std::uint32_t index,
                            std::uint32_t pageSize, const std::string& identifier,
                            const std::shared_ptr<LBSRequestDelegate>& delegate);
    // Offices of one city, sorted by the data store's weight; nothing
    // without a city.
    void loadDataWithQuery(const std::string& query, const std::optional<std::string>& regionName, std::uint32_t index,
                           std::uint32_t pageSize, const std::string& identifier,
                           const std::shared_ptr<LBSRequestDelegate>& delegate);
    // The coordinate of an address; the request is tagged with the address
    // when no identifier is given. Nothing without an address.
    void loadDataWithAddress(const std::optional<std::string>& address, const std::optional<std::string>& identifier,
                             const std::shared_ptr<LBSRequestDelegate>& delegate);
    // The device's position.
    void updateCurrentLocationWithIdentifier(const std::string& identifier,
                                             const std::shared_ptr<LBSRequestDelegate>& delegate);
    void unbindDelegate(const LBSRequestDelegate* delegate);
    // Every request of the delegate still under way is let go: their
    // answers reach nobody.
    void unbindDelegateFromAll(const LBSRequestDelegate* delegate);

    // Tests: forget the id and the key.
    void resetForTesting();

private:
    LBSDataCenter() = default;
    std::optional<std::string> dataBox_;
    std::optional<std::string> cloudKey_;
};
