/*
 * Holds the contents of one menu entry and works out the size the menu gives it; the factories
 * fill in the parts they are given and leave the rest empty.
 */
#include "trade/products/JNPopupMenuItem.h"

#include <algorithm>

#include "gfx/Text.h"
#include "ui/View.h"

JNPopupMenuItem::JNPopupMenuItem(std::string title, std::shared_ptr<const gfx::Image> image,
                                 std::shared_ptr<ui::View> customView, Action action)
    : title(std::move(title)), image(std::move(image)), action(std::move(action)), customView(std::move(customView)) {}

std::shared_ptr<JNPopupMenuItem> JNPopupMenuItem::itemWithTitle(std::string title, Action action) {
    return std::make_shared<JNPopupMenuItem>(std::move(title), nullptr, nullptr, std::move(action));
}

std::shared_ptr<JNPopupMenuItem> JNPopupMenuItem::itemWithImage(std::shared_ptr<const gfx::Image> image,
                                                                Action action) {
    return std::make_shared<JNPopupMenuItem>(std::string(), std::move(image), nullptr, std::move(action));
}

std::shared_ptr<JNPopupMenuItem> JNPopupMenuItem::itemWithTitle(std::string title,
                                                                std::shared_ptr<const gfx::Image> image,
                                                                Action action) {
    return std::make_shared<JNPopupMenuItem>(std::move(title), std::move(image), nullptr, std::move(action));
}

std::shared_ptr<JNPopupMenuItem> JNPopupMenuItem::itemWithCustomView(std::shared_ptr<ui::View> view, Action action) {
    return std::make_shared<JNPopupMenuItem>(std::string(), nullptr, std::move(view), std::move(action));
}

// A font set by the caller wins; otherwise a title that shares the entry with an image gets the
// smaller one.
gfx::Font JNPopupMenuItem::actualFont() const {
    if (font) return *font;
    return !title.empty() && image ? fontForTitleWithImage() : fontForTitle();
}

gfx::Size JNPopupMenuItem::actualSize() const {
    // A custom view keeps its own size, ahead of a fixed width, which in turn comes ahead of
    // measuring.
    if (customView) return customView->frame().size;
    if (width > 0) return {width, kHeight};
    double w = 0;
    const gfx::Font f = actualFont();
    if (!title.empty()) w = gfx::measureText(title, f).width;
    if (image) w = std::max(w, image->size().width);
    if (title.empty() && !image) return {0, kHeight};
    // The padding grows with the font: a title 40 wide at size 17 gives 40 + 13 * 2 = 66. With an
    // image the size is 12, so the wider of the two gets 16 more.
    return {w + (f.size() - 4) * 2, kHeight};
}

void JNPopupMenuItem::performAction() {
    if (enabled && action) action(*this);
}
