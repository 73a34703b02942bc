// The stock diagnosis of the demo market: the scores of a stock (504/82)
// and the chart of a section's option (504/83), a small bar chart drawn
// for the stock and the option. Section 0's options answer with kinds
// 10101.., section 1's with 10201.., section 2's with 10301...
#include "firmsim/stockpages/StockPageData.h"

#include <zlib.h>

#include <cstdio>
#include <map>

namespace firmsim::stockpages {

namespace {

// The kind goes back to the client in CXLX. The salt multiplies the stock's seed, so one stock
// gets a different chart for each option.
struct Option {
    int kind;
    std::uint32_t salt;
};

const std::map<std::string, Option>& options() {
    static const std::map<std::string, Option> table = {
        {"ylnl", {10101, 3}}, {"cznl", {10102, 5}}, {"gzsp", {10103, 7}},
        {"qsyp", {10201, 11}}, {"zjlx", {10202, 13}}, {"jgpj", {10301, 17}},
    };
    return table;
}

// Every six-digit code has a diagnosis except the demo's indexes and funds.
bool hasDiagnosis(const std::string& code, std::string* market) {
    // `market` is written only once the code has passed this check. A code unknown to the demo
    // market keeps the default "1".
    if (code.size() != 6 || code.find_first_not_of("0123456789") != std::string::npos) return false;
    *market = "1";
    for (const auto& s : demo::securities())
        if (s.code == code) {
            // A listing with a class other than 0 refuses the code at once, even if another
            // listing of the same code is a stock.
            if (s.classId != 0) return false;
            *market = std::to_string(s.market);
        }
    return true;
}

// The 32-bit FNV-1a hash, with unsigned wraparound. It depends on the code alone, so a stock keeps
// its scores and charts from one run to the next.
std::uint32_t seedOf(const std::string& code) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : code) h = (h ^ c) * 16777619u;
    return h;
}

// Puts the point before the last digit: 73 becomes "7.3".
std::string tenths(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u", value / 10, value % 10);
    return text;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// A PNG chunk is length, type, data and CRC. The length counts the data alone while the CRC covers
// type and data, which is why `start` is taken after the length is written.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBigEndian(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, std::uint32_t(::crc32(0L, out.data() + start, uInt(out.size() - start))));
}

} // namespace

// Draws into a pixel array and then packs that as a PNG. The height must be above 42, since base -
// 30 is the modulus for the bar heights; the grid lines also need a step of at least one.
std::vector<std::uint8_t> diagnosisChartPng(std::uint32_t seed, int width, int height) {
    struct Rgb {
        std::uint8_t r, g, b;
    };
    std::vector<Rgb> pixels(std::size_t(width) * height, Rgb{18, 20, 30});
    // The right and lower edges are exclusive, and the rectangle is clipped to the picture, so
    // callers may pass coordinates outside it.
    auto fill = [&](int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) pixels[std::size_t(y) * width + x] = c;
    };
    const int base = height - 12;
    // At height 120 the base is 108 and the step 24, so the grid lines lie at 12, 36, 60 and 84.
    for (int y = 12; y < base; y += (base - 12) / 4) fill(6, y, width - 6, y + 1, {48, 52, 66});
    fill(6, base, width - 6, base + 1, {150, 150, 160});
    const int bars = 6;
    const int slot = (width - 12) / bars;
    std::uint32_t state = seed | 1u;
    int previous = 0;
    for (int i = 0; i < bars; ++i) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so they are shifted out. At height 120
        // a bar is 14 to 91 pixels high, which keeps its top under the uppermost grid line.
        const int h = 14 + int((state >> 8) % std::uint32_t(base - 30));
        // Red for a bar at least as high as the one before, green for a lower one; the first is
        // red because `previous` starts at 0.
        const Rgb colour = h >= previous ? Rgb{220, 60, 60} : Rgb{40, 180, 90};
        previous = h;
        const int x = 6 + i * slot + slot / 4;
        fill(x, base - h, x + slot / 2, base, colour);
    }

    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte, 0 for unfiltered, which accounts for the + 1 in
        // the reserved size.
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[std::size_t(y) * width + x];
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // packedSize goes in as the buffer's capacity and comes out as the length used, hence the
    // resize below. A failure gives an empty vector.
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    packed.resize(packedSize);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

Reply diagnosisScores(const Call& call) {
    RecordSet set("get GeGuZhenDuanDeFen");
    set.column("zhdf", FieldType::Int32).column("jbmdf", FieldType::Text).column("jsmdf", FieldType::Text);
    set.column("jgrtddf", FieldType::Text);
    // Stocks only: indexes, sectors and funds have no diagnosis.
    const std::string code = call.envelope.value("stockcode").value_or("");
    // Without a diagnosis the reply still carries the columns, but no row.
    if (std::string market; hasDiagnosis(code, &market)) {
        const std::uint32_t h = seedOf(code);
        // Different bits of the hash feed the three scores, giving 40 to 94, 35 to 94 and 30 to
        // 94. Scores of 70, 60 and 50 are sent as "7.0", "6.0" and "5.0" with a total of 60, so
        // the total is on a scale ten times larger.
        const std::uint32_t jb = 40 + h % 55, js = 35 + (h >> 7) % 60, jg = 30 + (h >> 14) % 65;
        set.row({std::int64_t((jb + js + jg) / 3), tenths(jb), tenths(js), tenths(jg)});
    }
    return Reply::ok({set});
}

Reply diagnosisDetail(const Call& call) {
    const std::string code = call.envelope.value("stockcode").value_or("");
    RecordSet set("get GeGuZhenDuan");
    set.column("GPDM", FieldType::Text).column("ZQLX", FieldType::Text).column("SCLX", FieldType::Text);
    set.column("CXLX", FieldType::Text).column("TPGS", FieldType::Text).column("TPNR", FieldType::Bytes);
    const auto option = options().find(call.envelope.value("lmdm").value_or(""));
    // Both an unknown option and a code without a diagnosis leave the set without a row, and no
    // chart is drawn for them.
    if (std::string market; option != options().end() && hasDiagnosis(code, &market))
        set.row({code, std::string("A股"), market, std::to_string(option->second.kind),
                 std::string("png"), diagnosisChartPng(seedOf(code) * option->second.salt, 160, 120)});
    return Reply::ok({set});
}

} // namespace firmsim::stockpages
