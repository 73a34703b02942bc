#include "shell/RequestUnderWay.h"

#include "quote/ZELBaseRequest.h"
#include "quote/ZELManager.h"

#include <algorithm>

bool RequestUnderWay::isUnderWay() const {
    // Answered (or given up, which answers with a failure) once it holds a
    // response; withdrawn once it left the queue.
    const auto request = request_.lock();
    if (!request || request->response) return false;
    const auto& queue = ZELManager::sharedZELManager().requestQueue();
    return std::find(queue.begin(), queue.end(), request) != queue.end();
}

void RequestUnderWay::send(std::shared_ptr<ZELBaseRequest> request) {
    request_ = request;
    ZELManager::sharedZELManager().SendRequest(std::move(request));
}
