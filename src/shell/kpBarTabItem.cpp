/*
 * Keeps one picture per control state in a map keyed by name; stateKey turns state numbers into
 * those names for both setter and getter, so the two accept the same states.
 */
#include "shell/kpBarTabItem.h"

kpBarTabItem::kpBarTabItem() = default;

kpBarTabItem::kpBarTabItem(const std::string& imageNamePrefix) {
    loadImages(imageNamePrefix);
}

void kpBarTabItem::loadImages(const std::string& prefix) {
    images_["normal"] = gfx::Image::named(prefix + ".png");
    gfx::ImagePtr mark = gfx::Image::named("menu_wdzx.png");
    images_["selected"] = mark;
    // When the mark picture is missing, the highlighted entry keeps what it had, while the
    // selected one becomes null.
    if (mark) images_["highlighted"] = mark;
}

const char* kpBarTabItem::stateKey(int state) {
    switch (state) {
    case kStateNormal:
        return "normal";
    case kStateHighlighted:
        return "highlighted";
    case kStateSelected:
        return "selected";
    default:
        return nullptr;
    }
}

void kpBarTabItem::setImage(gfx::ImagePtr image, int state) {
    // A null key means an unknown state, and the map stays untouched.
    if (const char* key = stateKey(state)) images_[key] = std::move(image);
}

gfx::ImagePtr kpBarTabItem::imageForState(int state) const {
    const char* key = stateKey(state);
    if (!key) return nullptr;
    auto it = images_.find(key);
    return it == images_.end() ? nullptr : it->second;
}
