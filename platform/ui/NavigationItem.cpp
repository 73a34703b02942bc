/*
 * Each setter stores its value and then calls notify(), which runs the change handler if there is
 * one; the store comes first so that a handler reading the item back sees the new value. Setting
 * an equal value notifies again.
 */
#include "ui/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    notify();
}
void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    notify();
}
void NavigationItem::setPrompt(std::string prompt) {
    prompt_ = std::move(prompt);
    notify();
}
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
    left_ = std::move(item);
    notify();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool) {
    right_ = std::move(item);
    notify();
}
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    notify();
}
void NavigationItem::setHidesBackButton(bool hides, bool) {
    hidesBackButton_ = hides;
    notify();
}

} // namespace ui
