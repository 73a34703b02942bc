/*
 * Fetches the areas of the country and completes them with coordinates. The first requestData asks
 * the data center, whose answer reaches lbsRequest; later calls work on the areas held. Names
 * missing from the geocoding cache go to the geocoding model, which answers through
 * imodelDidFinish or imodelWithError. cityArray_ and identifierArray_ point to the same area
 * objects, so a coordinate set on a waiting area shows in the full list too.
 */
#include "locator/NationwideModel.h"

#include <algorithm>

#include "locator/GeocodingData.h"
#include "locator/LBSDataCenter.h"

NationwideModel::NationwideModel() : geocoding_(BaseModel::model<GeocodingModel>()) {
    geocoding_->bind(this);
}

NationwideModel::~NationwideModel() {
    LBSDataCenter::defaultCenter().unbindDelegate(this);
    // bind was given a plain pointer, and the shared geocoding model may outlive this object.
    geocoding_->unbind(this);
}

bool NationwideModel::takeCachedCoordinate(LBSNationwide& area) const {
    auto cached = geocoding_->geocodingWithRegion(area.areaName);
    if (!cached) return false;
    area.coordinate = cached->coordinate;
    area.isRequestedCoordinate = true;
    return true;
}

void NationwideModel::waitFor(const std::shared_ptr<LBSNationwide>& area) {
    identifierArray_.push_back(area);
    geocoding_->requestWithRegion(area->areaName);
}

void NationwideModel::requestData() {
    if (cityArray_.empty()) {
        // The pointer shares ownership with shared_from_this, so this model must itself be held by
        // a shared_ptr.
        LBSDataCenter::defaultCenter().loadDataNationwideIdentifier(
            kModelName, std::shared_ptr<LBSRequestDelegate>(shared_from_this(), static_cast<LBSRequestDelegate*>(this)));
        return;
    }
    identifierArray_.clear();
    LBSNationwideList result;
    for (const auto& area : cityArray_) {
        if (area->coordinate.latitude != 0 && area->coordinate.longitude != 0) {
            result.push_back(area);
        } else if (area->isRequestedCoordinate) {
            // Asked before but still without a coordinate: left out of this result and not asked
            // again.
            continue;
        } else if (takeCachedCoordinate(*area)) {
            result.push_back(area);
        } else {
            waitFor(area);
        }
    }
    if (identifierArray_.empty()) bindDidFinishData(result);
}

void NationwideModel::lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) {
    if (request->error()) {
        bindDidError(*request->error());
        return;
    }
    const auto* value = std::get_if<foundation::Value>(&dataModel);
    const auto* areas = value ? value->arrayPtr() : nullptr;
    if (!areas) {
        bindDidFinishData(std::any());
        return;
    }
    cityArray_.clear();
    identifierArray_.clear();
    std::vector<std::shared_ptr<LBSNationwide>> uncached;
    for (const auto& entry : *areas) {
        if (!entry.isDictionary()) continue;
        auto area = std::make_shared<LBSNationwide>(entry);
        cityArray_.push_back(area);
        if (!takeCachedCoordinate(*area)) uncached.push_back(area);
    }
    // All waiting areas are listed before the first geocoding is asked: a
    // quick answer must not find the list empty too early.
    identifierArray_ = uncached;
    // Walks uncached, not identifierArray_, because an answer arriving during the call erases from
    // the latter.
    for (const auto& area : uncached)
        geocoding_->requestWithRegion(area->areaName);
    // Tests uncached for the same reason: if quick answers emptied identifierArray_,
    // imodelDidFinish has already handed out the list.
    if (uncached.empty()) bindDidFinishData(LBSNationwideList(cityArray_));
}

void NationwideModel::imodelDidFinish(BaseModel&, const std::any& data) {
    const auto* geo = std::any_cast<GeocodingData>(&data);
    if (!geo) return;
    auto it = std::find_if(identifierArray_.begin(), identifierArray_.end(),
                           [&](const auto& area) { return area->areaName == geo->region; });
    // An answer for a name no area here waits for is ignored.
    if (it == identifierArray_.end()) return;
    (*it)->isRequestedCoordinate = true;
    // An answer without a location still ends the wait for that area.
    if (geo->location) (*it)->coordinate = geo->location->coordinate;
    identifierArray_.erase(it);
    if (identifierArray_.empty()) bindDidFinishData(LBSNationwideList(cityArray_));
}

void NationwideModel::imodelWithError(BaseModel&, const LBSError& error) {
    // The list would wait for that area for ever.
    if (identifierArray_.empty()) return;
    // Emptied before the error goes out, so late answers for the other areas find no match.
    identifierArray_.clear();
    bindDidError(error);
}
