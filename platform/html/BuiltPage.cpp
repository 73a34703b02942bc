#include "html/BuiltPage.h"

#include <algorithm>
#include <vector>

#include "html/PageBudget.h"

namespace html {

namespace {

// Boxes the engine places again for the floats inside el, whose line so far
// holds `line` boxes that do not wrap: a float placed in a line makes it
// place again what the line holds before it. (el is within the depth that
// measureBuilt() allows.)
std::uint64_t boxesPlacedAgain(const litehtml::element::ptr& el, std::uint64_t& line) {
    const litehtml::white_space space = el->get_white_space();
    const bool wraps = space != litehtml::white_space_nowrap && space != litehtml::white_space_pre;
    std::uint64_t again = 0;
    for (std::size_t i = 0, n = el->get_children_count(); i < n; ++i) {
        const litehtml::element::ptr child = el->get_child(int(i));
        if (!child) continue;
        const litehtml::style_display display = child->get_display();
        if (child->is_break()) {
            line = 0;
        } else if (display == litehtml::display_inline_text) {
            if (!wraps) ++line;
        } else if (child->get_float() == litehtml::float_none && display == litehtml::display_inline) {
            again += boxesPlacedAgain(child, line);
        } else {
            // A float, or a box of lines of its own.
            if (child->get_float() != litehtml::float_none) again += line;
            std::uint64_t own = 0;
            again += boxesPlacedAgain(child, own);
            if (child->get_float() == litehtml::float_none && display != litehtml::display_inline_block)
                line = 0;
        }
    }
    return again;
}

// Whether the engine keeps the floats inside el apart from those around it:
// the root, the body, a float, an inline block, a table cell, a box placed
// absolutely or fixed, or one whose overflow is not visible.
bool holdsFloats(const litehtml::element::ptr& el) {
    const litehtml::style_display display = el->get_display();
    const litehtml::element_position position = el->get_element_position();
    return !el->have_parent() || el->is_body() || el->get_float() != litehtml::float_none ||
           display == litehtml::display_inline_block || display == litehtml::display_table_cell ||
           position == litehtml::element_position_absolute || position == litehtml::element_position_fixed ||
           el->get_overflow() > litehtml::overflow_visible;
}

} // namespace

BuiltMeasure measureBuilt(const litehtml::element::ptr& root) {
    BuiltMeasure m;
    // The boxes that hold floats: the floats and the other boxes each holds.
    struct Holder {
        std::uint64_t floats = 0, boxes = 0;
    };
    std::vector<Holder> holders(1);
    struct Box {
        litehtml::element::ptr el;
        std::size_t depth;
        std::uint64_t layouts; // how many times the tables it is in lay it out
        std::size_t holder;    // in holders
    };
    std::vector<Box> todo{{root, 1, 1, 0}};
    while (!todo.empty()) {
        auto [el, depth, layouts, holder] = std::move(todo.back());
        todo.pop_back();
        if (!el) continue;
        const litehtml::style_display display = el->get_display();
        m.work += display == litehtml::display_inline_text ? PageBudget::textPieceWork(depth)
                                                           : PageBudget::elementWork(depth);
        m.work += (layouts - 1) * PageBudget::kTableLayoutWork;
        m.depth = std::max(m.depth, depth);
        if (el->get_float() != litehtml::float_none) {
            ++m.floats;
            const std::uint64_t k = ++holders[holder].floats;
            m.floatWork += k * k * PageBudget::kFloatEdgeWork;
        } else {
            ++holders[holder].boxes;
        }
        if (!withinBudget(m, 0)) {
            m.over = true;
            return m;
        }
        // (Past kMaxWork a box costs more than the budget: layouts stays small.)
        if (display == litehtml::display_table || display == litehtml::display_inline_table)
            layouts = std::min(layouts * PageBudget::kTableLayoutFactor, BuiltMeasure::kMaxWork);
        if (el != root && holdsFloats(el)) {
            holder = holders.size();
            holders.emplace_back();
        }
        const std::size_t n = el->get_children_count();
        for (std::size_t i = 0; i < n; ++i)
            todo.push_back({el->get_child(int(i)), depth + 1, layouts, holder});
    }
    if (m.floats == 0) return m;
    for (const Holder& h : holders)
        m.floatWork += h.floats * h.boxes * PageBudget::kFloatBoxWork;
    std::uint64_t line = 0;
    m.floatWork += boxesPlacedAgain(root, line) * PageBudget::kFloatRelayoutWork;
    return m;
}

bool withinBudget(const BuiltMeasure& built, std::uint64_t scanned) {
    return !built.over && built.work <= BuiltMeasure::kMaxWork && built.depth <= BuiltMeasure::kMaxDepth &&
           built.floats <= PageBudget::kMaxFloats && scanned <= PageBudget::kMaxWork &&
           built.floatWork <= PageBudget::kMaxWork - scanned;
}

} // namespace html
