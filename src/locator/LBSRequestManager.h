#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/LocationManager.h"
#include "device/Reachability.h"
#include "foundation/NotificationCenter.h"
#include "locator/LBSRequest.h"

// The one dispatcher between the locator's models and the outside world:
// it sends the web requests and routes each answer back to the model that
// asked, turns a position request into a fix from the device's location
// service, and answers at once with an error while the network is down or
// location services are off or refused.
//
// Each waiting request is an entry {request, delegate} that holds both, so
// a model stays alive while one of its requests is under way. Every answer
// reaches its delegate through lbsRequest(request, dataModel); a failure is
// an answer without a result and with the request's error set.
class LBSRequestManager : public LBSRequestDelegate, private device::LocationManagerDelegate {
public:
    struct Entry {
        std::shared_ptr<LBSRequest> request;
        std::shared_ptr<LBSRequestDelegate> delegate;
    };

    static LBSRequestManager& defaultManager();
    ~LBSRequestManager() override;
    LBSRequestManager(const LBSRequestManager&) = delete;
    LBSRequestManager& operator=(const LBSRequestManager&) = delete;

    // addRequest:pieceComplete: sends a web request (or answers at once
    // with the offline error, code 0).
    void addRequest(const std::shared_ptr<LBSRequest>& request, const std::shared_ptr<LBSRequestDelegate>& delegate);
    // addRequest:locationUpdateComplete: waits for the next position fix;
    // several requests share one fix.
    void addRequestLocationUpdateComplete(const std::shared_ptr<LBSRequest>& request,
                                          const std::shared_ptr<LBSRequestDelegate>& delegate);
    // Answers at once with the error, on a request without an address that
    // carries the identifier (a query that could not be built).
    void refuse(const std::string& identifier, const std::shared_ptr<LBSRequestDelegate>& delegate, LBSError error);
    // Drops the delegate's latest web request, or when it has none its
    // latest position request; the transfer goes on and its answer is
    // dropped.
    void unbindDelegate(const LBSRequestDelegate* delegate);
    // Drops every entry of the delegate, web and position requests alike:
    // none of their answers reaches it any more.
    void unbindDelegateFromAll(const LBSRequestDelegate* delegate);

    // LBSRequestDelegate: a web request's answer.
    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override;
    // The network monitor's change notification.
    void checkNetworkStatus(const foundation::Notification& notification);

    // 0: the internet cannot be reached.
    int networkStatus() const { return networkStatus_; }
    const std::vector<Entry>& requestsQueue() const { return requestsQueue_; }
    std::size_t locationRequestCount();
    device::LocationManager& locationManager() { return *manager_; }

    // Tests: a fresh manager (monitor and location service read anew).
    static void resetForTesting();

private:
    LBSRequestManager();

    std::unique_ptr<device::LocationManager> manager_;
    std::vector<Entry> requestsQueue_;
    std::vector<Entry> locationRequests_;
    std::mutex locationRequestsLock_;
    std::unique_ptr<device::Reachability> monitor_;
    int networkStatus_ = 0;

    static int statusOf(const device::Reachability& monitor);
    // The waiting position requests, taken out under the lock; the caller
    // answers them after the lock is released.
    std::vector<Entry> takeLocationRequests();

    // device::LocationManagerDelegate
    void didUpdateToLocation(device::LocationManager& manager, const device::Location& newLocation,
                             const std::optional<device::Location>& oldLocation) override;
    void didFailWithError(device::LocationManager& manager, const device::LocationError& error) override;
};
