#pragma once

#include "firmsim/Faults.h"
#include "firmsim/Handlers.h"
#include "firmsim/Keys.h"
#include "firmsim/RequestLog.h"
#include "firmsim/WebRoutes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace firmsim {

struct Options {
    std::uint16_t port = 0;              // 0 picks a free port
    bool demo = false;                   // install the demo market's handlers
    std::string scriptFile;              // JSON script of handlers and faults
    std::string logFile;                 // request log as JSON lines
    std::string keyPemFile;              // private key; empty or unreadable: a fresh pair
    std::size_t compressThreshold = 256; // bodies at least this long are compressed when allowed
    // The trade login's captcha: empty issues a random four-digit code each
    // time; set, every captcha is this code (scripted logins and tests).
    std::string captcha;
    // The demo clock's time of day when the server starts, "HH:MM" or
    // "HH:MM:SS" in GMT+8 (today there); it runs on from there. Empty: the
    // wall clock. The clock is the process's (demo::now).
    std::string clock;

    // Limits that keep one client from starving the others.
    // Connections beyond this many are answered 503 and closed at once.
    std::size_t maxConnections = 64;
    // A connection with nothing going on (no request begun, no reply owed or
    // being written) is closed after this long; a client's 15 s heartbeat
    // keeps a live one open. A reply the client does not read within this
    // long closes the connection too.
    double idleTimeoutSeconds = 60;
    // A request begun must arrive whole within this long.
    double requestTimeoutSeconds = 15;
    // While this many reply bytes wait to be written, the connection reads no
    // further requests (until half of them have gone).
    std::size_t maxQueuedReplyBytes = 4u << 20;

    // Latency for tests against a slow server. Every reply is held this many
    // milliseconds before it is written (on top of any delay a fault asks).
    int replyDelayMs = 0;
    // Every reply reaches the client in two parts, the second this many
    // milliseconds after the first: the client's read stalls halfway.
    int readStallMs = 0;
    // Both take QV_FIRMSIM_REPLY_DELAY_MS and QV_FIRMSIM_READ_STALL_MS from
    // the environment where they are left at 0.
};

// The test and demo server. It listens on 127.0.0.1 and runs its own I/O
// context on its own thread, so a client can run on the main run loop (with a
// virtual clock) while the server answers in real time.
class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds, loads the script and starts the thread. False (with a reason)
    // when it cannot.
    bool start(std::string* error = nullptr);
    void stop();
    bool running() const;
    std::uint16_t port() const;

    HandlerTable& handlers();
    // Plain HTTP GET routes (documents, web services); see WebRoutes.h.
    WebRoutes& web();
    FaultPlan& faults();
    RequestLog& log();
    const KeyPair& key() const;
    const Options& options() const;

    // Sessions: a token handed out at log-on and the session key it belongs to.
    std::string issueSession(const std::string& sessionKey);
    std::optional<std::string> sessionKeyFor(const std::string& token) const;
    // Forgets every token handed out; from then on a request that carries a
    // token the server does not hold (and no userKey) is answered "100",
    // session expired, until the client renews its session.
    void expireSessions();

    // "name:host:port" of this server, as the log-on reply's server list.
    std::string serverListText() const;

    std::size_t connectionCount() const;
    std::size_t replyCount() const;
    // Connections refused at the limit, and closed for idling or stalling.
    std::size_t refusedCount() const;
    std::size_t timedOutCount() const;

    struct Impl; // the server's state, private to its source

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace firmsim
