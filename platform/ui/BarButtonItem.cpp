/*
 * Holds what a bar button shows and does, and tells the bar about changes. The setters for visible
 * properties store the value and then call notify(), which runs the bar's change handler if there
 * is one. A tap comes in through trigger(), which runs the stored action with the item as sender.
 */
#include "ui/BarButtonItem.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, const void* target, Action action)
    : title_(std::move(title)), style_(style), target_(target), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style,
                             const void* target, Action action)
    : image_(std::move(image)), style_(style), target_(target), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem item, const void* target, Action action)
    : style_(item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered),
      systemItem_(item), target_(target), action_(std::move(action)) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    notify();
}
void BarButtonItem::setImage(std::shared_ptr<const gfx::Image> image) {
    image_ = std::move(image);
    notify();
}
void BarButtonItem::setStyle(BarButtonItemStyle style) {
    style_ = style;
    notify();
}
void BarButtonItem::setWidth(double width) {
    width_ = width;
    notify();
}
void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    notify();
}
void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    notify();
}
void BarButtonItem::setTintColor(std::optional<gfx::Color> tint) {
    tint_ = tint;
    notify();
}
void BarButtonItem::setTarget(const void* target, Action action) {
    // Target and action change without notify(), since neither alters how the item looks and
    // trigger() reads the action at tap time.
    target_ = target;
    action_ = std::move(action);
}

void BarButtonItem::trigger() {
    // A disabled item or one without an action ignores the tap.
    if (!enabled_ || !action_) return;
    // Copy: the action may replace it.
    const Action action = action_;
    action(this);
}

std::string BarButtonItem::displayTitle() const {
    // An explicit title wins over the system text, so a Done item titled "OK" shows "OK".
    if (!title_.empty()) return title_;
    switch (systemItem_) {
    case BarButtonSystemItem::Done:
        return "完成";
    case BarButtonSystemItem::Cancel:
        return "取消";
    case BarButtonSystemItem::Edit:
        return "编辑";
    case BarButtonSystemItem::Save:
        return "存储";
    case BarButtonSystemItem::Add:
        return "+";
    case BarButtonSystemItem::Search:
        return "搜索";
    case BarButtonSystemItem::Refresh:
        return "刷新";
    default:
        // Items without a text of their own, such as spaces or Camera, give an empty string.
        return {};
    }
}

} // namespace ui
