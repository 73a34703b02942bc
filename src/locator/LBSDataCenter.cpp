/*
 * Fills one parameter map per query from the stored key and data store id and passes the builder's
 * result through send, the common way out for the place searches and the geocoding. The position
 * update goes round that path with a marker in place of a built address. The id and key live in
 * the one shared instance, so both have to be set before the first place search. A city search
 * without a city, or a geocoding without an address, ends before any request and its delegate
 * hears nothing.
 */
#include "locator/LBSDataCenter.h"

#include <algorithm>

#include "locator/LBSRequest.h"
#include "locator/LBSRequestManager.h"
#include "locator/LocationString.h"

namespace {

using Parameters = LBSRequest::Parameters;

// The pairs every place search carries: key, scope 2 and the data store
// (each only when known: a missing one makes the builder refuse).
Parameters searchBase(const std::optional<std::string>& key, const std::optional<std::string>& dataBox) {
    Parameters p;
    if (key) p["ak"] = *key;
    p["scope"] = 2;
    if (dataBox) p["databox"] = *dataBox;
    return p;
}

void send(const std::shared_ptr<LBSRequest>& request, const std::string& identifier,
          const std::shared_ptr<LBSRequestDelegate>& delegate) {
    auto& manager = LBSRequestManager::defaultManager();
    // A null request is the builder's refusal. It is reported through the manager under the same
    // identifier, so the delegate can match it to its query like any other failure.
    if (!request) {
        manager.refuse(identifier, delegate,
                       LBSError{kLBSURLErrorDomain, LBSDataCenter::kRefusedErrorCode, "query refused by the builder"});
        return;
    }
    // The identifier goes on before the request is handed over, so an answer can already carry it.
    request->setIdentifier(identifier);
    manager.addRequest(request, delegate);
}

} // namespace

LBSDataCenter& LBSDataCenter::defaultCenter() {
    static LBSDataCenter center;
    return center;
}

// An id of 0 leaves an earlier one in place, while any other value replaces it: 12, then 0, keeps
// "12"; 12, then 15, gives "15".
void LBSDataCenter::setDataBox(std::int64_t dataBox) {
    if (dataBox == 0) return;
    dataBox_ = std::to_string(dataBox);
}

void LBSDataCenter::setCloudKey(const std::optional<std::string>& key) {
    if (!key || cloudKey_) return;
    cloudKey_ = *key;
}

void LBSDataCenter::loadDataNationwideIdentifier(const std::string& identifier,
                                                 const std::shared_ptr<LBSRequestDelegate>& delegate) {
    Parameters p = searchBase(cloudKey_, dataBox_);
    // The country's own name serves as the region, so the nationwide search uses the same builder
    // as a city search.
    p["region"] = "中国";
    send(LBSRequest::RequestWithRegionConfiguration(p), identifier, delegate);
}

void LBSDataCenter::loadDataWithNearby(device::Coordinate2D coordinate, std::uint32_t radius, std::uint32_t index,
                                       std::uint32_t pageSize, const std::string& identifier,
                                       const std::shared_ptr<LBSRequestDelegate>& delegate) {
    Parameters p = searchBase(cloudKey_, dataBox_);
    p["radius"] = radius;
    p["location"] = locationToString(coordinate);
    if (index != 0) p["page_index"] = index;
    // A page size of 80 is sent as 50 and one of 20 as 20; with 0 the pair is left out.
    if (pageSize != 0) p["page_size"] = std::min(pageSize, kMaxPageSize);
    send(LBSRequest::RequestWithDistanceConfiguration(p), identifier, delegate);
}

void LBSDataCenter::loadDataWithQuery(const std::string& query, const std::optional<std::string>& regionName,
                                      std::uint32_t index, std::uint32_t pageSize, const std::string& identifier,
                                      const std::shared_ptr<LBSRequestDelegate>& delegate) {
    if (!regionName) return;
    Parameters p = searchBase(cloudKey_, dataBox_);
    p["q"] = query;
    p["region"] = *regionName;
    p["filter"] = foundation::Value::array({"sort_name:weight", "sort_rule:1"});
    // Unlike the nearby search, the page index is sent even when it is 0.
    p["page_index"] = index;
    if (pageSize != 0) p["page_size"] = std::min(pageSize, kMaxPageSize);
    send(LBSRequest::RequestWithRegionConfiguration(p), identifier, delegate);
}

void LBSDataCenter::loadDataWithAddress(const std::optional<std::string>& address,
                                        const std::optional<std::string>& identifier,
                                        const std::shared_ptr<LBSRequestDelegate>& delegate) {
    if (!address) return;
    // Starts from an empty map instead of searchBase: geocoding gets neither scope nor data store
    // id.
    Parameters p;
    p["address"] = *address;
    if (cloudKey_) p["ak"] = *cloudKey_;
    // An empty identifier counts as none, so the address becomes the tag in both cases.
    const std::string tag = identifier && !identifier->empty() ? *identifier : *address;
    send(LBSRequest::RequestWithGeocodingConfiguration(p), tag, delegate);
}

void LBSDataCenter::updateCurrentLocationWithIdentifier(const std::string& identifier,
                                                        const std::shared_ptr<LBSRequestDelegate>& delegate) {
    auto request = LBSRequest::initWithURL(std::string(kLBSLocationUpdateMarker), LBSRequest::PlaceSearch);
    request->setIdentifier(identifier);
    LBSRequestManager::defaultManager().addRequestLocationUpdateComplete(request, delegate);
}

void LBSDataCenter::unbindDelegate(const LBSRequestDelegate* delegate) {
    LBSRequestManager::defaultManager().unbindDelegate(delegate);
}

void LBSDataCenter::unbindDelegateFromAll(const LBSRequestDelegate* delegate) {
    LBSRequestManager::defaultManager().unbindDelegateFromAll(delegate);
}

void LBSDataCenter::resetForTesting() {
    dataBox_.reset();
    cloudKey_.reset();
}
