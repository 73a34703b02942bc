/*
 * Holds what a tab shows and tells one listener when that changes. The setters for title, images,
 * badge and enabled state end in notify, which runs the handler synchronously; the constructors
 * and setTag don't call it.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gfx {
class Image;
}

namespace ui {

enum class TabBarSystemItem {
    None,
    More,
    Favorites,
    Featured,
    TopRated,
    Recents,
    Contacts,
    History,
    Bookmarks,
    Search,
    Downloads,
    MostRecent,
    MostViewed
};

// A tab's title, image, badge and tag.
class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, std::shared_ptr<const gfx::Image> image, int tag)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}
    TabBarItem(TabBarSystemItem item, int tag);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& selectedImage() const { return selectedImage_; }
    void setFinishedSelectedImage(std::shared_ptr<const gfx::Image> selected,
                                  std::shared_ptr<const gfx::Image> unselected);
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge);
    int tag() const { return tag_; }
    // Doesn't run the change handler, unlike the other setters.
    void setTag(int tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    TabBarSystemItem systemItem() const { return systemItem_; }

    // There is room for one handler: a new one replaces the old, and an empty function ends the
    // notifications.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    std::string title_;
    std::shared_ptr<const gfx::Image> image_;
    // Null until setFinishedSelectedImage supplies one.
    std::shared_ptr<const gfx::Image> selectedImage_;
    // No value and an empty string are distinct states here.
    std::optional<std::string> badge_;
    int tag_ = 0;
    bool enabled_ = true;
    TabBarSystemItem systemItem_ = TabBarSystemItem::None;
    std::function<void()> changed_;

    void notify() {
        if (changed_) changed_();
    }
};

} // namespace ui
