/*
 * Places tabs side by side in a scroll view between two arrow buttons and scrolls to bring the
 * selected one into view. reloadData drops the old controls and loads the data again, addTab puts
 * a control into the scroll view, and layoutSubviews sets the frames and content size and decides
 * whether the arrows show. Paging and selection then move only the content offset, working from
 * the sizes of the last layout.
 */
#include "shell/kpTabStrip.h"

#include <algorithm>

#include "gfx/Image.h"
#include "shell/kpStripTab.h"

kpTabStrip::kpTabStrip() : kpTabStrip(gfx::Rect{}) {}

kpTabStrip::kpTabStrip(const gfx::Rect& frame) : kpMenuBar(frame) {
    init();
}

kpTabStrip::~kpTabStrip() {
    overflowLeft_->removeTarget(this);
    overflowRight_->removeTarget(this);
}

void kpTabStrip::init() {
    opaqueView_->removeFromSuperview();
    scrollView_ = ui::View::create<ui::ScrollView>();
    scrollView_->setBackgroundColor(gfx::Color::clear());
    scrollView_->setOpaque(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setPagingEnabled(true);
    addSubview(scrollView_);

    overflowLeft_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    overflowLeft_->setImage(gfx::Image::named("elementScrollArrowLeft.png"), ui::ControlState::Normal);
    overflowLeft_->addTarget(this, &kpTabStrip::prePage, ui::ControlEvents::TouchUpInside);
    addSubview(overflowLeft_);

    overflowRight_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    overflowRight_->setImage(gfx::Image::named("elementScrollArrowRight.png"), ui::ControlState::Normal);
    overflowRight_->addTarget(this, &kpTabStrip::nextPage, ui::ControlEvents::TouchUpInside);
    addSubview(overflowRight_);

    contentInsets = {};
}

void kpTabStrip::setBgImage(std::string name) {
    bgImage_ = std::move(name);
    setNeedsDisplay();
}

kpTabBase* kpTabStrip::selectTab() const {
    // The index can be out of range, for instance with no tabs, so it is checked before the
    // access.
    return validIndex(selectedIndex_) ? tabs_[selectedIndex_].get() : nullptr;
}

kpTabClass kpTabStrip::tabClassForItem(const kpbaseTabItem&) const {
    return &kpStripTab::initWithTabItem;
}

void kpTabStrip::addTab(std::shared_ptr<kpTabBase> tab) {
    scrollView_->addSubview(std::move(tab));
}

void kpTabStrip::reloadData() {
    // The old controls are unwired while tabs_ still lists them; after the clear they could not be
    // reached from here.
    for (auto& tab : tabs_)
        unwire(*tab);
    tabs_.clear();
    scrollView_->removeAllSubviews();
    loadData();
}

void kpTabStrip::layoutSubviews() {
    const double w = width(), h = height();
    tabSize_.height = h;
    const double arrowY = (h - kArrowSize) / 2;
    overflowLeft_->setFrame({contentInsets.left, arrowY, kArrowSize, kArrowSize});
    overflowRight_->setFrame({w - contentInsets.right - kArrowSize, arrowY, kArrowSize, kArrowSize});
    scrollView_->setFrame({contentInsets.left + kArrowSize, contentInsets.top,
                           w - 2 * (contentInsets.left + kArrowSize), validHeight()});
    double sum = 0;
    for (const auto& tab : tabs_) {
        tab->setFrame({sum, 0, tabSize_.width, tabSize_.height});
        sum += tabSize_.width + kTabGap;
    }
    // sum includes the gap after the last tab. The height is one point less than the scroll
    // view's, so the content has no room to scroll vertically.
    scrollView_->setContentSize({sum, scrollView_->frame().height() - 1});
    // With zero insets and a width of 320 the scroll view is 280 wide: three tabs of 70 give 240
    // and fit, four give 320 and bring up the arrows.
    const bool overflow = sum > scrollView_->frame().width();
    overflowLeft_->setHidden(!overflow);
    overflowRight_->setHidden(!overflow);
    loadDefaultSelected();
}

void kpTabStrip::setSelectedIndex(std::uint32_t index) {
    const std::uint32_t before = selectedIndex_;
    kpMenuBar::setSelectedIndex(index);
    if (selectedIndex_ == before) return;
    kpTabBase* tab = selectTab();
    const gfx::Rect frame = scrollView_->frame();
    const gfx::Size content = scrollView_->contentSize();
    // Before the first layout the height is 0 and the tab frames mean nothing yet; content that
    // fits needs no scrolling.
    if (!tab || frame.height() == 0 || content.width <= frame.width()) return;
    const gfx::Rect f = tab->frame();
    const double offset = scrollView_->contentOffset().x;
    // A tab is scrolled to only when more than a fifth of its width is cut off. In a view 280 wide
    // at offset 0, the fourth tab spans 240 to 310; 240 + 56 exceeds 280, so the offset becomes 30
    // and its right edge meets the view's.
    if (f.x() + 0.2 * f.width() < offset) {
        scrollView_->setContentOffset({f.x(), 0}, true);
    } else if (f.x() + 0.8 * f.width() > offset + frame.width()) {
        scrollView_->setContentOffset({f.maxX() - frame.width(), 0}, true);
    }
}

void kpTabStrip::nextPage() {
    const double fw = scrollView_->frame().width();
    const double cw = scrollView_->contentSize().width;
    const double offset = scrollView_->contentOffset().x;
    if (cw > offset + fw) {
        // Stops at the last full page and wraps to the start on the next press: with content 720
        // and width 280, offset 280 goes to 440, then to 0.
        scrollView_->setContentOffset({std::min(offset + fw, cw - fw), 0}, true);
    } else {
        scrollView_->setContentOffset({0, 0}, true);
    }
}

void kpTabStrip::prePage() {
    const double fw = scrollView_->frame().width();
    const double cw = scrollView_->contentSize().width;
    const double offset = scrollView_->contentOffset().x;
    if (offset != 0) {
        scrollView_->setContentOffset({std::max(offset - fw, 0.0), 0}, true);
    } else {
        // At the start it wraps to the end; the lower bound of 0 prevents a negative offset when
        // the content is narrower than the view.
        scrollView_->setContentOffset({std::max(cw - fw, 0.0), 0}, true);
    }
}

void kpTabStrip::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    gfx::ImagePtr image = gfx::Image::named(bgImage_);
    if (!image) return;
    image->stretchable(60, 0)->drawInRect(context, {0, 1, width(), height() - 1});
}
