/*
 * Runs one GET and reduces the reply to a reachability result. The operation owns the task state
 * and the reply handler holds it only weakly, so either cancelling or destroying the operation
 * keeps a late reply from reaching the completion. Starting happens at most once, and a cancelled
 * probe cannot be started.
 */
#include "kit/ZELServerOperation.h"

#include "kit/ZELNetwork.h"
#include "net/HttpClient.h"

struct ZELServerOperation::Task {
    net::HttpTask http;
    bool started = false;
    bool cancelled = false;
};

ZELServerOperation::ZELServerOperation(std::string url, std::int32_t tag, Completion completion)
    : url_(std::move(url)), tag_(tag), completion_(std::move(completion)), task_(std::make_shared<Task>()) {}

ZELServerOperation::~ZELServerOperation() {
    cancel();
}

_Seervermanager ZELServerOperation::resultForBody(std::int32_t tag, bool failed, std::size_t bodySize) {
    _Seervermanager result;
    result.tag = tag;
    // The defaults, both flags false, stand for not reachable.
    if (failed || bodySize == 0) return result;
    result.reachable = true;
    result.needProxy = bodySize != 2;
    return result;
}

void ZELServerOperation::main() {
    if (task_->started || task_->cancelled) return;
    task_->started = true;
    net::HttpRequest request;
    request.method = "GET";
    request.url = url_;
    request.timeoutSeconds = ZELNetwork::settings().probeTimeout;
    request.maxBodyBytes = ZELNetwork::settings().probeMaxBytes;
    std::weak_ptr<Task> weakTask = task_;
    // Tag and completion are copied so that the handler never touches the operation, which may be
    // gone by then.
    const std::int32_t tag = tag_;
    Completion completion = completion_;
    task_->http =
        net::HttpClient::sendAsync(std::move(request), [weakTask, tag, completion](net::HttpResult result) {
            auto task = weakTask.lock();
            if (!task || task->cancelled) return;
            const bool failed = !result.ok();
            const std::size_t size = failed ? 0 : result.response->body.size();
            if (completion) completion(resultForBody(tag, failed, size));
        });
}

void ZELServerOperation::cancel() {
    if (task_->cancelled) return;
    // Set before the transfer is cancelled, so a handler that still runs finds the flag and
    // reports nothing.
    task_->cancelled = true;
    task_->http.cancel();
}

bool ZELServerOperation::isCancelled() const {
    return task_->cancelled;
}
