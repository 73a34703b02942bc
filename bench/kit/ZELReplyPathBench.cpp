// The client's own cost per small request, without the network: building a
// sealed envelope and its HTTP frame, and reading a sealed, compressed reply
// back out of the received bytes (cutting, status, opening, inflating).
#include "kit/ZELCoder.h"
#include "kit/ZELEnvelope.h"
#include "kit/ZELHttpConnectionContext.h"
#include "kit/ZELReplyReader.h"
#include "kit/ZELSessionKey.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

void fixedKey() {
    _zel_key_ key;
    key.length = 16;
    std::memcpy(key.bytes, "Qw3rTy/+AbCdEf12", 16);
    ZELSetSessionKeyForTesting(key);
}

class Reader : public ZELConnectionContextDelegate {
public:
    std::shared_ptr<ZELNetMessage> context(ZELConnectionContext&, ZELRequestObserver*,
                                           const std::string&) override {
        return nullptr;
    }
    void contextResponseDataToParserForIdentifier(ZELConnectionContext&, const std::vector<std::uint8_t>&,
                                                  ZELRequestObserver*,
                                                  const std::optional<std::string>&) override {}
    void contextResponseErrorWithPackages(ZELConnectionContext&, const ZELError&,
                                          const std::vector<std::shared_ptr<ZELWritePackage>>*) override {}
    std::shared_ptr<ZELNetMessage> httpContext(ZELConnectionContext&,
                                               const ZELHTTPResponse& response) override {
        return ZELMessageWithResponse(response);
    }
};

void BM_RequestEnvelopeAndFrame(benchmark::State& state) {
    fixedKey();
    ZELHttpConnectionContext context;
    std::uint32_t id = 0;
    for (auto _ : state) {
        ZELEnvelopeInput input;
        input.requestText = "tc_mfuncno=31000&tc_sfuncno=40&code=600000.1&date=0&count=15&offset=0";
        input.encrypt = true;
        input.packageId = ++id;
        input.sessionToken = "0123456789abcdef0123456789abcdef";
        auto envelope = ZELBuildEnvelope(input);
        auto framed = context.dataAccessFromData(envelope->data);
        benchmark::DoNotOptimize(framed.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestEnvelopeAndFrame);

void BM_ReplyCutOpenInflate(benchmark::State& state) {
    fixedKey();
    _zel_key_ key;
    ZELSessionKey(key);
    // A small quote reply: about 600 bytes of record-set text.
    Bytes plain(600);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>("0123456789.zjcj"[i % 15]);
    const Bytes body = ZELCoder::dataByEncryptData(ZELCoder::dataByCompressData(plain).value(), key).value();
    const std::size_t batch = static_cast<std::size_t>(state.range(0));
    Bytes stream;
    for (std::size_t i = 0; i < batch; ++i) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nETag: 0," + std::to_string(i + 1) +
            ",18,36\r\nConnection: Keep-Alive\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        stream.insert(stream.end(), head.begin(), head.end());
        stream.insert(stream.end(), body.begin(), body.end());
    }
    Reader reader;
    ZELHttpConnectionContext context;
    context.setDelegate(&reader);
    for (auto _ : state) {
        context.appendData(stream);
        std::size_t n = 0;
        while (auto message = context.getMessageFromCurrentContext()) {
            if (message->isError || message->data.size() != plain.size()) state.SkipWithError("bad reply");
            ++n;
        }
        if (n != batch) state.SkipWithError("missing replies");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
}
BENCHMARK(BM_ReplyCutOpenInflate)->Arg(1)->Arg(64);

// Cutting one plain reply of 1 KB to 8 MB that arrives in 1 KB reads, asking
// for a reply after each read as the connection does. The bytes per second
// stay flat across sizes when the cutting is linear in the reply's size (a
// rescan from the start on every read would fall with the size).
void BM_ReplyCutInKilobyteReads(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const std::string head = "HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\nConnection: Keep-Alive\r\nContent-Length: " +
                             std::to_string(size) + "\r\n\r\n";
    Bytes stream(head.begin(), head.end());
    stream.resize(stream.size() + size, 'x');
    constexpr std::size_t kRead = 1024;
    ZELHttpConnectionContext context;
    for (auto _ : state) {
        std::size_t replies = 0;
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            context.appendData(stream.data() + at, std::min(kRead, stream.size() - at));
            while (auto reply = context.getResonse()) {
                if (reply->data().size() != size) state.SkipWithError("wrong body size");
                ++replies;
            }
        }
        if (replies != 1) state.SkipWithError("the reply was not cut");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReplyCutInKilobyteReads)->RangeMultiplier(8)->Range(1 << 10, 8 << 20);

} // namespace
