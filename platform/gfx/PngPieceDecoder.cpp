#include "gfx/PngPieceDecoder.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>

namespace gfx {

namespace {

// The largest side a picture may have, as Image::fromPngBytes allows.
constexpr std::uint32_t kMostSide = 8192;
// A block's sums stay within 32 bits: at most 4096 x 4096 pixels of 255.
constexpr int kMostFactor = 4096;

struct Source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->size - source->pos < length) png_error(png, "cut short");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// As cairo premultiplies: c * a / 255, rounded.
inline std::uint32_t premultiply(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t t = c * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

// The sides the header chunk states, which comes first after the
// signature; nothing for bytes that do not begin as a PNG does.
std::optional<std::pair<std::uint32_t, std::uint32_t>> headerSides(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 24 || std::memcmp(png.data(), signature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
               std::uint32_t(png[at + 2]) << 8 | std::uint32_t(png[at + 3]);
    };
    return std::pair{be32(16), be32(20)};
}

// The whole factor along a side: 1 below twice the pixels drawn.
int factorFor(std::uint32_t side, int drawn) {
    return int(std::min<std::uint32_t>(kMostFactor,
                                       std::max<std::uint32_t>(1, side / std::uint32_t(std::max(1, drawn)))));
}

} // namespace

// What the reading holds between pieces: libpng's state, where in the
// picture it is, the sums of the output rows being filled (one row of
// blocks for a plain picture, all of them for an interlaced one, whose
// passes each cover the whole picture; none when the picture is kept
// pixel for pixel) and the output. Kept apart from the function that
// reads, so that an error's jump back into it leaves nothing unfreed.
struct PngPieceDecoder::State {
    enum class Stage { Header, Rows, End };

    std::vector<std::uint8_t> png;
    double scale = 1;
    int drawnWidth = 0, drawnHeight = 0;
    bool whole = true;
    Source source;
    png_structp reader = nullptr;
    png_infop info = nullptr;
    Stage stage = Stage::Header;
    Progress progress = Progress::More;

    int width = 0, height = 0, kx = 1, ky = 1, outWidth = 0, outHeight = 0, channels = 0;
    bool interlaced = false;
    // Each pixel as stored, in bits, and the cost of the rows read so far.
    std::size_t sourceBits = 0;
    std::size_t costRead = 0;
    // The next row: its pass (0 for a plain picture) and its row in the pass.
    int pass = 0, passRow = 0;
    std::vector<std::uint8_t> row;     // one decoded row (or pass row)
    std::vector<std::uint32_t> column; // the output column of each source column
    // Per output pixel one sum a channel present, premultiplied: grey;
    // grey and alpha; B, G, R; or B, G, R, A.
    std::vector<std::uint32_t> sums;
    cairo_surface_t* surface = nullptr;
    ImagePtr image;

    ~State() {
        release();
        if (surface) cairo_surface_destroy(surface);
    }

    void release() {
        if (reader) png_destroy_read_struct(&reader, info ? &info : nullptr, nullptr);
        reader = nullptr, info = nullptr;
        png = {};
    }

    bool direct() const { return kx == 1 && ky == 1; }
    bool begin();
    bool readPiece(std::size_t budget, Clock::time_point deadline);

    std::uint32_t* outRow(int y) const {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                std::size_t(y) *
                                                    std::size_t(cairo_image_surface_get_stride(surface)));
    }

    // The columns and rows of the next row's pass; 0 for an empty pass.
    int passColumns() const { return interlaced ? int(PNG_PASS_COLS(png_uint_32(width), pass)) : width; }
    int passRows() const { return interlaced ? int(PNG_PASS_ROWS(png_uint_32(height), pass)) : height; }
    // Moves past finished and empty passes; false once every row is read.
    bool rowLeft() {
        if (!interlaced) return passRow < height;
        while (pass < 7 && (passColumns() == 0 || passRow >= passRows())) {
            ++pass;
            passRow = 0;
        }
        return pass < 7;
    }

    // Adds n pixels of the decoded row, at source columns x0, x0 + dx, ...
    // of source row y: into the output itself when it is kept pixel for
    // pixel, else into the sums of their blocks.
    void add(int n, int x0, int dx, int y) {
        const std::uint8_t* p = row.data();
        if (direct()) {
            std::uint32_t* out = outRow(y);
            for (int i = 0, x = x0; i < n; ++i, x += dx, p += channels) {
                std::uint32_t b, g, r, a;
                switch (channels) {
                case 1:
                    b = g = r = p[0];
                    a = 255;
                    break;
                case 2:
                    a = p[1];
                    b = g = r = premultiply(p[0], a);
                    break;
                case 3:
                    r = p[0], g = p[1], b = p[2];
                    a = 255;
                    break;
                default:
                    a = p[3];
                    r = premultiply(p[0], a), g = premultiply(p[1], a), b = premultiply(p[2], a);
                    break;
                }
                out[x] = a << 24 | r << 16 | g << 8 | b;
            }
            return;
        }
        const std::size_t base =
            interlaced ? std::size_t(y / ky) * std::size_t(outWidth) * std::size_t(channels) : 0;
        for (int i = 0, x = x0; i < n; ++i, x += dx, p += channels) {
            std::uint32_t* s = &sums[base + std::size_t(column[std::size_t(x)]) * std::size_t(channels)];
            switch (channels) {
            case 1:
                s[0] += p[0];
                break;
            case 2: {
                const std::uint32_t v = premultiply(p[0], p[1]);
                s[0] += v;
                s[1] += p[1];
                break;
            }
            case 3:
                s[0] += p[2];
                s[1] += p[1];
                s[2] += p[0];
                break;
            default:
                s[0] += premultiply(p[2], p[3]);
                s[1] += premultiply(p[1], p[3]);
                s[2] += premultiply(p[0], p[3]);
                s[3] += p[3];
                break;
            }
        }
    }

    // Writes output row oy from its sums (at `from` in sums) and clears them.
    void emit(int oy, std::size_t from) {
        std::uint32_t* out = outRow(oy);
        const std::uint32_t rows = std::uint32_t(std::min(ky, height - oy * ky));
        for (int ox = 0; ox < outWidth; ++ox) {
            std::uint32_t* s = &sums[from + std::size_t(ox) * std::size_t(channels)];
            const std::uint32_t n = std::uint32_t(std::min(kx, width - ox * kx)) * rows;
            auto mean = [n](std::uint32_t sum) { return std::uint32_t((std::uint64_t(sum) + n / 2) / n); };
            std::uint32_t b, g, r, a;
            switch (channels) {
            case 1:
                b = g = r = mean(s[0]);
                a = 255;
                break;
            case 2:
                b = g = r = mean(s[0]);
                a = mean(s[1]);
                break;
            case 3:
                b = mean(s[0]), g = mean(s[1]), r = mean(s[2]);
                a = 255;
                break;
            default:
                b = mean(s[0]), g = mean(s[1]), r = mean(s[2]);
                a = mean(s[3]);
                break;
            }
            out[ox] = a << 24 | r << 16 | g << 8 | b;
            std::fill(s, s + channels, 0u);
        }
    }
};

// Reads the header and sets the transforms cairo asks for, short of
// widening grey to colour and adding a filler byte: the sums are taken per
// channel present. Makes the output and what the rows need.
bool PngPieceDecoder::State::begin() {
    State& s = *this;
    png_structp png = s.reader;
    png_infop info = s.info;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    s.sourceBits = std::size_t(png_get_channels(png, info)) * std::size_t(depth);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    png_read_update_info(png, info);
    if (png_get_bit_depth(png, info) != 8) return false;
    s.channels = png_get_channels(png, info);
    if (s.channels < 1 || s.channels > 4 || width == 0 || height == 0) return false;
    s.width = int(width), s.height = int(height);
    s.kx = s.whole ? 1 : factorFor(width, s.drawnWidth);
    s.ky = s.whole ? 1 : factorFor(height, s.drawnHeight);
    s.outWidth = (s.width + s.kx - 1) / s.kx, s.outHeight = (s.height + s.ky - 1) / s.ky;
    s.interlaced = interlace != PNG_INTERLACE_NONE;
    s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.outWidth, s.outHeight);
    if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(s.surface);
    s.row.resize(png_get_rowbytes(png, info));
    if (!s.direct()) {
        s.column.resize(width);
        for (int x = 0; x < s.width; ++x)
            s.column[std::size_t(x)] = std::uint32_t(x / s.kx);
        s.sums.assign(std::size_t(s.outWidth) * std::size_t(s.channels) *
                          (s.interlaced ? std::size_t(s.outHeight) : 1),
                      0);
    }
    return true;
}

// One piece: the header first, then rows until the budget is spent, then
// the end. False on any error of the bytes. Holds nothing of its own that
// an error's jump would leave behind.
bool PngPieceDecoder::State::readPiece(std::size_t budget, Clock::time_point deadline) {
    State& s = *this;
    if (setjmp(png_jmpbuf(s.reader))) return false;
    if (s.stage == Stage::Header) {
        if (!begin()) return false;
        s.stage = Stage::Rows;
    }
    std::size_t spent = 0;
    while (s.stage == Stage::Rows) {
        if (!s.rowLeft()) {
            s.stage = Stage::End;
            break;
        }
        const int columns = s.passColumns();
        png_read_row(s.reader, s.row.data(), nullptr);
        if (s.interlaced) {
            s.add(columns, int(PNG_PASS_START_COL(s.pass)), 1 << PNG_PASS_COL_SHIFT(s.pass),
                  int(PNG_ROW_FROM_PASS_ROW(png_uint_32(s.passRow), s.pass)));
        } else {
            const int y = s.passRow;
            s.add(columns, 0, 1, y);
            if (!s.direct() && ((y + 1) % s.ky == 0 || y + 1 == s.height)) s.emit(y / s.ky, 0);
        }
        ++s.passRow;
        // A row costs its bytes as stored, or as read (8 bits a channel) when
        // that is more: a picture of few bits a pixel is summed a pixel at a time.
        const std::size_t bytes = std::max((std::size_t(columns) * s.sourceBits + 7) / 8 + 1,
                                           std::size_t(columns) * std::size_t(s.channels));
        s.costRead += bytes;
        spent += bytes;
        if (spent >= budget || PngPieceDecoder::Clock::now() >= deadline) break;
    }
    if (s.stage == Stage::End) {
        png_read_end(s.reader, nullptr);
        if (s.interlaced && !s.direct())
            for (int oy = 0; oy < s.outHeight; ++oy)
                s.emit(oy, std::size_t(oy) * std::size_t(s.outWidth) * std::size_t(s.channels));
    }
    return true;
}

PngPieceDecoder::PngPieceDecoder(std::vector<std::uint8_t> png, double scale)
    : PngPieceDecoder(std::move(png), 0, 0, scale) {}

PngPieceDecoder::PngPieceDecoder(std::vector<std::uint8_t> png, int width, int height, double scale)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.scale = scale;
    // No area: the picture whole.
    s.whole = width <= 0 || height <= 0;
    s.drawnWidth = width, s.drawnHeight = height;
    // Refuse pictures too large to hold before any memory is taken for them.
    const auto sides = headerSides(png);
    if (!sides || sides->first == 0 || sides->second == 0 || sides->first > kMostSide ||
        sides->second > kMostSide) {
        s.progress = Progress::Failed;
        return;
    }
    s.png = std::move(png);
    s.source = Source{s.png.data(), s.png.size()};
    s.reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (s.reader) s.info = png_create_info_struct(s.reader);
    if (!s.info) {
        s.release();
        s.progress = Progress::Failed;
        return;
    }
    png_set_read_fn(s.reader, &s.source, readBytes);
}

PngPieceDecoder::~PngPieceDecoder() = default;

PngPieceDecoder::Progress PngPieceDecoder::read(std::size_t bytes, Clock::time_point deadline) {
    State& s = *state_;
    if (s.progress != Progress::More) return s.progress;
    const bool read = s.readPiece(bytes, deadline);
    if (!read) {
        s.release();
        if (s.surface) cairo_surface_destroy(s.surface);
        s.surface = nullptr;
        s.row = {}, s.column = {}, s.sums = {};
        s.progress = Progress::Failed;
    } else if (s.stage == State::Stage::End) {
        s.release();
        s.row = {}, s.column = {}, s.sums = {};
        cairo_surface_mark_dirty(s.surface);
        s.image = Image::adopt(s.surface, s.scale);
        s.surface = nullptr;
        s.progress = Progress::Done;
    }
    return s.progress;
}

PngPieceDecoder::Progress PngPieceDecoder::progress() const {
    return state_->progress;
}

ImagePtr PngPieceDecoder::image() const {
    return state_->image;
}

std::size_t PngPieceDecoder::bytesRead() const {
    return state_->costRead;
}

} // namespace gfx
