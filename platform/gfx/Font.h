#pragma once

#include <string>
#include <string_view>

namespace gfx {

// A font: family, size in points and weight. The system font is one fixed
// CJK family so that text measures the same on every machine and in every
// test. Metrics are in points.
class Font {
public:
    // The family behind system() and boldSystem(): a CJK face with a real
    // bold weight. Where it is missing, kFallbackFamily draws instead (its
    // bold is synthesised).
    static constexpr std::string_view kSystemFamily = "Noto Sans CJK SC";
    static constexpr std::string_view kFallbackFamily = "WenQuanYi Micro Hei";
    // Distance between baselines of the system family, in ems. The screens
    // were drawn for lines this close; the preferred face's own spacing
    // (1.45 em) would push two-line titles and rows out of their frames.
    static constexpr double kSystemLineSpacing = 1.1724;

    static Font system(double size);
    static Font boldSystem(double size);
    // A font by family name ("Marker Felt", "Helvetica-Bold", ...). A family
    // the machine lacks is replaced by its stated substitute (see
    // substituteFor); requestedName() keeps the name asked for.
    static Font named(std::string_view family, double size);
    // The family and weight used in place of a missing family: the system
    // family, bold for "Marker Felt" and for names that say Bold, Heavy or
    // Black, regular otherwise.
    struct Substitute {
        std::string family;
        bool bold = false;
    };
    static Substitute substituteFor(std::string_view family);

    Font() : Font(system(14)) {}

    const std::string& family() const { return family_; }
    const std::string& requestedName() const { return requested_; }
    double size() const { return size_; }
    bool isBold() const { return bold_; }
    Font withSize(double size) const;
    Font bold() const;

    // Distance from one baseline to the next for one line of text.
    double lineHeight() const;
    double ascender() const;
    double descender() const; // positive, below the baseline
    // Height of the ink of one CJK ideograph ("国").
    double ideographHeight() const;

    // A key naming family, weight and size ("Noto Sans CJK SC, Bold 14.000px").
    const std::string& description() const { return description_; }

    friend bool operator==(const Font& a, const Font& b) {
        return a.family_ == b.family_ && a.size_ == b.size_ && a.bold_ == b.bold_;
    }

private:
    Font(std::string family, std::string requested, double size, bool bold)
        : family_(std::move(family)), requested_(std::move(requested)), size_(size), bold_(bold) {
        describe();
    }
    void describe();
    std::string family_;
    std::string requested_;
    double size_ = 14;
    bool bold_ = false;
    std::string description_;
};

} // namespace gfx
