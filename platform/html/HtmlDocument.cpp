/*
 * Turns the text of a web page into something that can be laid out, drawn and queried, by driving
 * the litehtml engine. The constructor checks a prepared copy of the page against the budget, has
 * the engine build it, then checks the built tree too. Engine work runs inside guarded(), and a
 * failure drops the engine's document, so that later layout, drawing and queries find nothing to
 * work on. Pictures come after parsing: wantedImages() lists those missing, setImage() marks the
 * layout stale, and a later layout() or draw() renews it.
 */
#include "html/HtmlDocument.h"

#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "gfx/Context.h"
#include "html/BuiltPage.h"
#include "html/HtmlCanvas.h"
#include "html/HtmlContainer.h"
#include "html/PageBudget.h"
#include "html/UserAgentStyle.h"

namespace html {

namespace {

// One context serves every page and gets its style sheet before the first page is parsed. It is
// never deleted, so static destruction cannot take it from a page still alive.
litehtml::context& engineContext() {
    static litehtml::context* context = [] {
        auto* c = new litehtml::context(); // lives for the process
        c->load_master_stylesheet(userAgentStyleSheet());
        return c;
    }();
    return *context;
}

gfx::Rect rectOf(const litehtml::position& p) {
    return gfx::Rect(p.x, p.y, p.width, p.height);
}

// Visits parents before children. A visit that returns false skips only the children of that
// element; its siblings still follow, so a search must itself turn away what comes after a hit.
template <class Visit>
void walk(const litehtml::element::ptr& el, const Visit& visit) {
    if (!el) return;
    if (!visit(el)) return;
    const std::size_t n = el->get_children_count();
    for (std::size_t i = 0; i < n; ++i)
        walk(el->get_child(int(i)), visit);
}

// Where an element shows: its own box, or for an inline element (which has
// none of its own) the union of its pieces' boxes.
gfx::Rect boxOf(const litehtml::element::ptr& el) {
    gfx::Rect box = rectOf(el->get_placement());
    if (box.width() > 0 || box.height() > 0) return box;
    std::optional<gfx::Rect> pieces;
    walk(el, [&](const litehtml::element::ptr& piece) {
        const gfx::Rect r = rectOf(piece->get_placement());
        if (r.width() <= 0 && r.height() <= 0) return true;
        pieces = pieces ? pieces->united(r) : r;
        return false;
    });
    // With no piece of any size, the element's own empty box is the answer; it still carries a
    // position.
    return pieces.value_or(box);
}

// Made before they are needed: a failure out of memory takes no more.
const std::string tooLargeText = kPageTooLarge, outOfMemoryText = kPageOutOfMemory,
                  unreadableText = kPageUnreadable;

// Compares addresses, not characters: callers must pass the kPage constants themselves, and any
// other pointer reads as unreadable.
const std::string& errorText(const char* why) {
    if (why == kPageTooLarge) return tooLargeText;
    if (why == kPageOutOfMemory) return outOfMemoryText;
    return unreadableText;
}

// Table cells are left out, so the cells of one row stay on one line of visibleText().
bool isBlockDisplay(litehtml::style_display d) {
    return d == litehtml::display_block || d == litehtml::display_list_item || d == litehtml::display_table ||
           d == litehtml::display_table_row || d == litehtml::display_table_caption;
}

} // namespace

struct HtmlDocument::Impl {
    // The container outlives the document, which hands its fonts back to it.
    HtmlContainer container;
    // Null until the page is built and again after fail(), which is what empty() tests. The
    // container stays, so the base address can still be read.
    litehtml::document::ptr document;

    explicit Impl(std::string base) : container(std::move(base)) {}
    ~Impl() { document.reset(); }
};

// The fallback is made before the step runs, so returning it needs nothing from the failed engine
// call.
template <class Step, class Result>
Result HtmlDocument::guarded(Result fallback, const Step& step) const noexcept {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        fail(kPageOutOfMemory);
    } catch (...) {
        // The engine's own faults end the page too.
        fail(kPageUnreadable);
    }
    return fallback;
}

void HtmlDocument::fail(const char* why) const noexcept {
    // The first reason stays. The pointer goes to a string made at start-up, so recording a
    // failure allocates nothing.
    if (!error_) error_ = &errorText(why);
    // What the engine built may be half done: it is let go whole.
    if (impl_) impl_->document.reset();
}

bool HtmlDocument::empty() const {
    return !impl_ || !impl_->document;
}

HtmlDocument::HtmlDocument(std::string_view html, std::string baseAddress) {
    guarded(false, [&] {
        impl_ = std::make_unique<Impl>(std::move(baseAddress));
        const PreparedPage page = preparePage(html);
        if (!page.withinBudget) {
            fail(kPageTooLarge);
            return false;
        }
        // The document keeps a pointer to the container, so Impl must stay where it is on the heap
        // while the document lives.
        impl_->document =
            litehtml::document::createFromUTF8(page.html.c_str(), &impl_->container, &engineContext());
        if (!impl_->document) {
            fail(kPageUnreadable);
        } else if (!withinBudget(measureBuilt(impl_->document->root()), page.measure.work)) {
            fail(kPageTooLarge);
        }
        return true;
    });
    if (error_) size_ = {};
}

HtmlDocument::~HtmlDocument() = default;

const std::string& HtmlDocument::error() const {
    static const std::string none;
    return error_ ? *error_ : none;
}

gfx::Size HtmlDocument::layout(double width, double height) {
    if (empty()) return size_ = {};
    // Sizes are cut to whole points and never fall below 1: 320.7 becomes 320, and 0.4 becomes 1.
    const int w = std::max(1, int(std::floor(width)));
    const int h = std::max(1, int(std::floor(height)));
    if (!needsLayout_ && w == int(layoutWidth_) && h == int(layoutHeight_)) return size_;
    return size_ = guarded(gfx::Size{}, [&] {
               impl_->container.setViewport(w, h);
               litehtml::document& doc = *impl_->document;
               // The viewport is set first and media queries are evaluated again before rendering,
               // so that the render uses the rules that fit the new size.
               doc.media_changed();
               doc.render(w);
               // Recorded only once render() has returned; an exception leaves the old values and
               // the page marked as needing layout, if it was.
               layoutWidth_ = w;
               layoutHeight_ = h;
               needsLayout_ = false;
               // For a viewport 320 wide, content 500 wide gives 500 and content 200 wide gives
               // 320. The height is the content's alone.
               return gfx::Size{double(std::max(w, doc.width())), double(doc.height())};
           });
}

void HtmlDocument::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    // Renews a stale layout at the last size, but only if there was one. This can fail and drop
    // the page, so empty() is tested afterwards.
    if (needsLayout_ && layoutWidth_ > 0) layout(layoutWidth_, layoutHeight_);
    if (empty()) return;
    guarded(false, [&] {
        HtmlCanvas canvas(ctx);
        const int x0 = int(std::floor(rect.minX())), y0 = int(std::floor(rect.minY()));
        // The clip grows outwards to whole points: from 10.4 to 20.2 it starts at 10 and is 21 -
        // 10 = 11 wide, so no partly covered edge is lost.
        const litehtml::position clip(x0, y0, int(std::ceil(rect.maxX())) - x0,
                                      int(std::ceil(rect.maxY())) - y0);
        impl_->container.setCanvas(&canvas);
        try {
            impl_->document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &clip);
        } catch (...) {
            // The canvas dies with this scope, so the container's pointer to it is cleared before
            // the exception goes on to guarded().
            impl_->container.setCanvas(nullptr);
            throw;
        }
        canvas.finish();
        impl_->container.setCanvas(nullptr);
        return true;
    });
}

std::optional<std::string> HtmlDocument::linkAt(gfx::Point point) const {
    if (empty()) return std::nullopt;
    return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
        const int x = int(std::floor(point.x)), y = int(std::floor(point.y));
        litehtml::element::ptr el = impl_->document->root()->get_element_by_point(x, y, x, y);
        // Climbs from the innermost element, so a point on bold text inside a link finds the link.
        // An anchor without an href is passed over and the climb goes on.
        for (; el; el = el->parent()) {
            const char* tag = el->get_tagName();
            if (!tag || litehtml::t_strcasecmp(tag, "a") != 0) continue;
            const char* href = el->get_attr("href");
            if (!href) continue;
            return impl_->container.resolve(href);
        }
        return std::nullopt;
    });
}

std::optional<gfx::Rect> HtmlDocument::anchorBox(std::string_view name) const {
    if (name.empty() || empty()) return std::nullopt;
    return guarded(std::optional<gfx::Rect>(), [&] {
        std::optional<gfx::Rect> found;
        walk(impl_->document->root(), [&](const litehtml::element::ptr& el) {
            // Makes the first match in document order win: walk() still offers the siblings that
            // follow it.
            if (found) return false;
            const char* id = el->get_attr("id");
            const char* tag = el->get_tagName();
            const char* anchorName =
                tag && litehtml::t_strcasecmp(tag, "a") == 0 ? el->get_attr("name") : nullptr;
            if ((id && name == id) || (anchorName && name == anchorName)) {
                found = boxOf(el);
                return false;
            }
            return true;
        });
        return found;
    });
}

std::optional<gfx::Color> HtmlDocument::canvasColor() const {
    if (empty()) return std::nullopt;
    return guarded(std::optional<gfx::Color>(), [&]() -> std::optional<gfx::Color> {
        const litehtml::element::ptr root = impl_->document->root();
        if (!root) return std::nullopt;
        litehtml::element::ptr from = root;
        const litehtml::background* own = root->get_background(true);
        // A fully transparent colour counts as no background. Only then is the first body child of
        // the root asked; if that has none either, there is no colour.
        if (!own || own->m_color.alpha == 0) {
            from = nullptr;
            for (std::size_t i = 0; i < root->get_children_count() && !from; ++i)
                if (auto child = root->get_child(int(i)); child && child->is_body()) from = child;
        }
        const litehtml::background* bg = from ? from->get_background(true) : nullptr;
        if (!bg || bg->m_color.alpha == 0) return std::nullopt;
        return HtmlCanvas::colorOf(bg->m_color);
    });
}

const std::string& HtmlDocument::title() const {
    static const std::string none;
    return empty() ? none : impl_->container.title();
}

const std::string& HtmlDocument::baseAddress() const {
    static const std::string none;
    // Tests impl_ and not empty(), so the address outlives a page that failed.
    return impl_ ? impl_->container.baseAddress() : none;
}

std::string HtmlDocument::visibleText() const {
    if (empty()) return {};
    return guarded(std::string(), [&] {
        std::string out;
        const auto newLine = [&out] {
            // Never adds a second line end in a row: two paragraphs "a" and "b" give "a", one line
            // end, "b", though both the close of the first and the start of the second ask for
            // one.
            if (!out.empty() && out.back() != '\n') out += '\n';
        };
        std::function<void(const litehtml::element::ptr&)> visit = [&](const litehtml::element::ptr& el) {
            if (el->get_display() == litehtml::display_none) return;
            if (el->is_break()) {
                out += '\n';
                return;
            }
            const std::size_t n = el->get_children_count();
            if (n == 0) {
                litehtml::tstring text;
                el->get_text(text);
                if (el->is_white_space()) {
                    // A run of white space elements leaves one space, and none at the start of a
                    // line.
                    if (!out.empty() && out.back() != '\n' && out.back() != ' ') out += ' ';
                } else {
                    out += text;
                }
                return;
            }
            const bool block = isBlockDisplay(el->get_display());
            if (block) newLine();
            for (std::size_t i = 0; i < n; ++i)
                visit(el->get_child(int(i)));
            if (block) newLine();
        };
        visit(impl_->document->root());
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    });
}

std::vector<std::string> HtmlDocument::wantedImages() const {
    if (empty()) return {};
    return guarded(std::vector<std::string>(), [&] {
        std::vector<std::string> out;
        for (const auto& address : impl_->container.imageOrder()) {
            const auto* slot = impl_->container.imageSlot(address);
            // A slot leaves the list once it is settled; the others keep the container's order.
            if (slot && !slot->settled) out.push_back(address);
        }
        return out;
    });
}

void HtmlDocument::setImage(const std::string& address, gfx::ImagePtr image) {
    if (empty()) return;
    guarded(false, [&] {
        // Set only when the container reports a change that matters, and never cleared here;
        // layout() clears it.
        if (impl_->container.setImage(address, std::move(image))) needsLayout_ = true;
        return true;
    });
}

} // namespace html
