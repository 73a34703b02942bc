#include "trade/framework/KTRichTextBounds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "gfx/Text.h"

namespace {

constexpr const char* kNumberPunctuation = ".,:-+%/ ";

const gfx::Font& measureFont() {
    static const gfx::Font font = gfx::Font::boldSystem(16);
    return font;
}

double measured(std::string_view text) {
    return gfx::measureText(text, measureFont()).width;
}

// Bytes a UTF-8 character starting with `lead` takes (a stray byte: one).
std::size_t utf8Length(unsigned char lead) {
    return (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

// Per ASCII byte: its advance plus the most any printable neighbour after
// it adds to the pair (kerning mostly narrows). Control characters draw as
// boxes or tab stops: each at the widest of them, plus the most any pair
// adds.
struct CloseAdvances {
    std::array<double, 128> advance{};

    explicit CloseAdvances(double widestControl) {
        std::array<double, 128> alone{};
        for (int c = 32; c < 127; ++c) alone[std::size_t(c)] = measured(std::string(1, char(c)));
        double mostOfAll = 0;
        for (int a = 32; a < 127; ++a) {
            double most = 0;
            for (int b = 32; b < 127; ++b) {
                const std::string pair{char(a), char(b)};
                most = std::max(most, measured(pair) - alone[std::size_t(a)] - alone[std::size_t(b)]);
            }
            advance[std::size_t(a)] = alone[std::size_t(a)] + most;
            mostOfAll = std::max(mostOfAll, most);
        }
        for (int c = 0; c < 128; ++c)
            if (c < 32 || c == 127) advance[std::size_t(c)] = widestControl + mostOfAll;
    }
};

} // namespace

const KTRichTextBounds& KTRichTextBounds::shared() {
    static const KTRichTextBounds bounds;
    return bounds;
}

KTRichTextBounds::KTRichTextBounds() {
    for (const char* c = "0123456789.,:-+%/ "; *c; ++c) digit_ = std::max(digit_, measured(std::string(1, *c)));
    // Control characters too: a tab draws wider than any letter.
    for (int c = 1; c < 128; ++c) ascii_ = std::max(ascii_, measured(std::string(1, char(c))));
    // Wide characters (CJK, full-width forms, symbols) take at most one and
    // a half em, above what any of them measures here.
    wide_ = std::max(measured("国"), measured("Ｗ")) * 1.5;
}

double KTRichTextBounds::of(std::string_view line) const {
    double total = 0;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            total += (c >= '0' && c <= '9') || (c && std::strchr(kNumberPunctuation, c)) ? digit_ : ascii_;
            ++i;
        } else {
            total += wide_;
            i += utf8Length(c);
        }
    }
    return total;
}

double KTRichTextBounds::closeOf(std::string_view line) const {
    static const CloseAdvances close(ascii_);
    double total = 0;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            total += close.advance[c];
            ++i;
        } else {
            total += wide_;
            i += utf8Length(c);
        }
    }
    return total;
}
