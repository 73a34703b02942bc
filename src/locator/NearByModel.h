#pragma once

#include "device/Location.h"
#include "locator/BaseModel.h"
#include "locator/LBSRequest.h"
#include "locator/LBSStockExchange.h"

// The branch offices near the device: locates it, then asks the place
// search for up to 50 offices within 100 km. Hands its responders an
// LBSStockExchangeList (or nothing), and passes errors on unchanged
// (offline 0, location off or refused 100, a service status, a failed
// transfer).
class NearByModel final : public BaseModel, public LBSRequestDelegate {
public:
    static constexpr const char* kModelName = "NearByModel";
    static constexpr const char* kNearbyIdentifier = "Nearby";
    static constexpr std::uint32_t kRadius = 100000;
    static constexpr std::uint32_t kPageSize = 50;

    void requestData();
    // Nothing for a position of exactly 0, 0.
    void requestNearby(device::Coordinate2D coordinate);
    const LBSStockExchangeList& stockExchangeArray() const { return stockExchangeArray_; }

    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override;

private:
    LBSStockExchangeList stockExchangeArray_;
    std::shared_ptr<LBSRequestDelegate> asDelegate() { return {shared_from_this(), this}; }
};
