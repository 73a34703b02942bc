/*
 * Turns one named field of a quote row into the text and colour a screen shows. setValue stores
 * just the row and the name, while setQuoteValue also prepares valText_ for prices, level volumes
 * and wp/np. getString, getShownString and getColor then combine that prepared text with the row,
 * and the name's entry in a shared table picks the colour rule. Names are matched by exact case in
 * that table, but without regard to case when text() looks up the field.
 */
#include "shell/kpField.h"

#include "foundation/Text.h"
#include "quote/ZELStock.h"
#include "shell/MyColor.h"
#include "shell/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace {

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative char values,
    // which UTF-8 bytes can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The start of `text` that a field shows: the whole text, or its first
// characters up to kShownTextBytes bytes (no UTF-8 character split).
std::string_view shownPart(std::string_view text) {
    std::size_t at = kpField::kShownTextBytes;
    if (text.size() <= at) return text;
    // Steps back while the cut would fall on a continuation byte (10xxxxxx). A UTF-8 character has
    // at most three of them, so three steps suffice; a three-byte character begun one byte before
    // the limit is dropped whole.
    for (int back = 0; back < 3 && at > 0 && (std::uint8_t(text[at]) & 0xc0) == 0x80; ++back)
        --at;
    return text.substr(0, at);
}

bool hasFields(const ZELStock* row) {
    return row && row->fields && !row->fields->empty();
}

const ZELField* findExact(const ZELStock* row, const std::string& name) {
    return row ? row->fieldNamed(name) : nullptr;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const ZELField* findIgnoringCase(const ZELStock* row, const std::string& name) {
    return row && row->fields ? row->fields->namedIgnoringCase(name) : nullptr;
}

gfx::Color signColor(const std::optional<std::string>& zdf) {
    const double v = foundation::text::doubleValue(zdf.value_or(""));
    if (v < 0) return MyColor::rgbFall();
    if (v == 0) return MyColor::rgbEqual();
    return gfx::Color::red();
}

// Compares two decimal texts with the same number of decimals by length,
// then character by character.
gfx::Color textCompareColor(std::string_view a, std::string_view b) {
    // With equal decimals a longer text is the larger number: "10.50" against "9.98" is red by
    // length, "9.97" against "9.98" is a fall by its last character.
    if (a.size() > b.size()) return gfx::Color::red();
    if (a.size() < b.size()) return MyColor::rgbFall();
    const int c = a.compare(b);
    if (c > 0) return gfx::Color::red();
    if (c == 0) return MyColor::rgbEqual();
    return MyColor::rgbFall();
}

// valText against the row's "zrsp" field.
gfx::Color againstRowClose(const ZELStock* row, const std::string& valText) {
    const ZELField* close = findExact(row, "zrsp");
    if (!close || !close->value) return MyColor::rgbText();
    return textCompareColor(valText, close->value.view());
}

// What the rules know of a field name (exact case).
enum ColorGroup : std::uint8_t { Plain, Name, Price, Latest, Sign, Volume, BidAsk, LevelVolume, Imbalance };
struct NameTraits {
    ColorGroup color = Plain;
    bool preparedPrice = false; // setQuoteValue copies the value
    bool levelVolume = false;   // sl1..sl5, bl1..bl5
    bool outerInner = false;    // wp, np
    bool bidAskPrice = false;   // sj1..sj5, bj1..bj5
};

// The table is built once, on the first call. Its string_view keys point at string literals, which
// live as long as the program; a key made from a temporary string would dangle. An unlisted name
// gets the all-default entry.
const NameTraits& traitsOf(const std::string& name) {
    static const std::unordered_map<std::string_view, NameTraits> table = [] {
        std::unordered_map<std::string_view, NameTraits> t;
        t["code"].color = Plain;
        for (const char* n : {"name", "fundName", "fundsname", "HJPZ", "CODENAME", "PZ"})
            t[n].color = Name;
        for (const char* n :
             {"TOPEN", "HIGH", "LOW", "zgcj", "zdcj", "jrkp", "KPJ", "ZGJ", "ZDJ", "SPJ", "JJS", "cjjj"})
            t[n].color = Price;
        t["zjcj"].color = Latest;
        for (const char* n : {"zhd", "m5zdf", "ZD", "ZDF", "ZJL"})
            t[n].color = Sign;
        for (const char* n : {"cjsl", "cjje", "hsl", "lb", "syl", "TOTALVLM", "CJL", "CJJE", "CJE", "KPL"})
            t[n].color = Volume;
        for (const char* n : {"sj5", "sj4", "sj3", "sj2", "sj1", "bj1", "bj2", "bj3", "bj4", "bj5"}) {
            t[n].color = BidAsk;
            t[n].preparedPrice = true;
            t[n].bidAskPrice = true;
        }
        for (const char* n : {"zt", "dt"})
            t[n].color = BidAsk;
        // Adds a flag to entries coloured above, so zgcj, zdcj and jrkp stay in the Price group
        // while zt and dt stay in BidAsk.
        for (const char* n : {"zt", "zgcj", "dt", "zdcj", "jrkp"})
            t[n].preparedPrice = true;
        for (const char* n : {"sl5", "sl4", "sl3", "sl2", "sl1", "bl1", "bl2", "bl3", "bl4", "bl5"}) {
            t[n].color = LevelVolume;
            t[n].levelVolume = true;
        }
        t["wp"].outerInner = true;
        t["np"].outerInner = true;
        t["wb"].color = Imbalance;
        return t;
    }();
    static const NameTraits none;
    auto it = table.find(name);
    return it == table.end() ? none : it->second;
}

} // namespace

void kpField::setValue(std::shared_ptr<const ZELStock> row, const std::string& name) {
    fieldsId_ = name;
    basicPrice_ = std::move(row);
}

void kpField::setQuoteValue(std::shared_ptr<const ZELStock> row, const std::string& name) {
    fieldsId_ = name;
    basicPrice_ = std::move(row);
    // Cleared before the early returns, so that a text prepared from an earlier row cannot outlive
    // it.
    valText_.reset();
    const ZELStock* shown = basicPrice_.get();
    if (!hasFields(shown)) return;
    const NameTraits& traits = traitsOf(name);
    // Other names need no prepared text: text() reads them straight from the row.
    if (!traits.preparedPrice && !traits.levelVolume && !traits.outerInner) return;
    const ZELField* field = findExact(shown, name);
    if (traits.preparedPrice) {
        if (field) valText_ = shownText(field->value);
        return;
    }
    const std::string_view v = field ? field->value.view() : std::string_view();
    if (traits.levelVolume) {
        // A value kept cut is the start of a longer text: the whole one
        // without its last two characters shows as it does.
        const bool cut = field && field->value.cut();
        // Dropping two digits divides by a hundred: "12345" becomes "123", and a text shorter than
        // three characters, or a missing field, becomes "0".
        valText_ = v.size() >= 3 ? std::string(cut ? v : v.substr(0, v.size() - 2)) : std::string("0");
    } else {
        // A number read from its start: a longer one is no other number.
        const std::string start(v.size() >= 3 ? shownPart(v.substr(0, v.size() - 2)) : std::string_view());
        valText_ = v.size() >= 3
                       ? FormatBigInteger(static_cast<std::int64_t>(foundation::text::doubleValue(start)))
                       : std::string("0");
    }
}

std::optional<std::string> kpField::shownText(const ZELFieldValue& value) {
    // Keeps a missing value apart from an empty text.
    if (!value) return std::nullopt;
    return std::string(shownPart(value.view()));
}

std::optional<std::string> kpField::getString() const {
    return text(false);
}

std::optional<std::string> kpField::getShownString() const {
    return text(true);
}

std::optional<std::string> kpField::text(bool shownOnly) const {
    auto part = [&](std::string_view t) { return shownOnly ? shownPart(t) : t; };
    // Without a row, the prepared text is all there is to answer with.
    if (!basicPrice_) return valText_ ? std::optional<std::string>(part(*valText_)) : std::nullopt;
    const std::string name = fieldsId_.value_or("");
    const ZELField* field = findIgnoringCase(basicPrice_.get(), name);
    // A field the row lacks gives no text, even when valText_ holds one.
    if (!field) return std::nullopt;
    // A value kept cut where a screen stops showing it is read whole from
    // its answer when the whole text is asked.
    const ZELFieldValue whole =
        !shownOnly && field->value.cut() ? basicPrice_->fields->wholeValue(*field) : ZELFieldValue();
    // Falls back to the value at hand when no whole text was fetched.
    const std::string shown(part((whole ? whole : field->value).view()));
    if (equalIgnoringCase(name, "zdf") || equalIgnoringCase(name, "m5zdf") || equalIgnoringCase(name, "wb"))
        return shown + "%";
    const bool volume = equalIgnoringCase(name, "cjsl");
    if (volume || equalIgnoringCase(name, "cjje")) {
        float amount = static_cast<float>(foundation::text::doubleValue(shown));
        // A cjsl of "250000" reaches the formatter as 2500, whereas cjje goes in undivided. A
        // float carries about seven significant digits, so larger amounts are rounded.
        if (volume) amount /= 100;
        return FormatBigFloat(amount);
    }
    const NameTraits& traits = traitsOf(name);
    // These names show what setQuoteValue prepared, or an empty text if nothing was prepared.
    if (traits.levelVolume || traits.outerInner) return std::string(part(valText_.value_or("")));
    // The name is lowered first because the table matches exact case; "SJ1" gives "--" just as
    // "sj1" does.
    if (isZS_ && traitsOf(lower(name)).bidAskPrice) return std::string("--");
    if (!field->value) return std::nullopt;
    return shown;
}

// Chooses by the name's colour group; where a group compares with a close, a prepared text goes
// against the row's zrsp as text, and otherwise the Price group compares numbers with zrsp_.
gfx::Color kpField::getColor() const {
    const std::string name = fieldsId_.value_or("");
    switch (traitsOf(name).color) {
    case Name:
        return MyColor::rgbName();
    case Price: {
        if (!valText_ || valText_->empty()) {
            const double v = foundation::text::doubleValue(getShownString().value_or(""));
            const double c = foundation::text::doubleValue(zrsp_.value_or(""));
            // Zero is tested before the comparison, so a price of 0 is white instead of green
            // below the close.
            if (v == 0) return gfx::Color::whiteColor();
            if (v > c) return gfx::Color::red();
            if (v < c) return gfx::Color::green();
            return gfx::Color::whiteColor();
        }
        return againstRowClose(basicPrice_.get(), *valText_);
    }
    case Latest: {
        // A given zdf_ decides by its sign alone; the row's prices are compared only without it.
        if (zdf_) return signColor(zdf_);
        // The last field of each name.
        const ZELFieldValue *close = nullptr, *last = nullptr;
        if (basicPrice_ && basicPrice_->fields) {
            if (const ZELField* f = basicPrice_->fields->lastNamed("zrsp")) close = &f->value;
            if (const ZELField* f = basicPrice_->fields->lastNamed("zjcj")) last = &f->value;
        }
        // Without a close there is nothing to compare, hence the plain text colour; a close
        // without a latest price counts as unchanged.
        if (!close || !*close) return MyColor::rgbText();
        if (!last || !*last) return MyColor::rgbEqual();
        return textCompareColor(last->view(), close->view());
    }
    case Sign:
        return signColor(zdf_);
    case Volume:
    case LevelVolume:
        return MyColor::rgbVolumn();
    case BidAsk: {
        // Tested first, so with isZS_ set the colour is the same whatever the row holds.
        if (isZS_) return MyColor::rgbEqual();
        if (!hasFields(basicPrice_.get())) return MyColor::rgbText();
        if (!valText_ || valText_->empty()) return signColor(zdf_);
        return againstRowClose(basicPrice_.get(), *valText_);
    }
    case Imbalance: {
        if (!hasFields(basicPrice_.get())) return MyColor::rgbText();
        const ZELField* wb = findExact(basicPrice_.get(), "wb");
        // Truncating after the multiplication treats anything under a hundredth as balanced: 0.004
        // gives 0 and white, -0.25 gives -25 and green.
        const long long k = wb ? static_cast<long long>(
                                     std::trunc(foundation::text::doubleValue(wb->value.value_or("")) * 100))
                               : 0;
        if (k == 0) return gfx::Color::whiteColor();
        return k > 0 ? gfx::Color::red() : gfx::Color::green();
    }
    case Plain:
        break;
    }
    return MyColor::rgbText();
}
