#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Image.h"
#include "locator/CSTouchView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class CSPopoverView;

// Supplies a popover's entries and hears taps on them.
class CSPopoverViewDelegate {
public:
    virtual ~CSPopoverViewDelegate() = default;
    // countFromPopoverView: the number of entries (0: nothing to show).
    virtual int countFromPopoverView(CSPopoverView& popover) { return 0; }
    // popoverView:index: the picture of an entry (none: "save.png").
    virtual gfx::ImagePtr popoverView(CSPopoverView& popover, int index) { return nullptr; }
    // selectedImageFromPopoverView: the marked entry.
    virtual int selectedImageFromPopoverView(CSPopoverView& popover) { return 0; }
    // popoverView:setIndex: an entry was tapped.
    virtual void popoverViewSetIndex(CSPopoverView& popover, int index) {}
};

// A panel of picture buttons, three to a row, that grows out of the button
// that opened it, marks the delegate's current entry and reports taps; it
// stays open until the close button (laid over the opening button) or the
// dimmed backdrop is tapped. It covers the window's first subview while
// shown and rebuilds its entries from the delegate each time.
class CSPopoverView : public ui::View, public CSTouchViewDelegate {
public:
    static constexpr int kFirstEntryTag = 200;
    static constexpr double kAnimationDuration = 0.2;

    explicit CSPopoverView(const gfx::Rect& frame = {});

    CSPopoverViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CSPopoverViewDelegate* delegate) { delegate_ = delegate; }
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size) { contentSize_ = size; }

    void reloadViews();
    void presentPopoverFromView(ui::View& from);
    void dismissPopoverAnimated(bool animated);
    void dismissPopover();
    void clickImage(ui::Button* entry);
    void clickCancel();
    void touchCancel(CSTouchView& touchView) override;

    bool isShown() const { return superview() != nullptr; }
    ui::View& contentView() const { return *contentView_; }
    ui::Button& cancelButton() const { return *cancelButton_; }
    ui::ImageView& selectedImage() const { return *selectedImage_; }
    const std::vector<std::shared_ptr<ui::Button>>& imagesArray() const { return imagesArray_; }

private:
    CSPopoverViewDelegate* delegate_ = nullptr;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> contentBackImageView_;
    std::shared_ptr<CSTouchView> touchView_;
    std::shared_ptr<ui::View> window_;
    std::shared_ptr<ui::View> parentView_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::ImageView> selectedImage_;
    std::vector<std::shared_ptr<ui::Button>> imagesArray_;
    int perRowNums_ = 3;
    gfx::Size contentSize_;
    gfx::Rect panelFrame_;
    std::uint64_t dismissing_ = 0;
};
