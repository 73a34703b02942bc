#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The result of one probe.
struct _Seervermanager {
    std::int32_t tag = 0;
    bool reachable = false;
    bool needProxy = false;
};

// One reachability probe: a GET of a server's root address on a worker
// thread. A body of exactly 2 bytes means reachable directly, any other
// non-empty body reachable through a proxy, an error or an empty body not
// reachable. The result comes back on the main run loop, unless the probe was
// cancelled first.
class ZELServerOperation {
public:
    using Completion = std::function<void(const _Seervermanager&)>;

    ZELServerOperation(std::string url, std::int32_t tag, Completion completion);
    ~ZELServerOperation();
    ZELServerOperation(const ZELServerOperation&) = delete;
    ZELServerOperation& operator=(const ZELServerOperation&) = delete;

    // Starts the probe (once).
    void main();
    void cancel();
    bool isCancelled() const;

    const std::string& url() const { return url_; }
    std::int32_t tag() const { return tag_; }

    // What a probe's reply body says.
    static _Seervermanager resultForBody(std::int32_t tag, bool failed, std::size_t bodySize);

private:
    struct Task;
    std::string url_;
    std::int32_t tag_;
    Completion completion_;
    std::shared_ptr<Task> task_;
};
