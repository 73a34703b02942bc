/*
 * Keeps two lists of waiting entries, one for web requests and one for position requests, and
 * passes answers on to the delegates stored in them. A web request is queued, given the manager as
 * its delegate and started; its answer comes back through lbsRequest, which removes the entry
 * before forwarding the result. A position request waits in a list guarded by a lock until the
 * location service reports a fix or a failure, and either one empties the whole list. Both paths
 * first look at a cached network status, which the reachability notification refreshes.
 */
#include "locator/LBSRequestManager.h"

#include <algorithm>

namespace {

std::unique_ptr<LBSRequestManager>& instance() {
    static std::unique_ptr<LBSRequestManager> manager;
    return manager;
}

// The code of this error is 0, so a receiver has to test whether an error is present, not whether
// its code is nonzero.
LBSError offline() {
    return LBSError{kLBSOSStatusErrorDomain, kLBSOfflineCode, "the network is not reachable"};
}

LBSError locationUnavailable(std::string why) {
    return LBSError{kLBSLocationUnavailable, kLBSLocationUnavailableCode, std::move(why)};
}

} // namespace

LBSRequestManager& LBSRequestManager::defaultManager() {
    auto& manager = instance();
    // Built on first use, and again on the first call after resetForTesting; references taken
    // before a reset no longer point to a live manager.
    if (!manager) manager.reset(new LBSRequestManager());
    return *manager;
}

void LBSRequestManager::resetForTesting() {
    instance().reset();
}

LBSRequestManager::LBSRequestManager() {
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, device::kNetworkReachabilityChangedNotification, nullptr,
        [this](const foundation::Notification& n) { checkNetworkStatus(n); });
    monitor_ = device::Reachability::forInternetConnection();
    monitor_->startNotifier();
    // Read once here because notifications tell only of changes; without it the status would stay
    // 0 and requests would be answered as offline until the first change.
    networkStatus_ = statusOf(*monitor_);
    manager_ = std::make_unique<device::LocationManager>();
    manager_->setDelegate(this);
}

LBSRequestManager::~LBSRequestManager() {
    // The observer's callback captures this, so it has to go before the members it reads.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    manager_->setDelegate(nullptr);
    // A request may be owned elsewhere and outlive the manager, and it holds only a raw pointer to
    // its delegate.
    for (auto& entry : requestsQueue_)
        entry.request->setDelegate(nullptr);
}

int LBSRequestManager::statusOf(const device::Reachability& monitor) {
    return static_cast<int>(monitor.currentReachabilityStatus());
}

void LBSRequestManager::checkNetworkStatus(const foundation::Notification& notification) {
    // Only the internet monitor counts (another may be watching the Wi-Fi).
    if (notification.object && notification.object != monitor_.get()) return;
    networkStatus_ = statusOf(*monitor_);
}

void LBSRequestManager::addRequest(const std::shared_ptr<LBSRequest>& request,
                                   const std::shared_ptr<LBSRequestDelegate>& delegate) {
    if (!request) return;
    if (networkStatus_ == 0) {
        request->setError(offline());
        // The delegate is called before addRequest returns, so the caller must be ready for the
        // answer by then.
        if (delegate) delegate->lbsRequest(request, std::monostate{});
        return;
    }
    // The entry is queued before the request starts, because lbsRequest drops an answer whose
    // request it cannot find in the queue.
    requestsQueue_.push_back({request, delegate});
    request->setDelegate(this);
    request->requestData();
}

void LBSRequestManager::refuse(const std::string& identifier, const std::shared_ptr<LBSRequestDelegate>& delegate,
                               LBSError error) {
    // This request is never queued or started; it only carries the identifier and the error to the
    // delegate.
    auto request = LBSRequest::initWithURL(std::nullopt);
    request->setIdentifier(identifier);
    request->setError(std::move(error));
    if (delegate) delegate->lbsRequest(request, std::monostate{});
}

void LBSRequestManager::lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) {
    auto it = std::find_if(requestsQueue_.begin(), requestsQueue_.end(),
                           [&](const Entry& e) { return e.request == request; });
    // An answer that arrives after its entry was unbound ends here.
    if (it == requestsQueue_.end()) return;
    // The entry leaves the queue before its delegate hears the answer: the
    // delegate may queue new requests meanwhile.
    Entry entry = std::move(*it);
    requestsQueue_.erase(it);
    entry.request->setDelegate(nullptr);
    if (entry.delegate) entry.delegate->lbsRequest(entry.request, dataModel);
}

void LBSRequestManager::addRequestLocationUpdateComplete(const std::shared_ptr<LBSRequest>& request,
                                                         const std::shared_ptr<LBSRequestDelegate>& delegate) {
    if (!request) return;
    auto answerNow = [&] {
        if (delegate) delegate->lbsRequest(request, std::monostate{});
    };
    if (networkStatus_ == 0) {
        request->setError(offline());
        answerNow();
        return;
    }
    if (request->requestURL() != std::optional<std::string>(kLBSLocationUpdateMarker)) {
        answerNow();
        return;
    }
    const auto status = device::LocationManager::authorizationStatus();
    if (!device::LocationManager::locationServicesEnabled() || status == device::AuthorizationStatus::Denied) {
        request->setError(locationUnavailable("location services are off or refused"));
        answerNow();
        return;
    }
    {
        // The lock covers only the insertion and is free again before locating starts, since the
        // location callbacks take the same non-recursive mutex.
        std::lock_guard lock(locationRequestsLock_);
        locationRequests_.push_back({request, delegate});
    }
    manager_->startUpdatingLocation();
}

std::vector<LBSRequestManager::Entry> LBSRequestManager::takeLocationRequests() {
    std::lock_guard lock(locationRequestsLock_);
    // Leaves an empty list behind, so a delegate that asks for another position while being
    // answered adds to the new list and not to the one being walked.
    return std::exchange(locationRequests_, {});
}

std::size_t LBSRequestManager::locationRequestCount() {
    std::lock_guard lock(locationRequestsLock_);
    return locationRequests_.size();
}

void LBSRequestManager::didUpdateToLocation(device::LocationManager& manager, const device::Location& newLocation,
                                            const std::optional<device::Location>&) {
    // The first fix answers every waiting request and ends locating.
    auto waiting = takeLocationRequests();
    // Locating stops before the delegates are told; stopping afterwards would also end an update
    // that one of them had just started.
    manager.stopUpdatingLocation();
    for (const auto& entry : waiting)
        if (entry.delegate) entry.delegate->lbsRequest(entry.request, newLocation);
}

void LBSRequestManager::didFailWithError(device::LocationManager& manager, const device::LocationError&) {
    auto waiting = takeLocationRequests();
    manager.stopUpdatingLocation();
    for (const auto& entry : waiting) {
        entry.request->setError(locationUnavailable("locating failed"));
        if (entry.delegate) entry.delegate->lbsRequest(entry.request, std::monostate{});
    }
}

void LBSRequestManager::unbindDelegate(const LBSRequestDelegate* delegate) {
    for (auto it = requestsQueue_.rbegin(); it != requestsQueue_.rend(); ++it) {
        if (it->delegate.get() != delegate) continue;
        it->request->setDelegate(nullptr);
        // A reverse iterator's base is one element further on, hence the step before converting:
        // for a match at index 2 of 3, it.base() is the end and std::next(it).base() is index 2.
        requestsQueue_.erase(std::next(it).base());
        return;
    }
    std::lock_guard lock(locationRequestsLock_);
    for (auto it = locationRequests_.rbegin(); it != locationRequests_.rend(); ++it) {
        if (it->delegate.get() != delegate) continue;
        locationRequests_.erase(std::next(it).base());
        return;
    }
}

void LBSRequestManager::unbindDelegateFromAll(const LBSRequestDelegate* delegate) {
    auto theirs = [&](const Entry& e) { return e.delegate.get() == delegate; };
    // The requests are detached while their entries still exist; after the erase they could not be
    // reached from here.
    for (auto& entry : requestsQueue_)
        if (theirs(entry)) entry.request->setDelegate(nullptr);
    std::erase_if(requestsQueue_, theirs);
    std::lock_guard lock(locationRequestsLock_);
    std::erase_if(locationRequests_, theirs);
}
