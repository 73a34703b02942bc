/*
 * Runs HTTP transfers through libcurl, either on the caller's thread or on a pool of worker
 * threads that post the result to the main run loop. Both ways end in perform(), which sets up one
 * curl handle, lets callbacks collect headers and body into a Transfer, and turns the outcome into
 * a response or an error code. An asynchronous request shares one cancel flag between its task
 * handle, the pool and curl's progress callback. While a stub is installed, new requests are
 * answered from it and reach neither curl nor the pool.
 */
#include "net/HttpClient.h"

#include "foundation/RunLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

namespace net {

namespace {

constexpr std::size_t kMaxWorkers = 16;

void globalInit() {
    static std::once_flag once;
    // curl's global set-up has to be complete before a handle is used. Threads that arrive
    // together wait here until the first one has finished it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower() is undefined for negative values, which a plain char
               // above 127 can have.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // Line ends are stripped on this side too, because curl hands over each header line with its
    // CRLF.
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

int errorCodeFor(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return HttpErrorNone;
    case CURLE_URL_MALFORMAT:
        return HttpErrorBadURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpErrorUnsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return HttpErrorCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorTimedOut;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return HttpErrorNetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpErrorTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return HttpErrorBadServerResponse;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpErrorCancelled;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpErrorSecureConnectionFailed;
    default:
        // CURLE_FILESIZE_EXCEEDED and refusals by the callbacks do not get this far: perform()
        // sorts them out before it calls this function.
        return HttpErrorUnknown;
    }
}

// What the curl callbacks share during one transfer. It lives on the stack of perform(), so the
// pointers given to curl hold only for that call.
struct Transfer {
    HttpResponse response;
    const std::atomic<bool>* cancelled = nullptr;
    std::size_t maxBodyBytes = 0;
    std::size_t maxHeaderBytes = 0;
    std::size_t headerBytes = 0;
    // Set by a callback just before it refuses data. curl reports such a refusal as a plain write
    // error, so this flag is what lets perform() name the size cap as the cause.
    bool overCap = false;
};

// Returning less than was offered makes curl abandon the transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    auto& body = transfer->response.body;
    // Comparing with the room left avoids an overflowing sum, and the subtraction cannot wrap
    // because the body never grows past the cap. With a cap of 10 and 8 bytes held, 2 more are
    // taken and 3 are refused. A cap of 0 skips the test.
    if (transfer->maxBodyBytes && n > transfer->maxBodyBytes - body.size()) {
        transfer->overCap = true;
        return 0;
    }
    try {
        body.insert(body.end(), data, data + n);
    } catch (const std::bad_alloc&) {
        // No room for the body: refused as one over the cap.
        transfer->overCap = true;
        return 0;
    }
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Counted before the line is looked at and not reset when a new response begins, so the cap
    // covers the header blocks of a whole redirect chain together.
    transfer->headerBytes += n;
    if (transfer->maxHeaderBytes && transfer->headerBytes > transfer->maxHeaderBytes) {
        transfer->overCap = true;
        return 0;
    }
    const std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or an interim 1xx): only the
        // last one's fields count.
        transfer->response.headers.clear();
        return n;
    }
    const auto colon = line.find(':');
    // The blank line that ends a header block lands here. It must still be reported as consumed,
    // or curl would abandon the transfer.
    if (colon == std::string_view::npos) return n;
    transfer->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                            std::string(trim(line.substr(colon + 1))));
    return n;
}

// A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which becomes
// HttpErrorCancelled. curl also calls this while no data moves, so a stalled transfer can be
// cancelled too.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancelled && transfer->cancelled->load() ? 1 : 0;
}

// Blocks until the transfer ends. cancelled may be null, as it is for send(); otherwise it must
// stay valid until the return.
HttpResult perform(const HttpRequest& request, const std::atomic<bool>* cancelled) {
    globalInit();
    HttpResult result;
    if (request.url.empty()) {
        result.errorCode = HttpErrorBadURL;
        result.errorMessage = "no URL";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.errorCode = HttpErrorUnknown;
        result.errorMessage = "cannot create a transfer";
        return result;
    }
    Transfer transfer;
    transfer.cancelled = cancelled;
    transfer.maxBodyBytes = request.maxBodyBytes;
    transfer.maxHeaderBytes = request.maxHeaderBytes;
    // Zeroed so that an empty buffer later means curl wrote no detail. It has to outlive the
    // handle that points to it.
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its time-outs, which would be unsound with transfers
    // running on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    if (request.timeoutSeconds > 0) {
        // curl takes whole milliseconds: 2.5 seconds become 2500.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    }
    if (request.maxBodyBytes > 0) {
        // Refuses a declared length over the cap before any of the body.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }
    if (request.proxy && !request.proxy->empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, request.proxy->c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_PROXY, ""); // ignore proxies from the environment
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Despite the name, 0 turns progress reports on. Without it onProgress() would not be called
    // and cancelling would have no effect on a running transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const bool isGet = request.method.empty() || request.method == "GET";
    const bool isHead = request.method == "HEAD";
    if (isHead) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (!isGet || !request.body.empty()) {
        // A GET that carries a body is set up as a POST so that curl sends the body; the custom
        // request below then puts GET back as the verb.
        if (request.method == "POST" || (isGet && !request.body.empty())) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
        }
        // Replaces only the verb on the request line. A PUT, for example, still sends its body
        // through the POST fields set below.
        if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // curl keeps this pointer and does not copy the bytes, so the request body must stay
        // unchanged until the transfer ends. An empty body is passed as "" because a null pointer
        // would make curl ask a read callback for the data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                         request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
    }

    curl_slist* headers = nullptr;
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
        // A caller's Content-Length would fight curl's own; the body decides it.
        if (equalsIgnoringCase(name, "Content-Length")) continue;
        if (equalsIgnoringCase(name, "Expect")) hasExpect = true;
        // A trailing semicolon is curl's notation for a header sent with an empty value; "Name:"
        // with nothing after it would remove the header instead.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    // Servers that do not speak "100-continue" would stall larger bodies.
    if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
    // The list is not copied either, which is why it is freed only after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    // Success here means a complete HTTP exchange, whatever its status: a 404 also yields a
    // response, not an error code.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        transfer.response.status = status;
        result.response = std::move(transfer.response);
    } else if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.errorCode = HttpErrorDataLengthExceedsMaximum;
        result.errorMessage = "the reply is larger than allowed";
    } else {
        result.errorCode = errorCodeFor(code);
        // The buffer holds the more specific text when curl filled it; otherwise the general text
        // for the code is used.
        result.errorMessage = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

// Worker threads for asynchronous requests: grown on demand up to a bound so
// that parallel probes really run at once, and joined at exit after every
// running transfer has been told to stop.
class WorkerPool {
public:
    using Job = std::function<void()>;

    static WorkerPool& shared() {
        static WorkerPool pool;
        return pool;
    }

    // jobs_ and flags_ are parallel queues, pushed and popped together under the mutex, so that
    // the front flag belongs to the front job.
    void add(Job job, std::shared_ptr<std::atomic<bool>> cancelFlag) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        flags_.push_back(std::move(cancelFlag));
        // A notified worker counts as idle until it wakes, so the queue length is compared, not
        // just idle_ with zero. With one idle worker, a first job starts no thread; a second one
        // added before that worker wakes makes 1 < 2 and starts another. At the bound, jobs wait
        // for a free worker.
        if (idle_ < jobs_.size() && threads_.size() < kMaxWorkers) {
            threads_.emplace_back([this] { work(); });
        }
        wake_.notify_one();
    }

    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (auto& weak : running_)
                if (auto flag = weak.lock()) flag->store(true);
            for (auto& flag : flags_)
                flag->store(true);
        }
        wake_.notify_all();
        // Joined without the lock, since each worker needs the mutex to finish its job and see
        // stopping_.
        for (auto& thread : threads_)
            thread.join();
    }

private:
    WorkerPool() {
        // The main loop must outlive the pool: its workers post to it.
        (void)foundation::RunLoop::main();
        globalInit();
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            // The wait ends with an empty queue only when stopping, so queued jobs are still taken
            // and run before the workers leave, with their flags set.
            if (jobs_.empty()) return; // stopping
            Job job = std::move(jobs_.front());
            auto flag = std::move(flags_.front());
            jobs_.pop_front();
            flags_.pop_front();
            if (stopping_) flag->store(true);
            running_.push_back(flag);
            // Released for the length of the transfer, so that other workers can take jobs and
            // add() does not block.
            lock.unlock();
            job();
            lock.lock();
            // Removes this job's flag along with those whose owners are gone.
            running_.erase(std::remove_if(running_.begin(), running_.end(),
                                          [&](const std::weak_ptr<std::atomic<bool>>& w) {
                                              auto p = w.lock();
                                              return !p || p == flag;
                                          }),
                           running_.end());
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<std::shared_ptr<std::atomic<bool>>> flags_;
    // Weak, so that this list does not itself keep the state of a finished request alive.
    std::vector<std::weak_ptr<std::atomic<bool>>> running_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

std::mutex stubMutex;
HttpClient::Stub& stubSlot() {
    static HttpClient::Stub stub;
    return stub;
}
HttpClient::Stub currentStub() {
    std::lock_guard lock(stubMutex);
    // Returns a copy, so the stub runs outside the lock and may itself call setStub().
    return stubSlot();
}

} // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name)) return value;
    return std::nullopt;
}

void HttpTask::cancel() {
    // A default-made task has no state: cancelling it does nothing, and isFinished() reports true
    // for it.
    if (state_) state_->cancelled.store(true);
}
bool HttpTask::isCancelled() const {
    return state_ && state_->cancelled.load();
}
bool HttpTask::isFinished() const {
    return !state_ || state_->finished.load() || state_->cancelled.load();
}

void HttpClient::setStub(Stub stub) {
    std::lock_guard lock(stubMutex);
    stubSlot() = std::move(stub);
}

HttpResult HttpClient::send(const HttpRequest& request) {
    // The stub's delay plays no part in a blocking call.
    if (auto stub = currentStub()) return stub(request).result;
    return perform(request, nullptr);
}

HttpTask HttpClient::sendAsync(HttpRequest request, std::function<void(HttpResult)> completion) {
    HttpTask task;
    task.state_ = std::make_shared<HttpTask::State>();
    // The transfer's cancel flag is shared with the task's, through an
    // aliasing pointer, so that cancel() also stops curl at its next check.
    std::shared_ptr<std::atomic<bool>> flag(task.state_, &task.state_->cancelled);
    auto state = task.state_;
    if (auto stub = currentStub()) {
        HttpStubReply reply = stub(request);
        foundation::RunLoop::main().schedule(
            reply.delaySeconds,
            [state, result = std::move(reply.result), completion = std::move(completion)]() mutable {
                // Cancelling does not remove the timer; it still fires, and this check drops the
                // reply.
                if (state->cancelled.load()) return;
                state->finished.store(true);
                if (completion) completion(std::move(result));
            });
        return task;
    }
    WorkerPool::shared().add(
        [state, request = std::move(request), completion = std::move(completion)]() mutable {
            HttpResult result = perform(request, &state->cancelled);
            // Spares the main loop a pointless post. The check that decides is the one made there.
            if (state->cancelled.load()) return;
            foundation::RunLoop::main().post(
                [state, result = std::move(result), completion = std::move(completion)]() mutable {
                    // Checked here, on the main loop, where cancel() is called.
                    if (state->cancelled.load()) return;
                    // Set before the completion runs, so isFinished() is already true inside it.
                    state->finished.store(true);
                    if (completion) completion(std::move(result));
                });
        },
        flag);
    return task;
}

} // namespace net
