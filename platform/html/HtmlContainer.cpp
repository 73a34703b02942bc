/*
 * Answers the layout engine's requests for fonts, text widths, images and drawing, and passes the
 * drawing on to an HtmlCanvas. Fonts from create_font() stay in fonts_ under the handle that
 * text_width() and draw_text() get back. load_image() only files a resolved address; setImage()
 * puts the picture in that slot, and until then the size and drawing calls find none. Draw calls
 * carry their canvas as hdc, while clips use the one given to setCanvas(). split_text() decides
 * where lines may break, and StyleElement passes style sheets through readableSheet().
 */
#include "html/HtmlContainer.h"

#include <glib.h>
#include <litehtml/el_style.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

#include "foundation/Text.h"
#include "gfx/Font.h"
#include "gfx/TextEngine.h"
#include "html/HtmlCanvas.h"
#include "html/PageBudget.h"
#include "html/StyleSheetText.h"
#include "html/WebAddress.h"

namespace html {

namespace {

constexpr const char* kMonospaceFamily = "WenQuanYi Micro Hei Mono";

HtmlCanvas& canvasOf(litehtml::uint_ptr hdc) {
    return *reinterpret_cast<HtmlCanvas*>(hdc);
}

// The first family of a CSS list that the machine has, of its first
// PageBudget::kMaxFontFamilies names; generic names map to the system's CJK
// families (which carry Latin letters too).
std::string pickFamily(const char* faceName) {
    auto& engine = gfx::TextEngine::shared();
    const std::string_view list = faceName ? faceName : "";
    std::size_t at = 0;
    // After the last name, at lies one past the end, which stops the loop: in "Arial, serif" (12
    // characters) the comma is at 5, the next part starts at 6 and at then becomes 13. A null or
    // empty list yields one empty name and falls through to the system families.
    for (std::size_t n = 0; n < PageBudget::kMaxFontFamilies && at <= list.size(); ++n) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        std::string name = foundation::text::trim(list.substr(at, end - at), " \t\r\n\"'");
        at = end + 1;
        const std::string lowered = foundation::text::toLowerAscii(name);
        if (lowered == "monospace") {
            std::lock_guard lock(engine.mutex());
            if (engine.hasFamily(kMonospaceFamily)) return kMonospaceFamily;
            continue;
        }
        // These generic names end the search, so families listed after them are not tried.
        if (lowered == "sans-serif" || lowered == "serif" || lowered == "system-ui" || lowered == "cursive" ||
            lowered == "fantasy")
            break;
        if (name.empty()) continue;
        std::lock_guard lock(engine.mutex());
        if (engine.hasFamily(name)) return name;
    }
    return std::string(gfx::Font::kSystemFamily) + "," + std::string(gfx::Font::kFallbackFamily);
}

// Where a line may break inside a run of text without spaces: around CJK
// characters, but never before closing punctuation nor after opening
// punctuation (so "。" stays with the word before it).
enum class BreakClass { Other, Ideograph, Opening, Closing };

// Punctuation that closes (never starts a line) and that opens (never ends
// one).
constexpr std::u32string_view kClosingPunctuation = U"，。、；：？！）」』】》〉〕］｝’”…—．％·";
constexpr std::u32string_view kOpeningPunctuation = U"（「『【《〈〔［｛‘“";

BreakClass breakClassOf(char32_t c) {
    // Punctuation is tested before the ranges because they contain it too: "。" is U+3002 and would
    // otherwise pass as an ideograph. The ranges also take in kana, Hangul and fullwidth forms.
    if (kClosingPunctuation.find(c) != std::u32string_view::npos) return BreakClass::Closing;
    if (kOpeningPunctuation.find(c) != std::u32string_view::npos) return BreakClass::Opening;
    const bool cjk = (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
                     (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
                     (c >= 0x20000 && c <= 0x2FFFF);
    return cjk ? BreakClass::Ideograph : BreakClass::Other;
}

// The bans come first and win over the rest. So "中。" and "（中" hold together, "。中", "a中" and "中a"
// may part, and "ab" may not.
bool mayBreakBetween(BreakClass before, BreakClass after) {
    if (before == BreakClass::Opening || after == BreakClass::Closing) return false;
    if (after == BreakClass::Ideograph || after == BreakClass::Opening) return true;
    return before == BreakClass::Ideograph || before == BreakClass::Closing;
}

// A no-break space (U+00A0) is not among these, so it stays inside its word.
bool isBreakingSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A <style> element that gives the engine its sheet as readableSheet()
// hands it on, not as written: the engine's own reading of comments never
// ends on some that are not closed, and a "}" out of place makes it read
// the rest of the sheet again. As the engine's own element does,
// it takes the text of what it holds, and no media attribute.
class StyleElement : public litehtml::el_style {
public:
    using litehtml::el_style::el_style;

    bool appendChild(const ptr& el) override {
        // The children are only kept here; parse_attributes() reads them, so it has to run after
        // the last one is added.
        children_.push_back(el);
        return true;
    }

    void parse_attributes() override {
        litehtml::tstring text;
        for (const auto& el : children_)
            el->get_text(text);
        get_document()->add_stylesheet(readableSheet(text).c_str(), nullptr, get_attr("media"));
    }

private:
    litehtml::elements_vector children_;
};

} // namespace

HtmlContainer::HtmlContainer(std::string baseAddress) : baseAddress_(std::move(baseAddress)) {}

HtmlContainer::~HtmlContainer() = default;

// At least 1 by 1, so that layout and media queries never see an empty or negative viewport.
void HtmlContainer::setViewport(int width, int height) {
    viewportWidth_ = std::max(1, width);
    viewportHeight_ = std::max(1, height);
}

// A base is itself resolved against the page's address first, so a relative one works; the inner
// call passes no base, which ends the recursion. Images are filed and looked up through here
// alike, so one name gives one key as long as baseAddress_ stays the same.
std::string HtmlContainer::resolve(const char* address, const char* base) const {
    const std::string reference = address ? address : "";
    const std::string from = base && *base ? resolve(base) : baseAddress_;
    if (auto resolved = WebAddress::resolve(reference, from)) return resolved->text;
    return reference;
}

const HtmlContainer::ImageSlot* HtmlContainer::imageSlot(const std::string& address) const {
    auto it = images_.find(address);
    return it == images_.end() ? nullptr : &it->second;
}

bool HtmlContainer::setImage(const std::string& address, gfx::ImagePtr image) {
    auto it = images_.find(address);
    // An image settles once: later calls, and addresses the page never named, change nothing. A
    // null picture marks the slot as given up and returns false, since its size stays 0 by 0.
    if (it == images_.end() || it->second.settled) return false;
    it->second.settled = true;
    it->second.image = std::move(image);
    return it->second.image != nullptr;
}

// Null alike for an address never named, one still waited for and one given up; the callers treat
// the three the same.
gfx::ImagePtr HtmlContainer::imageFor(const std::string& src, const std::string& base) const {
    const ImageSlot* slot = imageSlot(resolve(src.c_str(), base.c_str()));
    return slot ? slot->image : nullptr;
}

litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    auto font = HtmlFont::shared(pickFamily(faceName), std::clamp(size, 1, kMaxFontSize), weight,
                                 italic == litehtml::fontStyleItalic, decoration);
    if (fm) {
        fm->ascent = font->ascent();
        fm->descent = font->descent();
        fm->height = font->height();
        fm->x_height = font->xHeight();
        // Spaces need drawing only to carry an underline or a line through.
        fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    // The handle is the font's address, taken before the move empties the pointer. fonts_ keeps
    // the font alive until delete_font(); if two requests are met by the same font, they share one
    // handle and one entry.
    const auto handle = reinterpret_cast<litehtml::uint_ptr>(font.get());
    fonts_.emplace(handle, std::move(font));
    return handle;
}

void HtmlContainer::delete_font(litehtml::uint_ptr hFont) {
    fonts_.erase(hFont);
}

int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    auto it = fonts_.find(hFont);
    return it == fonts_.end() || !text ? 0 : it->second->width(text);
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    auto it = fonts_.find(hFont);
    if (it == fonts_.end() || !text) return;
    canvasOf(hdc).text(*it->second, text, color, pos);
}

int HtmlContainer::pt_to_px(int pt) const {
    // There are 96 pixels and 72 points to the inch: 12 pt is 16 px, and 10 pt is 13.33, rounded
    // to 13.
    return int(std::lround(pt * 96.0 / 72.0));
}

int HtmlContainer::get_default_font_size() const {
    return kDefaultFontSize;
}

const litehtml::tchar_t* HtmlContainer::get_default_font_name() const {
    return "sans-serif";
}

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    gfx::ImagePtr image;
    if (!marker.image.empty()) image = imageFor(marker.image, marker.baseurl ? marker.baseurl : "");
    canvasOf(hdc).listMarker(marker, image);
}

void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    if (!src || !*src) return;
    const std::string address = resolve(src, baseurl);
    // Only the first mention makes a slot and an entry in the order; a repeat leaves a picture
    // that has already arrived alone.
    if (images_.try_emplace(address).second) imageOrder_.push_back(address);
}

void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
    const gfx::ImagePtr image = imageFor(src ? src : "", baseurl ? baseurl : "");
    if (!image) {
        // Zero until the picture arrives, which is why setImage() returning true calls for a new
        // layout.
        sz.width = sz.height = 0;
        return;
    }
    sz.width = int(std::lround(image->size().width));
    sz.height = int(std::lround(image->size().height));
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    gfx::ImagePtr image;
    if (!bg.image.empty()) image = imageFor(bg.image, bg.baseurl);
    canvasOf(hdc).background(bg, image);
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
    canvasOf(hdc).borders(borders, draw_pos);
}

void HtmlContainer::set_caption(const litehtml::tchar_t* caption) {
    title_ = caption ? foundation::text::trim(caption) : std::string();
}

void HtmlContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (!base_url || !*base_url) return;
    // Image keys are built from this base, so it has to be set before images are named. An address
    // that cannot be resolved leaves the old base in place.
    if (auto resolved = WebAddress::resolve(base_url, baseAddress_)) baseAddress_ = resolved->text;
}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (text.empty()) return;
    gchar* changed = nullptr;
    switch (tt) {
    case litehtml::text_transform_uppercase:
        changed = g_utf8_strup(text.c_str(), gssize(text.size()));
        break;
    case litehtml::text_transform_lowercase:
        changed = g_utf8_strdown(text.c_str(), gssize(text.size()));
        break;
    case litehtml::text_transform_capitalize: {
        // Only the first character is raised, and it may span several bytes: in "élan" the first
        // two become "É" and "lan" follows. The early return for empty text is needed here, as the
        // step to the second character would otherwise pass the terminator.
        const gchar* second = g_utf8_next_char(text.c_str());
        gchar* first = g_utf8_strup(text.c_str(), second - text.c_str());
        text = std::string(first) + std::string(second);
        g_free(first);
        return;
    }
    default:
        return;
    }
    if (changed) {
        text = changed;
        g_free(changed);
    }
}

void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                             bool valid_x, bool valid_y) {
    // The engine pairs each clip with del_clip, both inside one draw.
    if (canvas_) canvas_->pushClip(pos, bdr_radius, valid_x, valid_y);
}

// Both clip calls do nothing while no canvas is set. The canvas must not change between a
// set_clip() and its del_clip(), or push and pop would reach different ones.
void HtmlContainer::del_clip() {
    if (canvas_) canvas_->popClip();
}

void HtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = viewportWidth_;
    media.device_height = viewportHeight_;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "zh";
    culture = "zh-CN";
}

void HtmlContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (!text) return;
    const std::string_view all(text);
    std::string word;
    BreakClass last = BreakClass::Other;
    // nextCodePoint() moves i past one character, so a word is cut only between characters. "ab中。c
    // d" gives the words "ab", "中。", "c" and "d": 中 starts a new word, 。 joins it, c may part from
    // the closing mark, and the space is handed on by itself.
    for (std::size_t i = 0; i < all.size();) {
        const std::size_t start = i;
        const char32_t c = nextCodePoint(all, i);
        const std::string_view bytes = all.substr(start, i - start);
        if (isBreakingSpace(c)) {
            if (!word.empty()) on_word(word.c_str());
            word.clear();
            // The view is not null-terminated, so the callback gets a copy that lasts for the
            // call.
            on_space(std::string(bytes).c_str());
            last = BreakClass::Other;
            continue;
        }
        const BreakClass cls = breakClassOf(c);
        // A very long word is cut: each piece is measured and drawn on its
        // own, and a line may break between them.
        if (!word.empty() &&
            (mayBreakBetween(last, cls) || word.size() + bytes.size() > PageBudget::kMaxWordBytes)) {
            on_word(word.c_str());
            word.clear();
        }
        word.append(bytes);
        last = cls;
    }
    if (!word.empty()) on_word(word.c_str());
}

std::shared_ptr<litehtml::element>
HtmlContainer::create_element(const litehtml::tchar_t* tag_name, const litehtml::string_map& attributes,
                              const std::shared_ptr<litehtml::document>& doc) {
    if (tag_name && litehtml::t_strcasecmp(tag_name, "style") == 0)
        return std::make_shared<StyleElement>(doc);
    // Null tells the engine to make its own element for the tag.
    return nullptr;
}

} // namespace html
