#pragma once

#include <functional>

#include "ui/View.h"

namespace ui {

class ViewController;

// The plumbing a container controller (navigation, tab bar) shares for the
// one child whose view fills its content area.

// A container's root view: runs layout whenever it is laid out.
class ContainerView : public View {
public:
    ContainerView(const gfx::Rect& frame, std::function<void()> layout)
        : View(frame), layout_(std::move(layout)) {}
    void layoutSubviews() override {
        if (layout_) layout_();
    }

private:
    std::function<void()> layout_;
};

// Makes to the child on screen in container, in place of shown: to's view is
// loaded, willShow runs, then (while the container is visible) the old child
// hears it disappears and to that it appears, around layout, which places
// to's view. False when nothing changed hands: the container's view is not
// loaded (shown is cleared) or to is already shown (layout runs again).
bool switchContentChild(ViewController& container, ViewController*& shown, ViewController* to, bool animated,
                        const std::function<void()>& willShow, const std::function<void()>& layout);

// Puts to's view into content (below `above`), taking shown's view out when it
// is another's; shown becomes to. Returns to's view for the caller to size,
// or null when there is no child.
View* placeContentChild(View& content, ViewController*& shown, ViewController* to, View* above);

} // namespace ui
