#pragma once

#include "kit/ZELServer.h"
#include "kit/ZELServerOperation.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZELServerManager;

// Told of a probe run, each member a no-op unless implemented.
class ZELServerManagerDelegate {
public:
    virtual ~ZELServerManagerDelegate() = default;
    virtual void serverManagerWillStarTesting(ZELServerManager& manager) {}
    // serverManager:finishServer:order: one server answered (index in the
    // list).
    virtual void serverManager(ZELServerManager& manager, ZELServer& server, std::uint32_t order) {}
    // Every server answered, or the run was cancelled.
    virtual void serverManagerDidCommitTesting(ZELServerManager& manager) {}
};

// Probes every listed server at once and reports each answer on the main run
// loop. The delegate may release the manager from inside any callback.
class ZELServerManager : public std::enable_shared_from_this<ZELServerManager> {
public:
    using ServerList = std::vector<std::shared_ptr<ZELServer>>;

    static std::shared_ptr<ZELServerManager> make() {
        return std::shared_ptr<ZELServerManager>(new ZELServerManager);
    }
    ~ZELServerManager();
    ZELServerManager(const ZELServerManager&) = delete;
    ZELServerManager& operator=(const ZELServerManager&) = delete;

    void setServerList(ServerList servers) { serverList_ = std::move(servers); }
    const ServerList& serverList() const { return serverList_; }
    void setDelegate(ZELServerManagerDelegate* delegate) { delegate_ = delegate; }
    ZELServerManagerDelegate* delegate() const { return delegate_; }
    std::uint32_t countOfReturn() const { return countOfReturn_; }

    // Starts one probe per server; false with no server.
    bool starTesting();
    // Cancels every probe and reports the run as committed.
    void cancel();

    // A probe's result, on the main run loop.
    void serverOperationFinish(const _Seervermanager& result);
    void serverOperationWithTag(std::int32_t tag, bool reachable, bool needProxy) {
        serverOperationFinish({tag, reachable, needProxy});
    }

private:
    ZELServerManager() = default;

    ServerList serverList_;
    std::vector<std::unique_ptr<ZELServerOperation>> operations_;
    ZELServerManagerDelegate* delegate_ = nullptr;
    std::uint32_t countOfReturn_ = 0;
};
