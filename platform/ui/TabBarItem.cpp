/*
 * Each setter stores its value first and then calls notify, so the change handler reads the new
 * state.
 */
#include "ui/TabBarItem.h"

namespace ui {

TabBarItem::TabBarItem(TabBarSystemItem item, int tag) : tag_(tag), systemItem_(item) {
    // Only this system item gets a title here; the others start with an empty one.
    if (item == TabBarSystemItem::More) title_ = "更多";
}

void TabBarItem::setTitle(std::string title) {
    title_ = std::move(title);
    notify();
}
void TabBarItem::setImage(std::shared_ptr<const gfx::Image> image) {
    image_ = std::move(image);
    notify();
}
// Replaces both images before the single notification, so the handler doesn't see a mixed pair.
void TabBarItem::setFinishedSelectedImage(std::shared_ptr<const gfx::Image> selected,
                                          std::shared_ptr<const gfx::Image> unselected) {
    selectedImage_ = std::move(selected);
    image_ = std::move(unselected);
    notify();
}
void TabBarItem::setBadgeValue(std::optional<std::string> badge) {
    badge_ = std::move(badge);
    notify();
}
void TabBarItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    notify();
}

} // namespace ui
