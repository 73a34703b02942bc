#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/View.h"

namespace ui {

class PopoverController;
class ViewController;

enum class PopoverArrowDirection : std::uint32_t {
    Up = 1,
    Down = 2,
    Left = 4,
    Right = 8,
    Any = 15,
    Unknown = 0
};
constexpr PopoverArrowDirection operator|(PopoverArrowDirection a, PopoverArrowDirection b) {
    return PopoverArrowDirection(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool allows(PopoverArrowDirection set, PopoverArrowDirection d) {
    return (std::uint32_t(set) & std::uint32_t(d)) != 0;
}

// A view in which popovers are presented may limit where they go by
// implementing this (a view that does not lets the popover use its whole
// bounds). The area is in the view's own coordinates.
class PopoverDisplayArea {
public:
    virtual ~PopoverDisplayArea() = default;
    virtual gfx::Rect displayAreaForPopover() const = 0;
};

// Told when the user's touch outside closes a popover; only overridden
// members are used. Not owned: cleared by its owner.
class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(PopoverController& popover) { return true; }
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) {}
};

// A bubble with an arrow that shows a content controller's view next to a
// rectangle of the screen. It takes its size from the content's
// contentSizeForViewInPopover (unless popoverContentSize was set), places
// itself with the arrow up (below the rectangle) or down (above it) within
// the display area of the view it is presented in, and lies above that
// view's window content.
//
// Touches outside the bubble are not caught: the screen closes the popover
// itself (dismissPopoverAnimated), as the app's screens do. The controller
// owns its content controller and the bubble; whoever owns the controller
// dismisses it before letting go (the destructor also takes the bubble off
// the screen).
class PopoverController {
public:
    explicit PopoverController(std::shared_ptr<ViewController> content);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    void setContentViewController(std::shared_ptr<ViewController> content);
    PopoverControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PopoverControllerDelegate* delegate) { delegate_ = delegate; }

    gfx::Size popoverContentSize() const;
    void setPopoverContentSize(gfx::Size size, bool animated = false);

    // Presents next to rect (in view's coordinates). False when the view is
    // in no window.
    bool presentPopoverFromRect(const gfx::Rect& rect, View& view,
                                PopoverArrowDirection permittedArrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const;
    PopoverArrowDirection popoverArrowDirection() const { return arrow_; }
    // The bubble (in window coordinates while shown) and the content's frame
    // in it.
    View* popoverView() const { return container_.get(); }

    static constexpr double kArrowHeight = 13;
    static constexpr double kBorder = 6;

private:
    std::shared_ptr<ViewController> content_;
    PopoverControllerDelegate* delegate_ = nullptr;
    std::optional<gfx::Size> size_;
    std::shared_ptr<View> container_;
    PopoverArrowDirection arrow_ = PopoverArrowDirection::Unknown;
};

} // namespace ui
