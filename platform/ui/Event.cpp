/*
 * Filters the event's touches by view or window, keeping their order; the results are raw pointers
 * whose ownership stays with the event.
 */
#include "ui/Event.h"

#include "ui/Touch.h"

namespace ui {

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (const auto& t : touches_)
        if (t->view() == view) out.push_back(t.get());
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet out;
    for (const auto& t : touches_)
        if (t->window() == window) out.push_back(t.get());
    return out;
}

} // namespace ui
