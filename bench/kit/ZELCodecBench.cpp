// Codec speed against the bare library calls the codec wraps.
#include "kit/ZELCoder.h"
#include "kit/ZELTCRS.h"

#include <benchmark/benchmark.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <zlib.h>

#include <cstring>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kBody = 64 * 1024;

// The key has 16 bytes with no terminating zero: length, not a terminator, marks its end, so it
// must be set along with the bytes.
_zel_key_ sessionKey() {
    _zel_key_ key;
    key.length = 16;
    std::memcpy(key.bytes, "Qw3rTy/+AbCdEf12", 16);
    return key;
}

Bytes replyText(std::size_t n) {
    // The seed is fixed, so each call with the same n gives the same bytes, and the wrapped and
    // bare benchmarks work on identical text.
    std::mt19937 rng(7);
    Bytes out(n);
    // The literal has 28 characters before its terminating zero, so the remainder picks 0 to 27
    // and never the zero. Three of them are spaces, which makes a space three times as likely as a
    // given digit.
    for (auto& b : out)
        b = std::uint8_t("0123456789.,;ABCDEFabcdef   "[rng() % 28]);
    return out;
}

void BM_OpenSealed64K(benchmark::State& state) {
    const _zel_key_ key = sessionKey();
    // Sealing happens once, ahead of the timed loop, so only the opening is measured.
    const Bytes sealed = *ZELCoder::dataByEncryptData(replyText(kBody), key);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZELCoder::dataByDecryptData(sealed, key));
    // The rate counts the 64 KB of plain text, not the sealed size, as the bare Blowfish run does,
    // so the two figures compare directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_OpenSealed64K);

void BM_LibcryptoBlowfishCbc64K(benchmark::State& state) {
    const _zel_key_ key = sessionKey();
    const Bytes sealed = *ZELCoder::dataByEncryptData(replyText(kBody), key);
    BF_KEY schedule;
    for (auto _ : state) {
        // The key schedule is set up inside the loop, so its cost is part of each pass.
        BF_set_key(&schedule, int(key.length), key.bytes);
        // Decryption starts 8 bytes into the sealed data, so the output is 8 bytes shorter than
        // the input.
        Bytes out(sealed.size() - 8);
        // BF_cbc_encrypt overwrites the vector as it chains blocks, so each pass needs a fresh
        // one.
        unsigned char iv[8] = {};
        BF_cbc_encrypt(sealed.data() + 8, out.data(), long(out.size()), &schedule, iv, BF_DECRYPT);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_LibcryptoBlowfishCbc64K);

Bytes compressedReply() {
    return *ZELCoder::dataByCompressData(replyText(kBody));
}

void BM_Inflate64K(benchmark::State& state) {
    const Bytes packed = compressedReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZELCoder::dataByUncompressData(packed));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_Inflate64K);

void BM_ZlibUncompress64K(benchmark::State& state) {
    const Bytes packed = compressedReply();
    for (auto _ : state) {
        Bytes out(kBody);
        // uncompress reads n as the room in out and writes back the size produced, so it is reset
        // on each pass. The zlib stream starts after the first 4 bytes of the packed data.
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, packed.data() + 4, uLong(packed.size() - 4));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBody));
}
BENCHMARK(BM_ZlibUncompress64K);

// A 2,000-row, 20-column reply: integer, packed decimal and text columns in turn.
constexpr int kRows = 2000, kColumns = 20;

// Appends v lowest byte first: 2000 (0x7D0) becomes D0 07 00 00.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

const Bytes& recordSetBody() {
    // Built on the first call and kept for the process, so the record-set benchmarks share one
    // body. Its order is column count, a type, width and offset per column, row count, fixed-size
    // records, then the names and the text bytes, each behind its length.
    static const Bytes body = [] {
        const std::int32_t types[3] = {4, 102, 9};
        Bytes b;
        put32(b, kColumns);
        std::uint32_t offset = 0;
        for (int c = 0; c < kColumns; ++c) {
            const std::int32_t type = types[c % 3];
            const std::uint32_t width = ZELTCRS::getDataTypeLength(type);
            put32(b, std::uint32_t(type));
            put32(b, width);
            put32(b, offset);
            // Offsets are running sums of the widths, so the cells written below must take exactly
            // the width declared for their type.
            offset += width;
        }
        put32(b, kRows);
        Bytes ext;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (types[c % 3] == 9) {
                    const std::string text = "name" + std::to_string(r * 31 + c);
                    // A text cell holds only where its bytes start in ext and how many there are,
                    // so the position is taken before appending. In row 0, "name2" gets 0 and 5,
                    // and "name5" then gets 5 and 5.
                    put32(b, std::uint32_t(ext.size()));
                    put32(b, std::uint32_t(text.size()));
                    ext.insert(ext.end(), text.begin(), text.end());
                } else {
                    // Integer and packed columns share this pattern: row 3, column 5 holds 3 * 4 +
                    // 1 = 13.
                    put32(b, std::uint32_t(r * 4 + c % 4));
                }
            }
        // The names block opens with these 7 bytes, and each name ends in two zeros. With ten
        // 4-letter and ten 5-letter names it comes to 7 + 60 + 70 = 137 bytes.
        Bytes text = {'0', 'l', 'i', 's', 't', 0, 0};
        for (int c = 0; c < kColumns; ++c) {
            const std::string name = "col" + std::to_string(c);
            text.insert(text.end(), name.begin(), name.end());
            text.push_back(0);
            text.push_back(0);
        }
        put32(b, std::uint32_t(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        put32(b, std::uint32_t(ext.size()));
        b.insert(b.end(), ext.begin(), ext.end());
        return b;
    }();
    return body;
}

void BM_RecordSetReadEveryCell(benchmark::State& state) {
    auto body = std::make_shared<const Bytes>(recordSetBody());
    std::vector<std::string> names;
    for (int c = 0; c < kColumns; ++c)
        names.push_back("col" + std::to_string(c));
    // Summing what is read into sink keeps the compiler from dropping the reads.
    std::size_t sink = 0;
    for (auto _ : state) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        auto& set = *sets->front();
        int rows = 0;
        // fetchFirst already stands on a row, so the loop reads before it advances; a set without
        // rows leaves the count at 0.
        if (set.fetchFirst()) {
            do {
                ++rows;
                for (int c = 0; c < kColumns; ++c) {
                    // The cases must follow the order of the types array in recordSetBody:
                    // integer, packed decimal, text.
                    switch (c % 3) {
                    case 0:
                        sink += std::size_t(set.toIntWithFieldName(names[std::size_t(c)]));
                        break;
                    case 1:
                        sink += std::size_t(set.toZELFloatWithFieldName(names[std::size_t(c)])->value());
                        break;
                    default:
                        sink += set.toStringWithFieldName(names[std::size_t(c)]).size();
                        break;
                    }
                }
            } while (set.fetchNext());
        }
        // Stopping early would make the cells look cheaper than they are, so a short count fails
        // the run.
        if (rows != kRows) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    benchmark::DoNotOptimize(sink);
    // Cells over time, inverted, gives seconds per cell: 2 ms for a pass of 40,000 cells is 5e-8,
    // or 50 ns.
    state.counters["ns_per_cell"] =
        benchmark::Counter(double(state.iterations()) * kRows * kColumns,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(recordSetBody().size()));
}
BENCHMARK(BM_RecordSetReadEveryCell);

// Opening the same set without reading a cell: the reader takes the column
// layout, the column names and the place of the records, and reads a record
// only when it is asked for, so this is a cost per set, not per byte.
void BM_RecordSetOpenWithoutReading(benchmark::State& state) {
    auto body = std::make_shared<const Bytes>(recordSetBody());
    for (auto _ : state) {
        auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
        if (!sets || sets->front()->rowsAffected() != kRows) {
            state.SkipWithError("the set did not open with its rows");
            break;
        }
        benchmark::DoNotOptimize(sets);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("sets opened; records left unread");
}
BENCHMARK(BM_RecordSetOpenWithoutReading);

void BM_MemcpyRecordSetBody(benchmark::State& state) {
    const Bytes& body = recordSetBody();
    Bytes copy(body.size());
    for (auto _ : state) {
        // A plain copy of the same body gives a yardstick for the reading rate above; the target
        // is allocated once, outside the timing.
        std::memcpy(copy.data(), body.data(), body.size());
        // Makes the compiler treat the copied bytes as used, so the memcpy is not removed.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(body.size()));
}
BENCHMARK(BM_MemcpyRecordSetBody);

} // namespace
