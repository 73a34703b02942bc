// Pipelined round trips of a small sealed, compressed quote request through
// the whole kit (observer, envelope, framing, socket, reply reading, record
// sets) to the test server on loopback. The client runs on this thread; the
// server on its own. "client_us_per_req" is this thread's CPU time per
// request (user and system), so it leaves the server's work out;
// "client_user_us_per_req" is the kit's own user-space part.
#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "firmsim/RecordSet.h"
#include "firmsim/Server.h"
#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kit/ZELSessionKey.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// This thread's CPU time, user and system (the system part holds the
// kernel's loopback TCP work done on the sender's behalf).
struct CpuTimes {
    double user = 0, system = 0;
};

CpuTimes threadCpu() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) * 1e-6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

class QuoteObserver : public ZELRequestObserver {
public:
    explicit QuoteObserver(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> requestStringForIndentifier(const std::string&) override { return text_; }
    std::optional<bool> requestEcryptForIndentifier(const std::string&) override { return true; }
    bool respondWithRecordSet(const RecordSets& sets, const std::string&) override {
        if (sets && !sets->empty()) ++replies;
        return true;
    }
    void respondWithError(const ZELError&, const std::string&) override { ++errors; }
    std::size_t replies = 0;
    std::size_t errors = 0;

private:
    std::string text_;
};

struct Setup {
    Setup() {
        foundation::AppHome::setRoot((std::filesystem::temp_directory_path() / "quorvel-kit-bench").string());
        if (!foundation::AppHome::resourcePath("pubkey", "bin")) {
            std::fprintf(stderr, "kit_bench: %s\n", foundation::AppHome::missingResourcesMessage().c_str());
            std::exit(72);
        }
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        firmsim::Options options;
        options.compressThreshold = 0; // every reply body compressed
        server = std::make_unique<firmsim::Server>(options);
        server->start();
        server->handlers().set("31000", "40", [](const firmsim::Call& call) {
            firmsim::RecordSet set;
            set.column("code", firmsim::FieldType::Text).column("zjcj", firmsim::FieldType::Packed);
            set.row({call.envelope.value("code").value_or(""), firmsim::packDecimal(10.05, 2)});
            return firmsim::Reply::ok({set});
        });
        int connected = 0;
        auto& center = foundation::NotificationCenter::defaultCenter();
        center.addObserver(this, ZELNetworkDidConnectedNotification, nullptr,
                           [&](const foundation::Notification&) { ++connected; });
        network = ZELNetwork::initWithAddress("127.0.0.1:" + std::to_string(server->port()));
        auto& loop = foundation::RunLoop::main();
        loop.runUntil([&] { return connected > 0; }, 10);
        center.removeObserver(this);
        network->sendRequestWithObserver(network.get(), ZELNetworkRefreshSession, 0);
        loop.runUntil([] { return ZELCurrentSessionToken().has_value(); }, 10);
    }
    std::unique_ptr<firmsim::Server> server;
    std::unique_ptr<ZELNetwork> network;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_PipelinedQuoteRoundTrips(benchmark::State& state) {
    auto& s = setup();
    const auto inFlight = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<QuoteObserver>> observers;
    for (std::size_t i = 0; i < inFlight; ++i)
        observers.push_back(std::make_unique<QuoteObserver>("tc_mfuncno=31000&tc_sfuncno=40&code=60000" +
                                                            std::to_string(i) + ".1&count=15&sort=0"));
    auto& loop = foundation::RunLoop::main();
    std::size_t total = 0, errors = 0;
    const CpuTimes start = threadCpu();
    for (auto _ : state) {
        for (auto& o : observers) {
            o->replies = 0;
            o->errors = 0;
            s.network->sendRequestWithObserver(o.get(), "q", 0);
        }
        const bool done = loop.runUntil(
            [&] {
                for (auto& o : observers)
                    if (o->replies + o->errors == 0) return false;
                return true;
            },
            10);
        for (auto& o : observers) {
            total += o->replies;
            errors += o->errors;
        }
        if (!done) {
            state.SkipWithError("replies missing");
            break;
        }
        if (errors > 0) {
            // An error reply is not a round trip: the figures would be wrong.
            state.SkipWithError((std::to_string(errors) + " error replies").c_str());
            break;
        }
    }
    const CpuTimes end = threadCpu();
    state.counters["error_replies"] = double(errors);
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
    const double perRequest = total ? 1e6 / double(total) : 0;
    state.counters["client_us_per_req"] = (end.user - start.user + end.system - start.system) * perRequest;
    state.counters["client_user_us_per_req"] = (end.user - start.user) * perRequest;
}

} // namespace

BENCHMARK(BM_PipelinedQuoteRoundTrips)->Arg(1)->Arg(8)->Arg(32)->UseRealTime();
