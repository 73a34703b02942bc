/*
 * Answers place names with coordinates, first from a dictionary loaded in the constructor and
 * saved in the destructor, otherwise through LBSDataCenter. requestWithRegion sends the name as
 * the request's identifier as well as its address, and lbsRequest reads it back as the key under
 * which the answer is stored. Results and errors leave through bindDidFinishData and bindDidError.
 */
#include "locator/GeocodingModel.h"

#include "locator/LBSDataCenter.h"

namespace {

// A coordinate: a number, never a flag read as one.
std::optional<double> coordinateOf(const foundation::Value& value) {
    if (!value.isInteger() && !value.isReal()) return std::nullopt;
    return value.asReal();
}

// A cache entry's position; nothing for an entry that is not two numbers.
std::optional<device::Location> locationOf(const foundation::Value& entry) {
    const auto lat = coordinateOf(entry["latitude"]);
    const auto lng = coordinateOf(entry["longitude"]);
    if (!lat || !lng) return std::nullopt;
    device::Location location;
    location.coordinate = {*lat, *lng};
    return location;
}

} // namespace

GeocodingModel::GeocodingModel() {
    LocalSerialization::loadModel(*this);
}

// The save belongs in this body, while the dictionary still exists.
GeocodingModel::~GeocodingModel() {
    LocalSerialization::saveModel(*this);
    LBSDataCenter::defaultCenter().unbindDelegate(this);
}

std::optional<device::Location> GeocodingModel::geocodingWithRegion(const std::string& region) const {
    auto it = regionCoordinateDic_.find(region);
    if (it == regionCoordinateDic_.end()) return std::nullopt;
    return locationOf(it->second);
}

// Lists every stored name, including one whose entry geocodingWithRegion cannot read.
std::vector<std::string> GeocodingModel::regionArray() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : regionCoordinateDic_)
        names.push_back(name);
    return names;
}

void GeocodingModel::requestWithRegion(const std::string& region) {
    if (auto cached = geocodingWithRegion(region)) {
        bindDidFinishData(GeocodingData{region, cached});
        return;
    }
    // The pointer shares ownership of the model but points at its LBSRequestDelegate base.
    // shared_from_this needs a model already held by a shared_ptr.
    LBSDataCenter::defaultCenter().loadDataWithAddress(region, region,
                                                       std::shared_ptr<LBSRequestDelegate>(shared_from_this(), this));
}

void GeocodingModel::lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) {
    if (request->error()) {
        bindDidError(*request->error());
        return;
    }
    GeocodingData data{request->identifier(), std::nullopt};
    // A result of another kind still finishes, with the name and no position.
    if (const auto* result = std::get_if<foundation::Value>(&dataModel)) {
        const foundation::Value& location = (*result)["location"];
        if (!location.isDictionary()) return;
        const auto lat = coordinateOf(location["lat"]);
        const auto lng = coordinateOf(location["lng"]);
        // Only numbers are kept (and a property list stores no null).
        if (!lat || !lng) return;
        // The name may already be there: an entry that locationOf cannot read counts as a miss in
        // requestWithRegion and is replaced here.
        regionCoordinateDic_.insert_or_assign(
            data.region, foundation::Value::dictionary({{"latitude", location["lat"]}, {"longitude", location["lng"]}}));
        data.location = device::Location{{*lat, *lng}, 0, 0};
    }
    bindDidFinishData(data);
}

foundation::Value::Dictionary GeocodingModel::encoderWithLocalSerialization() const {
    return {{"regionCoordinate", foundation::Value(regionCoordinateDic_)}};
}

// Old entries go first, so missing or mistyped data leaves an empty cache. Single entries are
// checked only when read.
void GeocodingModel::decoderWithLocalSerialization(const std::optional<foundation::Value::Dictionary>& stored) {
    regionCoordinateDic_.clear();
    if (!stored) return;
    auto it = stored->find("regionCoordinate");
    if (it == stored->end()) return;
    if (const auto* dict = it->second.dictionaryPtr()) regionCoordinateDic_ = *dict;
}
