// The demo trade counter's reading of request values: any pairs a client may
// send ("tc_mfuncno=500&tc_sfuncno=500&khh=...") handed to the function they
// name, on the demo books. Every handler must answer without crashing or
// running away on values that are missing, empty, too long, negative, huge or
// not numbers at all. The books are made afresh now and then, so that what
// earlier inputs ordered does not pile up.
#include "firmsim/Envelope.h"
#include "firmsim/Handlers.h"
#include "firmsim/Server.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<firmsim::Server> makeServer() {
    firmsim::Options options;
    options.demo = true;
    return std::make_unique<firmsim::Server>(options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<firmsim::Server> server = makeServer();
    static int runs = 0;
    if (++runs % 2000 == 0) server = makeServer();
    if (size > 4096) return 0; // real requests are far shorter
    firmsim::Envelope envelope;
    envelope.clear = firmsim::parsePairs(std::string(reinterpret_cast<const char*>(data), size));
    if (envelope.clear.size() > firmsim::kMaxPairs) return 0;
    envelope.mfunc = firmsim::findPair(envelope.clear, "tc_mfuncno").value_or("");
    envelope.sfunc = firmsim::findPair(envelope.clear, "tc_sfuncno").value_or("");
    const auto handler = server->handlers().find(envelope.mfunc, envelope.sfunc);
    if (!handler) return 0;
    const firmsim::Call call{envelope, 1, *server};
    const firmsim::Reply reply = (*handler)(call);
    (void)reply;
    return 0;
}
