#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Color.h"

namespace gfx {
class Image;
}

namespace ui {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem {
    None,
    Done,
    Cancel,
    Edit,
    Save,
    Add,
    FlexibleSpace,
    FixedSpace,
    Compose,
    Reply,
    Action,
    Organize,
    Bookmarks,
    Search,
    Refresh,
    Stop,
    Camera,
    Trash,
    Play,
    Pause,
    Rewind,
    FastForward,
};

// A button on a navigation bar or toolbar: a title, an image, a system item
// (Done, flexible or fixed space, ...) or a custom view, with a target and an
// action. Not a view itself: the bar that shows it makes the view.
//
// The target is not owned; its owner clears it (setTarget(nullptr, {})) before
// it goes away.
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem* sender)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, BarButtonItemStyle style, const void* target = nullptr,
                  Action action = {});
    BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style,
                  const void* target = nullptr, Action action = {});
    BarButtonItem(BarButtonSystemItem item, const void* target = nullptr, Action action = {});
    explicit BarButtonItem(std::shared_ptr<View> customView);

    template <class... Args>
    static std::shared_ptr<BarButtonItem> create(Args&&... args) {
        return std::make_shared<BarButtonItem>(std::forward<Args>(args)...);
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    BarButtonSystemItem systemItem() const { return systemItem_; }
    // The fixed width of a FixedSpace item (0: the default).
    double width() const { return width_; }
    void setWidth(double width);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::optional<gfx::Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> tint);

    const void* target() const { return target_; }
    void setTarget(const void* target, Action action);
    template <class T>
    void setTarget(T* target, void (T::*action)()) {
        setTarget(static_cast<const void*>(target),
                  [target, action](BarButtonItem*) { (target->*action)(); });
    }
    template <class T>
    void setTarget(T* target, void (T::*action)(BarButtonItem*)) {
        setTarget(static_cast<const void*>(target),
                  [target, action](BarButtonItem* s) { (target->*action)(s); });
    }

    // What a tap on the item's view does: calls the action when enabled.
    void trigger();

    // The title shown: the title, or the system item's own text.
    std::string displayTitle() const;
    bool isSpace() const {
        return systemItem_ == BarButtonSystemItem::FlexibleSpace ||
               systemItem_ == BarButtonSystemItem::FixedSpace;
    }

    // The bar showing the item sets this to hear of changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    std::string title_;
    std::shared_ptr<const gfx::Image> image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    BarButtonSystemItem systemItem_ = BarButtonSystemItem::None;
    double width_ = 0;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    int tag_ = 0;
    std::optional<gfx::Color> tint_;
    const void* target_ = nullptr;
    Action action_;
    std::function<void()> changed_;

    void notify() {
        if (changed_) changed_();
    }
};

} // namespace ui
