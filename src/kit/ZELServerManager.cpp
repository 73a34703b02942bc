/*
 * Probes the listed servers and writes each result into the server whose index the probe carries
 * as its tag. A run builds its operations, tells the delegate, then starts them; results return
 * through serverOperationFinish, which counts them and reports the run as committed once the count
 * equals the list size.
 */
#include "kit/ZELServerManager.h"

#include "kit/ZELHTTPRequest.h"

ZELServerManager::~ZELServerManager() {
    for (auto& operation : operations_)
        operation->cancel();
}

bool ZELServerManager::starTesting() {
    if (serverList_.empty()) return false;
    for (auto& operation : operations_)
        operation->cancel();
    operations_.clear();
    // The manager owns the operations, so a strong pointer in their callbacks would form a cycle.
    std::weak_ptr<ZELServerManager> weakSelf = weak_from_this();
    for (std::size_t i = 0; i < serverList_.size(); ++i) {
        // A host without a URL still gets an operation, which keeps tags equal to list indexes.
        const std::string url = ZELURLForHost(serverList_[i]->serverHost).value_or(std::string());
        operations_.push_back(std::make_unique<ZELServerOperation>(
            url, static_cast<std::int32_t>(i), [weakSelf](const _Seervermanager& result) {
                if (auto self = weakSelf.lock()) self->serverOperationFinish(result);
            }));
    }
    countOfReturn_ = 0;
    if (delegate_) delegate_->serverManagerWillStarTesting(*this);
    for (auto& operation : operations_)
        operation->main();
    return true;
}

void ZELServerManager::cancel() {
    auto keepAlive = shared_from_this();
    for (auto& operation : operations_)
        operation->cancel();
    if (delegate_) delegate_->serverManagerDidCommitTesting(*this);
}

void ZELServerManager::serverOperationFinish(const _Seervermanager& result) {
    // The list can be replaced by a shorter one during a run.
    if (result.tag < 0 || static_cast<std::size_t>(result.tag) >= serverList_.size()) return;
    auto keepAlive = shared_from_this();
    ++countOfReturn_;
    ZELServer& server = *serverList_[static_cast<std::size_t>(result.tag)];
    server.reachable = result.reachable;
    server.needProxy = result.needProxy;
    if (delegate_) delegate_->serverManager(*this, server, static_cast<std::uint32_t>(result.tag));
    // The delegate is tested again because the callback above may have cleared it.
    if (countOfReturn_ == serverList_.size() && delegate_) delegate_->serverManagerDidCommitTesting(*this);
}
