#include "locator/NearByModel.h"

#include "locator/LBSDataCenter.h"

// A new ask replaces the one before: the fix or the search that one still
// waits for is let go, so that an answer for an earlier place never comes
// after (or instead of) the answer for this one.
void NearByModel::requestData() {
    LBSDataCenter::defaultCenter().unbindDelegateFromAll(this);
    LBSDataCenter::defaultCenter().updateCurrentLocationWithIdentifier(kLBSLocationUpdateMarker, asDelegate());
}

void NearByModel::requestNearby(device::Coordinate2D coordinate) {
    if (coordinate.latitude == 0 && coordinate.longitude == 0) return;
    LBSDataCenter::defaultCenter().loadDataWithNearby(coordinate, kRadius, 0, kPageSize, kNearbyIdentifier,
                                                      asDelegate());
}

void NearByModel::lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) {
    if (request->error()) {
        bindDidError(*request->error());
        return;
    }
    if (request->identifier() == kLBSLocationUpdateMarker) {
        if (const auto* fix = std::get_if<device::Location>(&dataModel))
            requestNearby(fix->coordinate);
        else
            bindDidFinishData(std::any());
        return;
    }
    if (request->identifier() != kNearbyIdentifier) return;
    stockExchangeArray_.clear();
    const auto* value = std::get_if<foundation::Value>(&dataModel);
    const auto* offices = value ? value->arrayPtr() : nullptr;
    if (!offices) {
        bindDidFinishData(std::any());
        return;
    }
    for (const auto& office : *offices)
        if (office.isDictionary()) stockExchangeArray_.push_back(LBSStockExchange::withDataModel(office));
    bindDidFinishData(LBSStockExchangeList(stockExchangeArray_));
}
