#pragma once

#include <memory>
#include <vector>

#include "gfx/Context.h"
#include "trade/products/JNPopupMenuItem.h"
#include "ui/View.h"

class JNPopupMenu;
class JNPopupMenuOverlayView;

namespace ui {
class Button;
}

class JNPopupMenuDelegate {
public:
    virtual ~JNPopupMenuDelegate() = default;
    virtual void popupMenuWillAppear(JNPopupMenu& menu) {}
    virtual void popupMenuDidAppear(JNPopupMenu& menu) {}
    virtual void popupMenuWillDisappear(JNPopupMenu& menu) {}
    virtual void popupMenuDidDisappear(JNPopupMenu& menu) {}
};

// A small dark bar of items side by side with an arrow pointing at a spot:
// above the spot with the arrow down, or below it with the arrow up when
// there is no room above. A tap on an item performs it and closes the menu;
// a tap anywhere else closes it. Build it once, show it many times.
class JNPopupMenu : public ui::View {
public:
    static constexpr int kArrowDown = 0;
    static constexpr int kArrowUp = 1;
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHighlighted = 1;

    explicit JNPopupMenu(std::vector<std::shared_ptr<JNPopupMenuItem>> items = {});
    ~JNPopupMenu() override;

    void setItems(std::vector<std::shared_ptr<JNPopupMenuItem>> items);
    const std::vector<std::shared_ptr<JNPopupMenuItem>>& items() const { return items_; }
    // Shows the menu pointing at the point of the view.
    void showInView(ui::View* view, gfx::Point point);
    void dismiss();
    // The item of the button (its tag) performs its action; then dismiss.
    void performAction(ui::Button* button);
    gfx::Size actualSize() const;
    void reloadSubViews();
    bool isShowing() const { return !overlayView_.expired(); }

    int arrowDirect() const { return arrowDirect_; }
    double cornerRadius = 8;
    double arrowSize = 12;
    bool animationEnabled = true;
    JNPopupMenuDelegate* delegate = nullptr;
    JNPopupMenuOverlayView* overlayView() const { return overlayView_.lock().get(); }

    // The background of the whole menu with the arrow down, drawn into the
    // context (the menu's bounds); the arrow-up form is its mirror image.
    void drawPopupBackground(gfx::Context& context, int state) const;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    void drawLeftSeparator(gfx::Context& context, double x, int state) const;
    void drawRightSeparator(gfx::Context& context, double x, int state) const;
    void finishDismiss();

    std::vector<std::shared_ptr<JNPopupMenuItem>> items_;
    std::vector<ui::Button*> buttons_; // subviews
    int arrowDirect_ = kArrowDown;
    // The host view owns the overlay while the menu shows (and the overlay the menu).
    std::weak_ptr<JNPopupMenuOverlayView> overlayView_;
};

// The clear layer over the host view that closes the menu on a tap outside it.
class JNPopupMenuOverlayView : public ui::View {
public:
    explicit JNPopupMenuOverlayView(const gfx::Rect& frame);
    JNPopupMenu* popupMenu = nullptr;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
};
