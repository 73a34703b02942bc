/*
 * Serves the simulated firm over HTTP on the loopback address. A single thread runs the I/O
 * context, and everything in a connection happens there. A request goes from read() through the
 * cutter to handle(), which decodes and logs it and picks a reply; dispatch() applies delays and
 * gates, sendReply() builds the bytes, and the outbox writes them one block at a time. A sweep
 * closes connections that overstay their limits. Other threads may read the counters, which are
 * atomic, and the sessions, which have a mutex; stop() posts its work to the I/O thread.
 */
#include "firmsim/Server.h"

#include "firmsim/Http.h"
#include "firmsim/ServerSetup.h"
#include "firmsim/WebRoutes.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/TradeCounter.h"
#include "firmsim/web/WebDocuments.h"

#include <asio.hpp>

#include <array>
#include <cstdlib>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <random>
#include <thread>
#include <utility>

namespace firmsim {

using asio::ip::tcp;

class Connection;

using Clock = std::chrono::steady_clock;

// The context is declared before the acceptor and the timer because both are built on it and must
// be destroyed before it.
struct Server::Impl {
    explicit Impl(Server& owner, Options opts) : owner(owner), options(std::move(opts)) {}

    Server& owner;
    Options options;
    asio::io_context io;
    // Holds the context open while there is nothing to do; stop() releases it so that run() can
    // return.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    tcp::acceptor acceptor{io};
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<std::uint16_t> port{0};

    HandlerTable handlers;
    WebRoutes web;
    FaultPlan faults;
    RequestLog log;
    std::shared_ptr<const KeyPair> key;

    mutable std::mutex sessionMutex;
    // Session token to session key, guarded by sessionMutex. Entries stay until expireSessions()
    // clears them.
    std::map<std::string, std::string> sessions;
    // Off at first, so an unknown token alone is no reason to refuse a request; expireSessions()
    // turns it on for the rest of the server's life.
    std::atomic<bool> checkSessions{false};

    std::atomic<std::uint64_t> nextConnection{1};
    std::atomic<std::size_t> liveConnections{0};
    std::atomic<std::size_t> replies{0};
    std::atomic<std::size_t> refused{0};
    std::atomic<std::size_t> timedOut{0};
    // Weak pointers, so the map keeps no connection alive. Pending reads, writes and timers own it
    // through the shared pointers in their handlers.
    std::map<std::uint64_t, std::weak_ptr<Connection>> connections; // I/O thread only
    asio::steady_timer sweepTimer{io};

    void accept();
    void refuse(tcp::socket socket);
    // Closes the connections that idle, stall or trickle past their limits.
    void sweep();
    Clock::duration sweepInterval() const;
};

namespace {

// A whole number of milliseconds from the environment; 0 when unset or bad.
int millisecondsFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "250" gives 250, but "250ms" gives 0. Values above ten
    // minutes are dropped, not cut down to the limit.
    if (*end || value < 0 || value > 600000) return 0;
    return static_cast<int>(value);
}

// Negative settings count as zero.
Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(s, 0.0)));
}

} // namespace

// One client connection: cuts requests from the stream, decodes and answers
// each as soon as its reply is ready (a held reply does not hold the others
// back), and writes replies in the order they become ready.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Server::Impl& impl, tcp::socket socket, std::uint64_t id)
        : impl_(impl), socket_(std::move(socket)), id_(id), lastActivity_(Clock::now()) {
        asio::error_code ec;
        // Turns off the delay that gathers small writes, so that split replies can leave as
        // separate pieces. A failure to set it is ignored.
        socket_.set_option(tcp::no_delay(true), ec);
    }

    void start() { read(); }

    // Closes the connection when it has idled, left a request unfinished or
    // left a reply unread for too long. True when it closed.
    bool closeIfOverdue(Clock::time_point now) {
        if (closed_) return false;
        const auto& o = impl_.options;
        // writeSince_ is set anew for each block, so a long queue is fine as long as single blocks
        // keep moving.
        const bool stalledWrite = writing_ && now - writeSince_ > seconds(o.idleTimeoutSeconds);
        const bool slowRequest = partialSince_ && now - *partialSince_ > seconds(o.requestTimeoutSeconds);
        // Work still owed to the client keeps the connection from counting as idle: a reply being
        // written, queued, delayed or held for the next one. An unfinished request has its own
        // limit.
        const bool idle = !writing_ && outbox_.empty() && heldReplies_ == 0 && !partialSince_ && !held_ &&
                          now - lastActivity_ > seconds(o.idleTimeoutSeconds);
        if (!stalledWrite && !slowRequest && !idle) return false;
        ++impl_.timedOut;
        close();
        return true;
    }

    void close() {
        // Several paths can lead here for one connection. The flag makes the later calls do
        // nothing, so the live count drops once.
        if (closed_) return;
        closed_ = true;
        asio::error_code ec;
        socket_.shutdown(tcp::socket::shutdown_both, ec);
        socket_.close(ec);
        // Cancelling makes the handlers run later with an error. They then let go of their shared
        // pointers, and the connection can be destroyed.
        for (auto& t : timers_)
            t->cancel();
        timers_.clear();
        impl_.faults.forget(id_);
        impl_.connections.erase(id_);
        --impl_.liveConnections;
    }

private:
    void read() {
        reading_ = true;
        // Keeps the connection alive while the read is pending, whatever happens to the other
        // references.
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buffer_), [this, self](asio::error_code ec, std::size_t n) {
            reading_ = false;
            if (ec || closed_) {
                close();
                return;
            }
            lastActivity_ = Clock::now();
            cutter_.feed(buffer_.data(), n);
            // Bounded by the bytes buffered: every turn consumes a request.
            bool cut = false;
            // One read can bring several requests, or complete one and begin another. The flag is
            // tested each turn because handling a request may close the connection.
            while (!closed_) {
                auto request = cutter_.next();
                if (!request) break;
                cut = true;
                handle(std::move(*request));
            }
            // Once the stream cannot be cut there is no telling where the next request begins, so
            // the connection ends. The log gets an entry with the method "?".
            if (cutter_.failed()) {
                Envelope none;
                impl_.log.record(id_, "?", none, cutter_.error());
                close();
                return;
            }
            // The clock of an unfinished request starts with its first byte.
            if (cutter_.buffered() == 0)
                partialSince_.reset();
            else if (cut || !partialSince_)
                partialSince_ = lastActivity_;
            resumeReading();
        });
    }

    // Reads on unless the client has left too many replies unread: then the
    // next read waits until the writes have caught up.
    void resumeReading() {
        // Called after a read and after each write, so it must not start a second read while one
        // is pending.
        if (closed_ || reading_) return;
        if (queuedBytes_ > impl_.options.maxQueuedReplyBytes) {
            readPaused_ = true;
            return;
        }
        // Pausing and resuming use different limits, so reading does not flip on and off around
        // one value. With a limit of 1000 bytes it pauses at 1001 and goes on at 500 or fewer.
        if (readPaused_ && queuedBytes_ > impl_.options.maxQueuedReplyBytes / 2) return;
        readPaused_ = false;
        read();
    }

    void handle(HttpRequest request) {
        if (request.method == "GET") {
            HttpReply reply;
            reply.headers = {{"Connection", "Keep-Alive"}};
            if (auto page = impl_.web.answer(parseWebTarget(request.path))) {
                reply.status = page->status;
                reply.headers.emplace_back("Content-Type", page->contentType);
                reply.body = std::move(page->body);
            } else {
                // Reachability probe: a body of exactly two bytes means "direct".
                reply.body = {'O', 'K'};
            }
            Envelope none;
            impl_.log.record(id_, "GET", none, {});
            // Counted before after(), which runs its function at once when the delay is zero; the
            // two steps then cancel out.
            ++heldReplies_;
            after(replyDelay(), [this, bytes = formatReply(reply)]() mutable {
                --heldReplies_;
                send(std::move(bytes), Fault{});
            });
            return;
        }
        KeyResolver keys;
        // Gives the decoder three sources for the key: the one sent with the request, the one
        // stored for its session token, and the one remembered on this connection.
        keys.fromUserKey = [this](const std::string& hex) { return impl_.key->openUserKey(hex); };
        keys.fromSession = [this](const std::string& token) { return impl_.owner.sessionKeyFor(token); };
        keys.connectionKey = key_;
        EnvelopeResult decoded = decodeEnvelope(request.body, keys);
        Envelope& env = decoded.envelope;
        // Remembers a key that arrived under the private key, so later requests on this connection
        // can do without it. A userKey that did not open leaves the earlier key in place.
        if (findPair(env.clear, "userKey") && !env.sessionKey.empty()) key_ = env.sessionKey;
        impl_.log.record(id_, "POST", env, decoded.error);

        // A silent connection meets no further fault: each use of a silent
        // entry quiets one connection.
        Fault fault = silent_ ? Fault{} : impl_.faults.take(env.mfunc, env.sfunc, id_).value_or(Fault{});
        if (fault.mode == FaultMode::Silent) silent_ = true;
        Reply reply;
        // A request with a userKey is let through even with a dead token: it brings its own key,
        // and renewal needs a way in.
        const bool staleSession = impl_.checkSessions && !env.session.empty() &&
                                  !findPair(env.clear, "userKey") && !impl_.owner.sessionKeyFor(env.session);
        // The tests run from the most basic failure to the ordinary case. A handler is looked up
        // only for a request that decoded and that no fault has answered already.
        if (staleSession || fault.mode == FaultMode::SessionExpired) {
            // An expired session: nothing of the request is handled.
            reply = Reply::failure(100, {});
        } else if (!decoded.ok()) {
            // An encrypted request whose key we do not know belongs to a
            // session we do not hold: tell the client to renew it.
            if (env.encrypted && env.sessionKey.empty())
                reply = Reply::failure(100, {});
            else
                reply = Reply::failure(120, "请求无法解析：" + decoded.error);
        } else if (fault.mode == FaultMode::Refused) {
            reply = Reply::ok({RecordSet::error(fault.message.empty() ? "委托失败" : fault.message)});
        } else if (auto handler = impl_.handlers.find(env.mfunc, env.sfunc)) {
            try {
                // The handler runs on the I/O thread, so a slow one holds up every connection. An
                // exception becomes a failure reply instead of ending the thread.
                reply = (*handler)(Call{env, id_, impl_.owner});
            } catch (const std::exception& e) {
                reply = Reply::failure(120, std::string("服务器内部错误：") + e.what());
            }
        } else {
            reply = Reply::failure(120, "不支持的功能号 " + env.mfunc + "/" + env.sfunc);
        }
        // A fault from the plan wins over one the handler put into its reply. It is copied out
        // before the reply is moved away.
        if (fault.mode == FaultMode::None) fault = reply.fault;
        dispatch(env, std::move(reply), fault);
    }

    std::chrono::milliseconds replyDelay() const { return std::chrono::milliseconds(impl_.options.replyDelayMs); }

    // Decides when a reply goes out, and whether it goes at all; what it contains is settled in
    // sendReply(). May run twice for one reply, the second time after its gate has opened.
    void dispatch(const Envelope& env, Reply reply, Fault fault) {
        // Any other fault that names a gate acts once the gate opens.
        if (fault.gate && fault.mode != FaultMode::Delay && fault.mode != FaultMode::NoReply) {
            // Takes the gate out of the fault, so the second pass goes on to the delays below
            // instead of waiting again.
            const auto gate = std::exchange(fault.gate, nullptr);
            std::weak_ptr<Connection> weak = shared_from_this();
            asio::io_context* io = &impl_.io;
            ++heldReplies_;
            // The callback owns copies of the envelope, reply and fault, as the originals are gone
            // by then. It holds the connection weakly, so a gate that never opens keeps none
            // alive. The post brings the work back to the I/O thread, whichever thread opens the
            // gate.
            gate->whenOpen([weak, io, env, reply, fault]() {
                if (!weak.lock()) return;
                asio::post(*io, [weak, env, reply, fault]() {
                    if (auto self = weak.lock()) {
                        --self->heldReplies_;
                        self->dispatch(env, reply, fault);
                    }
                });
            });
            return;
        }
        // A slow server holds every reply it writes; a fault's own delay
        // comes on top.
        if (replyDelay().count() > 0) {
            if (fault.mode == FaultMode::Delay) {
                // A server delay of 200 ms and a fault delay of 500 ms hold the reply for 700 ms.
                fault.delay += replyDelay();
            } else if (fault.mode != FaultMode::NoReply && fault.mode != FaultMode::Close) {
                std::weak_ptr<Connection> weak = shared_from_this();
                ++heldReplies_;
                after(replyDelay(), [weak, env, reply, fault]() {
                    if (auto self = weak.lock()) {
                        --self->heldReplies_;
                        // Goes straight to sendReply(): another dispatch() would add the server
                        // delay again.
                        self->sendReply(env, reply, fault);
                    }
                });
                return;
            }
        }
        switch (fault.mode) {
        case FaultMode::NoReply:
            // The request stays unanswered, but the connection lives on and can still time out as
            // idle.
            return;
        case FaultMode::Close:
            close();
            return;
        case FaultMode::Delay: {
            std::weak_ptr<Connection> weak = shared_from_this();
            ++heldReplies_;
            auto fire = [weak, env, reply, fault]() {
                if (auto self = weak.lock()) {
                    --self->heldReplies_;
                    self->sendReply(env, reply, fault);
                }
            };
            if (fault.gate) {
                asio::io_context* io = &impl_.io;
                auto delay = fault.delay;
                // With a gate the delay starts to count when the gate opens, not when the request
                // came.
                fault.gate->whenOpen([weak, io, fire, delay]() {
                    // A live connection means a live server and context.
                    auto self = weak.lock();
                    if (!self) return;
                    asio::post(*io, [weak, fire, delay]() {
                        if (auto self = weak.lock()) self->after(delay, fire);
                    });
                });
            } else {
                after(fault.delay, fire);
            }
            return;
        }
        default:
            sendReply(env, reply, fault);
        }
    }

    // Runs fn at once for a delay of zero, else on a timer listed in timers_ so that close() can
    // cancel it. The timer handler owns the connection until it has run, so fn may use this. Once
    // the connection is closed, fn is dropped.
    void after(std::chrono::milliseconds delay, std::function<void()> fn) {
        if (closed_) return;
        if (delay.count() <= 0) {
            fn();
            return;
        }
        auto timer = std::make_shared<asio::steady_timer>(impl_.io, delay);
        timers_.push_back(timer);
        timer->async_wait([this, self = shared_from_this(), timer, fn](asio::error_code ec) {
            // Taken off the list first, whether the timer ran out or was cancelled, so finished
            // timers do not pile up.
            std::erase(timers_, timer);
            // A timer that ran out just before close() arrives without an error, hence the test of
            // the flag as well.
            if (!ec && !closed_) fn();
        });
    }

    // Builds the body in a fixed order: join the sets, reshape, compress, seal, then damage it if
    // the fault says so. The header fields report what was really done to the body. Status 0
    // carries data, 100 an empty body, and higher ones a message in UTF-16LE.
    void sendReply(const Envelope& env, const Reply& reply, const Fault& fault) {
        if (closed_ || closeAfterWriting_) return;
        int status = reply.status;
        std::string message = reply.message;
        if (fault.mode == FaultMode::SessionExpired) status = 100;
        if (fault.mode == FaultMode::Failure) {
            status = fault.status;
            message = fault.message;
        }
        Bytes body;
        std::string compressed = "0", encrypted = "0";
        if (status == 0) {
            if (reply.body)
                body = *reply.body;
            else
                body = joinSets(fault.mode == FaultMode::NoRows ? withoutRows(reply.sets) : reply.sets);
            if (fault.reshape) fault.reshape(body);
            if (env.compressAllowed && body.size() >= impl_.options.compressThreshold) {
                Bytes packed = codec::compress(body);
                // The packed form is used only when it is really smaller; otherwise the body and
                // its "0" flag stay as they were.
                if (!packed.empty() && packed.size() < body.size()) {
                    body = std::move(packed);
                    compressed = "18";
                }
            }
            // Sealed after compression, so the client opens the body first and unpacks it second.
            // The key is the one the request came with.
            if (env.encrypted && !env.sessionKey.empty()) {
                body = codec::seal(body, env.sessionKey);
                encrypted = "36";
            }
        } else if (status > 100) {
            body = utf16le(message.empty() ? "后台异常" : message);
        }
        if (fault.mode == FaultMode::Garbled) {
            // Gives an empty body some bytes, so there is something to garble. A body of 12 bytes
            // has bytes 0, 5 and 10 changed.
            if (body.empty()) body = {0xFF, 0x00, 0x13, 0x37};
            for (std::size_t i = 0; i < body.size(); i += 5)
                body[i] ^= 0xA5;
        }
        // Shortens the body before the reply is formatted around it. PartialClose below cuts the
        // finished bytes instead, headers included.
        if (fault.mode == FaultMode::Truncated) body.resize(body.size() / 2);

        HttpReply http;
        if (fault.mode != FaultMode::NoETag)
            http.headers.emplace_back("ETag", std::to_string(status) + "," + std::to_string(env.packageId) +
                                                  "," + compressed + "," + encrypted);
        http.headers.emplace_back("Connection", "Keep-Alive");
        http.body = std::move(body);
        if (fault.mode == FaultMode::HugeLength) http.declaredLength = 2'000'000'000;
        // Counts replies built here, also one that a silent connection then drops. Answers to GET
        // go directly to send() and are not counted.
        ++impl_.replies;
        Bytes bytes = formatReply(http);
        if (fault.mode == FaultMode::PartialClose) {
            bytes.resize(bytes.size() / 2);
            // No further reply is built from here on, and writeNext() closes once the outbox is
            // empty.
            closeAfterWriting_ = true;
        }
        send(std::move(bytes), fault);
    }

    void send(Bytes bytes, const Fault& fault) {
        if (closed_) return;
        // A second reply with the same fault finds bytes already held and joins them, so two such
        // replies leave together.
        if (fault.mode == FaultMode::TwoInOneWrite && !held_) {
            // Held until the next reply, which carries it in the same write;
            // a short timer sends it alone when no other reply comes.
            held_ = std::move(bytes);
            after(std::chrono::milliseconds(300), [this]() {
                if (held_) {
                    enqueue(std::move(*held_));
                    held_.reset();
                }
            });
            return;
        }
        if (held_) {
            // The held reply goes in front, which keeps the two in the order they became ready.
            held_->insert(held_->end(), bytes.begin(), bytes.end());
            bytes = std::move(*held_);
            held_.reset();
        }
        if (fault.mode == FaultMode::SplitWrites) {
            // At least one byte, as a chunk of zero would never advance the loop. Ten bytes in
            // chunks of 4 leave as 4, 4 and 2.
            const std::size_t chunk = std::max<std::size_t>(1, fault.chunk);
            for (std::size_t i = 0; i < bytes.size(); i += chunk)
                enqueue(
                    Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                          bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), i + chunk))));
            return;
        }
        const auto stall = std::chrono::milliseconds(impl_.options.readStallMs);
        // Two bytes is the least that gives both halves something: 1001 bytes split into 500 and
        // 501.
        if (stall.count() > 0 && bytes.size() >= 2) {
            // The client reads the first half, then waits for the rest.
            const auto half = static_cast<std::ptrdiff_t>(bytes.size() / 2);
            enqueue(Bytes(bytes.begin(), bytes.begin() + half));
            enqueue(Bytes(bytes.begin() + half, bytes.end()), stall);
            return;
        }
        enqueue(std::move(bytes));
    }

    // Queues bytes to write, after a pause once the bytes before them are
    // written.
    void enqueue(Bytes bytes, std::chrono::milliseconds pauseBefore = {}) {
        // Gone quiet: requests are still read, logged and handled, but
        // nothing more reaches the client.
        if (silent_) return;
        queuedBytes_ += bytes.size();
        outbox_.push_back({std::move(bytes), pauseBefore});
        // One write at a time: two on the same socket could mix their bytes. While one is under
        // way, its completion handler picks up what is queued here.
        if (!writing_) writeNext();
    }

    void writeNext() {
        if (closed_) return;
        if (outbox_.empty()) {
            writing_ = false;
            if (closeAfterWriting_) close();
            return;
        }
        writing_ = true;
        writeSince_ = Clock::now();
        if (outbox_.front().pauseBefore.count() > 0) {
            const auto pause = outbox_.front().pauseBefore;
            // Cleared before the wait, so the next visit writes the block instead of pausing
            // again. writing_ stays true meanwhile, which stops enqueue() from starting a write of
            // its own.
            outbox_.front().pauseBefore = {};
            after(pause, [this]() { writeNext(); });
            return;
        }
        // The buffer only points at the front block, so the block stays in the outbox until the
        // write has finished. Adding to the end of a deque does not move it.
        asio::async_write(socket_, asio::buffer(outbox_.front().bytes),
                          [this, self = shared_from_this()](asio::error_code ec, std::size_t) {
                              if (ec) {
                                  close();
                                  return;
                              }
                              lastActivity_ = Clock::now();
                              queuedBytes_ -= outbox_.front().bytes.size();
                              outbox_.pop_front();
                              writeNext();
                              // The write may have brought the queue below the resume limit. Only
                              // a paused connection needs this, as otherwise a read is already
                              // pending.
                              if (readPaused_) resumeReading();
                          });
    }

    Server::Impl& impl_;
    tcp::socket socket_;
    std::uint64_t id_;
    RequestCutter cutter_;
    std::array<std::uint8_t, 8192> buffer_{};
    // The session key last received in a userKey on this connection.
    std::optional<std::string> key_;
    struct Outgoing {
        Bytes bytes;
        std::chrono::milliseconds pauseBefore; // after the bytes before are written
    };
    std::deque<Outgoing> outbox_;
    std::size_t queuedBytes_ = 0; // bytes in the outbox
    bool writing_ = false;
    bool reading_ = false;
    bool readPaused_ = false;
    bool closeAfterWriting_ = false;
    bool closed_ = false;
    bool silent_ = false; // met a Silent fault: writes nothing from then on
    int heldReplies_ = 0; // delayed replies not yet sent
    // Time of the last read or finished write; the idle limit counts from it.
    Clock::time_point lastActivity_;
    Clock::time_point writeSince_;
    // Start of the unfinished request in the cutter; empty while nothing is buffered.
    std::optional<Clock::time_point> partialSince_;
    // A finished reply waiting to share its write with the next one.
    std::optional<Bytes> held_;
    std::vector<std::shared_ptr<asio::steady_timer>> timers_;
};

void Server::Impl::accept() {
    acceptor.async_accept([this](asio::error_code ec, tcp::socket socket) {
        if (ec) {
            // A passing error, such as running out of file descriptors, must not end the chain of
            // accepts. An aborted accept or a closed acceptor does end it.
            if (acceptor.is_open() && ec != asio::error::operation_aborted) accept();
            return;
        }
        // A connection accepted just before stop() closed the acceptor would
        // keep the context running, and stop() waiting, for ever.
        if (!acceptor.is_open()) {
            asio::error_code ignored;
            socket.close(ignored);
            return;
        }
        if (liveConnections >= options.maxConnections) {
            refuse(std::move(socket));
        } else {
            const std::uint64_t id = nextConnection++;
            ++liveConnections;
            // start() is a separate call because shared_from_this() works only once a shared
            // pointer owns the object, which is not yet so in the constructor.
            auto connection = std::make_shared<Connection>(*this, std::move(socket), id);
            connections[id] = connection;
            connection->start();
        }
        accept();
    });
}

// Refused sockets never become connections, so they are in neither the map nor the live count. The
// shared pointer keeps the socket open until the write is done, and the text is static because the
// buffer does not copy it.
void Server::Impl::refuse(tcp::socket socket) {
    // A clear answer instead of a silent close: the client sees a reply
    // without status, then the end of the stream.
    static const std::string kBusy =
        "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    ++refused;
    auto held = std::make_shared<tcp::socket>(std::move(socket));
    asio::async_write(*held, asio::buffer(kBusy), [held](asio::error_code, std::size_t) {
        asio::error_code ignored;
        held->shutdown(tcp::socket::shutdown_both, ignored);
        held->close(ignored);
    });
}

Clock::duration Server::Impl::sweepInterval() const {
    const double shortest = std::min(options.idleTimeoutSeconds, options.requestTimeoutSeconds);
    // A quarter of the shorter limit, held between 10 ms and 1 s: a limit of 0.2 s is checked
    // every 50 ms, one of 30 s every second. A connection can thus outlive its limit by about one
    // interval.
    return seconds(std::clamp(shortest / 4, 0.01, 1.0));
}

void Server::Impl::sweep() {
    sweepTimer.expires_after(sweepInterval());
    sweepTimer.async_wait([this](asio::error_code ec) {
        // The acceptor is tested too, because a timer that ran out just before stop() cancelled it
        // arrives without an error and would start the next round.
        if (ec || !acceptor.is_open()) return;
        const auto now = Clock::now();
        auto current = connections; // closing one erases it from the map
        for (auto& [id, weak] : current)
            if (auto c = weak.lock()) c->closeIfOverdue(now);
        sweep();
    });
}

Server::Server(Options options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {
    auto& o = impl_->options;
    // The environment fills in only what the options leave at zero or below.
    if (o.replyDelayMs <= 0) o.replyDelayMs = millisecondsFromEnvironment("QV_FIRMSIM_REPLY_DELAY_MS");
    if (o.readStallMs <= 0) o.readStallMs = millisecondsFromEnvironment("QV_FIRMSIM_READ_STALL_MS");
    // Loaded before any request can come in, since opening a userKey needs it.
    impl_->key = serverKey(impl_->options.keyPemFile);
    installProtocolHandlers(*this);
    if (impl_->options.demo) {
        installDemoHandlers(*this);
        installQuoteServiceHandlers(*this);
        installStockPageHandlers(*this);
        installLocatorHandlers(*this);
        installTradeCounter(*this);
        installWebDocuments(*this);
    }
}

Server::~Server() {
    // The thread uses this object, so it must have ended before the members are destroyed.
    stop();
}

// Does nothing on a running server and returns true. The steps that can fail come before the
// thread starts, so a failure leaves no thread behind and puts its reason in error when that is
// not null.
bool Server::start(std::string* error) {
    if (impl_->running) return true;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!impl_->options.clock.empty()) {
        const auto moment = demo::todayAtGmt8(impl_->options.clock, std::time(nullptr));
        if (!moment) return fail("the clock wants HH:MM or HH:MM:SS, not " + impl_->options.clock);
        demo::runClockFrom(moment);
    }
    if (!impl_->options.scriptFile.empty()) {
        auto loaded = loadScriptFile(impl_->options.scriptFile, impl_->handlers, impl_->faults);
        if (!loaded.ok) return fail(loaded.error);
    }
    if (!impl_->options.logFile.empty() && !impl_->log.openFile(impl_->options.logFile))
        return fail("cannot open the log file " + impl_->options.logFile);
    asio::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), impl_->options.port);
    impl_->acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl_->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl_->acceptor.bind(endpoint, ec);
    if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        asio::error_code ignored;
        // Leaves the acceptor closed, so a later start() can open it again.
        impl_->acceptor.close(ignored);
        return fail("cannot listen on 127.0.0.1:" + std::to_string(impl_->options.port) + ": " +
                    ec.message());
    }
    // Port 0 in the options lets the system choose, so the real number is read back from the
    // socket.
    impl_->port = impl_->acceptor.local_endpoint().port();
    // After an earlier stop() the context counts as finished, and run() would return at once
    // without this.
    impl_->io.restart();
    impl_->work.emplace(asio::make_work_guard(impl_->io));
    // The first accept and the first sweep are set up before the thread runs, so nothing touches
    // their state from two threads.
    impl_->accept();
    impl_->sweep();
    impl_->running = true;
    impl_->thread = std::thread([this] { impl_->io.run(); });
    return true;
}

// Blocks until the I/O thread has ended, so call it from another thread: a handler calling it
// would wait for itself.
void Server::stop() {
    if (!impl_->running) return;
    // Posted because the acceptor, the timer and the connections belong to the I/O thread.
    asio::post(impl_->io, [this] {
        asio::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->sweepTimer.cancel();
        // A copy, as each close() erases its own entry from the map.
        auto connections = impl_->connections;
        for (auto& [id, weak] : connections)
            if (auto c = weak.lock()) c->close();
    });
    impl_->work.reset();
    // Closing the sockets ends every read; the context then runs dry.
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->running = false;
}

bool Server::running() const {
    return impl_->running;
}
std::uint16_t Server::port() const {
    return impl_->port;
}
WebRoutes& Server::web() {
    return impl_->web;
}

HandlerTable& Server::handlers() {
    return impl_->handlers;
}
FaultPlan& Server::faults() {
    return impl_->faults;
}
RequestLog& Server::log() {
    return impl_->log;
}
const KeyPair& Server::key() const {
    return *impl_->key;
}
const Options& Server::options() const {
    return impl_->options;
}
std::size_t Server::connectionCount() const {
    return impl_->liveConnections;
}
std::size_t Server::replyCount() const {
    return impl_->replies;
}
std::size_t Server::refusedCount() const {
    return impl_->refused;
}
std::size_t Server::timedOutCount() const {
    return impl_->timedOut;
}

// Makes a token of 16 hexadecimal digits, padded with zeros, which fills the 17-byte buffer with
// its terminator. Earlier tokens for the same key stay valid.
std::string Server::issueSession(const std::string& sessionKey) {
    static std::atomic<std::uint64_t> counter{0};
    std::random_device rd;
    std::uint64_t r = (std::uint64_t(rd()) << 32) ^ rd() ^ (++counter << 48);
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(r));
    std::lock_guard lock(impl_->sessionMutex);
    impl_->sessions[text] = sessionKey;
    return text;
}

// Returns a copy made under the lock, so the caller's key stays good even if the sessions are
// cleared right after.
std::optional<std::string> Server::sessionKeyFor(const std::string& token) const {
    std::lock_guard lock(impl_->sessionMutex);
    if (auto it = impl_->sessions.find(token); it != impl_->sessions.end()) return it->second;
    return std::nullopt;
}

// Forgets every token and turns the check on, so a request naming an old one gets status 100 until
// the client renews. Tokens issued afterwards work as usual.
void Server::expireSessions() {
    std::lock_guard lock(impl_->sessionMutex);
    impl_->sessions.clear();
    impl_->checkSessions = true;
}

std::string Server::serverListText() const {
    // Shows the port actually bound, so it is meaningful only once the server has started.
    return "模拟服务器:127.0.0.1:" + std::to_string(port());
}

} // namespace firmsim
