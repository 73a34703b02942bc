/*
 * Swaps the one child view a container shows. switchContentChild wraps the caller's layout in the
 * appearance calls, and placeContentChild puts the view in place. They share shown by reference:
 * the first leaves it null before layout, so layout has to record the new child, as
 * placeContentChild does.
 */
#include "ui/ContainerContent.h"

#include "ui/ViewController.h"

namespace ui {

bool switchContentChild(ViewController& container, ViewController*& shown, ViewController* to, bool animated,
                        const std::function<void()>& willShow, const std::function<void()>& layout) {
    if (!container.isViewLoaded()) {
        shown = nullptr;
        return false;
    }
    if (to == shown) {
        layout();
        return false;
    }
    // Read once, so begin and end calls stay paired even if a callback changes visibility.
    const bool onScreen = container.isVisible();
    if (to) to->view(); // loaded before it hears that it appears
    if (willShow) willShow();
    ViewController* old = shown;
    if (onScreen && old) old->beginAppearanceTransition(false, animated);
    if (onScreen && to) to->beginAppearanceTransition(true, animated);
    if (old && old->isViewLoaded() && old->view()->superview() == container.view())
        old->view()->removeFromSuperview();
    shown = nullptr;
    layout();
    if (onScreen && old) old->endAppearanceTransition();
    if (onScreen && to) to->endAppearanceTransition();
    return true;
}

View* placeContentChild(View& content, ViewController*& shown, ViewController* to, View* above) {
    if (shown && shown != to && shown->isViewLoaded() && shown->view()->superview() == &content)
        shown->view()->removeFromSuperview();
    shown = to;
    if (!to) return nullptr;
    View* view = to->view();
    // Skipped when already in place, so repeated layouts do not reorder the siblings.
    if (view->superview() != &content) content.insertSubviewBelow(to->viewShared(), above);
    return view;
}

} // namespace ui
