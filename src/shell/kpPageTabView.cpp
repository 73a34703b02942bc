/*
 * Keeps a pop-up's icon tabs in pages and slides it up from the top edge of the bottom bar.
 * addPage() grows three parallel vectors, and a page's index in them is also its button's tag. A
 * tap turns that tag back into currentPage_, and setPageItems() hands the matching group to the
 * base class. addPage() itself hands over no items; that happens in show() or on a page tap.
 */
#include "shell/kpPageTabView.h"

#include "foundation/DelayedCall.h"
#include "gfx/Image.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "ui/Animation.h"
#include "ui/Label.h"

namespace {
constexpr const char* kDarkPage = "pageDark.png";
constexpr const char* kLightPage = "pageLight.png";
} // namespace

kpPageTabView::kpPageTabView() : kpPageTabView(gfx::Rect{}) {}

kpPageTabView::kpPageTabView(const gfx::Rect& frame) : kpTabView(frame) {
    barType_ = kPagedPopupGrid;
}

// The buttons are shared and button_array() exposes them, so one can outlive this view while its
// target is still a bare this.
kpPageTabView::~kpPageTabView() {
    for (auto& b : buttons_)
        b->removeTarget(this);
}

void kpPageTabView::addPage(const std::string& title, std::vector<std::shared_ptr<kpbaseTabItem>> tabs) {
    tabGroups_.push_back(std::move(tabs));
    titles_.push_back(title);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button is not in the list yet, so an empty list means this is the first page, which
    // matches currentPage_ starting at 0.
    button->setBackgroundImage(gfx::Image::named(buttons_.empty() ? kLightPage : kDarkPage),
                               ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::black(), ui::ControlState::Selected);
    button->titleLabel().setFont(gfx::Font::boldSystem(16));
    button->setTitle(title, ui::ControlState::Normal);
    // The light page button is the current page's: its title is dark.
    button->setSelected(buttons_.empty());
    button->setTag(int(buttons_.size()));
    button->addTarget(this, &kpPageTabView::pageTouchDown, ui::ControlEvents::TouchUpInside);
    addSubview(button);
    buttons_.push_back(std::move(button));
    setNeedsLayout();
}

void kpPageTabView::setPageItems() {
    if (currentPage_ >= 0 && std::size_t(currentPage_) < tabGroups_.size()) {
        setItems(tabGroups_[std::size_t(currentPage_)]);
    } else {
        // With no pages added, the grid gets an empty list instead of an index past the end.
        setItems({});
    }
}

void kpPageTabView::show(bool animated, ui::View* view, ui::View* upView) {
    if (!view) return;
    cancelPending();
    setPageItems();
    willShow();
    const double W = Settings().screenWidth;
    const double H = view->bounds().height();
    // The start frame has its top at the bar's top, and the animation lifts it by kHeight. With a
    // view 480 high and a bar of 50, y would go from 430 to 250.
    setFrame({0, H - kBottomBarHeight, W, kHeight});
    const auto self = sharedFromThis();
    if (upView && upView->superview() == view) {
        view->bringSubviewToFront(upView);
        view->insertSubviewBelow(self, upView);
    } else {
        if (upView && upView->superview()) upView->superview()->bringSubviewToFront(upView);
        view->addSubview(self);
    }
    // The backdrop is placed relative to this view, so the view must already be inside its parent.
    view->insertSubviewBelow(makeBackdrop(), this);
    const double duration = animated ? kAnimationDuration : 0;
    ui::Animation::beginAnimations("showTabView");
    ui::Animation::setAnimationDuration(duration);
    setFrame({0, H - kHeight - kBottomBarHeight, W, kHeight});
    ui::Animation::commitAnimations();
    if (animated) {
        foundation::performAfterDelay(this, "didShow", duration, [this] { didShow(); });
    } else {
        didShow();
    }
}

void kpPageTabView::pageTouchDown(ui::Button* button) {
    if (!button) return;
    const int page = button->tag();
    if (page < 0 || std::size_t(page) >= tabGroups_.size()) return;
    currentPage_ = page;
    // Darkening the whole row first means the previous page need not be remembered.
    for (auto& b : buttons_) {
        b->setBackgroundImage(gfx::Image::named(kDarkPage), ui::ControlState::Normal);
        b->setSelected(false);
    }
    button->setBackgroundImage(gfx::Image::named(kLightPage), ui::ControlState::Normal);
    button->setSelected(true);
    setPageItems();
    loadData();
    setNeedsLayout();
    layoutIfNeeded();
}

void kpPageTabView::layoutSubviews() {
    layoutGrid();
    const double W = Settings().screenWidth;
    const std::size_t m = buttons_.size();
    if (m > 0) {
        // One or two buttons leave 50 points more free on the right. At a width of 320, three
        // pages give 304 / 3, cut to a step of 101 and buttons 93 wide at x 8, 109 and 210; two
        // give a step of 127.
        const double available = m >= 3 ? W - 16 : W - 66;
        const double step = double(std::int32_t(available / double(m)));
        for (std::size_t k = 0; k < m; ++k)
            buttons_[k]->setFrame({8 + double(k) * step, 8, step - 8, 32});
    }
    // The origin is kept, so a layout pass does not move the view away from where show() put it.
    setFrame({x(), y(), W, kHeight});
}

void kpPageTabView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    if (gfx::ImagePtr back1 = gfx::Image::named("popmenu_back1.png")) {
        back1->stretchable(15, 0)->drawInRect(context, b);
    }
    if (gfx::ImagePtr back2 = gfx::Image::named("popmenu_back2.png")) {
        back2->stretchable(14, 0)->drawInRect(context,
                                              {b.x() + 1, b.y() + 36, b.width() - 2, b.height() - 36});
    }
    DrawLine(context, 0, 0, std::int32_t(b.width()), 0, gfx::Color::white(0.5, 0.6));
}
