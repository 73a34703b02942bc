// firmsim's envelope reader: the clear pairs, the sealed TC_REQDATA with its
// length, the RSA-delivered userKey and the sealed DIRECTENC device text,
// over arbitrary request bodies. The session token "FUZZ" and the
// connection's key (when the first byte is odd) resolve to a fixed session
// key, so sealed parts made under it (see the seed corpus) open.
#include "firmsim/Envelope.h"
#include "firmsim/ServerSetup.h"

#include <cstdint>
#include <cstdlib>

namespace {

const std::string kKey = "FuzzSessionKey16";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const auto pair = firmsim::serverKey("");
    firmsim::KeyResolver keys;
    keys.fromUserKey = [](const std::string& hex) { return pair->openUserKey(hex); };
    keys.fromSession = [](const std::string& token) -> std::optional<std::string> {
        if (token == "FUZZ") return kKey;
        return std::nullopt;
    };
    if (data[0] & 1) keys.connectionKey = kKey;
    const firmsim::Bytes body(data + 1, data + size);
    const firmsim::EnvelopeResult result = firmsim::decodeEnvelope(body, keys);
    const firmsim::Envelope& env = result.envelope;
    // Every part respects the pair limit, and a name looked up anywhere is
    // found the same way.
    for (const auto* part : {&env.clear, &env.opened, &env.direct})
        if (part->size() > firmsim::kMaxPairs) std::abort();
    if (env.value("tc_mfuncno").value_or("") != env.mfunc && !env.mfunc.empty()) std::abort();
    (void)firmsim::findPair(env.opened, "supportCompress");
    return 0;
}
