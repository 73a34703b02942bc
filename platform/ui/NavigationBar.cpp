/*
 * Keeps a stack of navigation items and turns the top one into subviews. A change to the stack,
 * the style or the tint ends in rebuild(), which drops the button and title views and makes them
 * anew; layoutSubviews() then places them, and drawRect() paints the background and, for an item
 * without a title view, the title text between the placed buttons. Only the top item carries a
 * change handler, so editing it rebuilds the bar.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/Text.h"

namespace ui {

NavigationBar::NavigationBar() : NavigationBar(gfx::Rect(0, 0, 320, kHeight)) {}

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) {
    setAutoresizingMask(AutoresizingMask::FlexibleWidth);
}

// The handlers capture this bar, and an item may outlive it, so none may be left behind. The items
// themselves must still exist at this point.
NavigationBar::~NavigationBar() {
    for (auto* item : items_)
        watch(item, false);
}

void NavigationBar::watch(NavigationItem* item, bool on) {
    if (!item) return;
    if (on) {
        item->setChangeHandler([this] { rebuild(); });
    } else {
        item->setChangeHandler({});
    }
}

void NavigationBar::pushNavigationItem(NavigationItem* item, bool) {
    // Refusing an item already on the stack keeps each one unique, so topItem() and backItem() are
    // never the same.
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
    if (auto* top = topItem()) watch(top, false);
    items_.push_back(item);
    watch(item, true);
    rebuild();
}

NavigationItem* NavigationBar::popNavigationItemAnimated(bool) {
    if (items_.empty()) return nullptr;
    NavigationItem* gone = items_.back();
    watch(gone, false);
    items_.pop_back();
    if (auto* top = topItem()) watch(top, true);
    rebuild();
    return gone;
}

// The old items lose their handlers before the list is replaced, so one that is no longer listed
// cannot rebuild this bar. Nulls and repeats are dropped, the first place counting: {a, null, b,
// a} becomes {a, b} with b on top.
void NavigationBar::setItems(std::vector<NavigationItem*> items, bool) {
    for (auto* item : items_)
        watch(item, false);
    items_.clear();
    for (auto* item : items)
        if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    if (auto* top = topItem()) watch(top, true);
    rebuild();
}

void NavigationBar::setBarStyle(BarStyle style) {
    barStyle_ = style;
    rebuild();
}

void NavigationBar::setTintColor(std::optional<gfx::Color> tint) {
    tint_ = tint;
    rebuild();
}

void NavigationBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image) {
    backgroundImage_ = std::move(image);
    // The image matters only to drawRect(), so the subviews can stay as they are.
    setNeedsDisplay();
}

namespace {
std::shared_ptr<const gfx::Image>& sharedBackground() {
    static std::shared_ptr<const gfx::Image> image;
    return image;
}
} // namespace

// drawRect() reads the shared image each time, so a bar already on screen takes up a new one at
// its next redraw.
void NavigationBar::setDefaultBackgroundImage(std::shared_ptr<const gfx::Image> image) {
    sharedBackground() = std::move(image);
}

const std::shared_ptr<const gfx::Image>& NavigationBar::defaultBackgroundImage() {
    return sharedBackground();
}

void NavigationBar::backPressed() {
    NavigationItem* top = topItem();
    if (!top || items_.size() < 2) return;
    // Holds the bar through the delegate calls, either of which may release its last other owner.
    // The item is not held: it has to survive the pop, as didPopItem() is still given it.
    const auto keep = weak_from_this().lock();
    // A delegate may change the stack itself and answer false, as NavigationController does;
    // popping here as well would then take a second item.
    if (delegate_ && !delegate_->shouldPopItem(*this, *top)) return;
    popNavigationItemAnimated(true);
    if (delegate_) delegate_->didPopItem(*this, *top);
}

std::string NavigationBar::displayedText() const {
    const NavigationItem* top = topItem();
    return top && !top->titleView() ? top->title() : std::string();
}

void NavigationBar::rebuild() {
    // A custom or title view belongs to its item and may have moved to another parent since, so
    // only views still lying in this bar are removed.
    for (auto* v :
         {static_cast<View*>(backView_.get()), static_cast<View*>(leftView_.get()),
          static_cast<View*>(rightView_.get()), leftCustom_.get(), rightCustom_.get(), titleView_.get()})
        if (v && v->superview() == this) v->removeFromSuperview();
    backView_.reset();
    leftView_.reset();
    rightView_.reset();
    leftCustom_.reset();
    rightCustom_.reset();
    titleView_.reset();
    if (NavigationItem* top = topItem()) {
        // Fills at most one of view and custom: an item's custom view goes into the bar as it is,
        // while any other item gets a BarButtonView in the bar's tint. A missing item leaves both
        // null, which the back button test below relies on.
        auto makeView = [this](const std::shared_ptr<BarButtonItem>& item,
                               std::shared_ptr<BarButtonView>& view, std::shared_ptr<View>& custom) {
            if (!item) return;
            if (item->customView()) {
                custom = item->customView();
                addSubview(custom);
                return;
            }
            view = View::create<BarButtonView>(item);
            view->setBarTint(tint_);
            addSubview(view);
        };
        makeView(top->leftBarButtonItem(), leftView_, leftCustom_);
        // A left item takes the place of the back button. The back title comes from the item
        // below, first from its backBarButtonItem, then from its own title, then the fixed word:
        // with "Inbox" under "Letter" the button reads "Inbox".
        if (!leftView_ && !leftCustom_ && !top->hidesBackButton()) {
            if (NavigationItem* below = backItem()) {
                const auto& custom = below->backBarButtonItem();
                std::string title = custom ? custom->displayTitle() : below->title();
                if (title.empty()) title = "返回";
                // A new item is made so that the press lands in backPressed(); of a custom back
                // item only the title is used.
                auto backItem = BarButtonItem::create(title, BarButtonItemStyle::Bordered);
                backItem->setTarget(this, &NavigationBar::backPressed);
                backView_ = View::create<BarButtonView>(backItem, true);
                backView_->setBarTint(tint_);
                addSubview(backView_);
            }
        }
        makeView(top->rightBarButtonItem(), rightView_, rightCustom_);
        if (top->titleView()) {
            titleView_ = top->titleView();
            addSubview(titleView_);
        }
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    constexpr double kMargin = 5, kButtonHeight = 30;
    double leftEdge = kMargin, rightEdge = b.width() - kMargin;
    // Each placed view moves leftEdge or rightEdge towards the middle. A BarButtonView takes its
    // fitted width at 30 points high, a custom view keeps its own size, and both are held to a
    // third of the bar's width. In a 320 by 44 bar a back button 60 wide lands at x 5, y 7 and
    // moves leftEdge to 70.
    auto placeButton = [&](View* v, bool left) {
        if (!v) return;
        gfx::Size s = v->sizeThatFits({b.width() / 3, kButtonHeight});
        if (dynamic_cast<BarButtonView*>(v))
            s.height = kButtonHeight;
        else
            s = v->frame().size;
        s.width = std::min(s.width, b.width() / 3);
        const double y = (b.height() - s.height) / 2;
        if (left) {
            v->setFrame({leftEdge, y, s.width, s.height});
            leftEdge += s.width + kMargin;
        } else {
            v->setFrame({rightEdge - s.width, y, s.width, s.height});
            rightEdge -= s.width + kMargin;
        }
    };
    placeButton(backView_.get(), true);
    placeButton(leftView_.get(), true);
    placeButton(leftCustom_.get(), true);
    placeButton(rightView_.get(), false);
    placeButton(rightCustom_.get(), false);
    if (titleView_) {
        // Centred in the bar, kept clear of the buttons: one wider than the
        // room between them is narrowed to it.
        gfx::Size s = titleView_->frame().size;
        s.width = std::min(s.width, std::max(0.0, rightEdge - leftEdge));
        double x = (b.width() - s.width) / 2;
        x = std::max(x, leftEdge);
        // With edges at 70 and 210 in a 320 point bar, a view 120 wide centres at 100 and would
        // end at 220, so it moves back to 90.
        if (x + s.width > rightEdge) x = std::max(leftEdge, rightEdge - s.width);
        titleView_->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
    }
}

} // namespace ui

namespace ui {

void NavigationBar::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    if (const auto& image = backgroundImage_ ? backgroundImage_ : sharedBackground()) {
        image->drawInRect(ctx, b);
    } else {
        // A tint overrides the style's colour; both black styles share one dark base.
        const gfx::Color base = tint_.value_or(barStyle_ == BarStyle::Default ? gfx::Color::hex(0x6d84a2)
                                                                              : gfx::Color::white(0.1));
        // Moves each channel the fraction f of its way to 1: 0.4 with f 0.35 gives 0.61.
        auto lighter = [](gfx::Color c, double f) {
            return gfx::Color::rgba(c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f);
        };
        ctx.drawLinearGradient(gfx::Gradient::twoStop(lighter(base, 0.35), base), {0, 0}, {0, b.height()});
        ctx.setFillColor(gfx::Color::rgba(base.r * 0.6, base.g * 0.6, base.b * 0.6));
        ctx.fillRect({0, b.height() - 1, b.width(), 1});
    }
    const NavigationItem* top = topItem();
    if (!top || top->titleView()) return;
    // The title, centred in the bar between the buttons.
    static const gfx::Font font = gfx::Font::boldSystem(18);
    // The button frames read below are set by layoutSubviews(), so the title sits right only after
    // a layout; rebuild() asks for layout and redraw together.
    double left = 8, right = b.width() - 8;
    for (const View* v :
         {static_cast<const View*>(backView_.get()), static_cast<const View*>(leftView_.get()),
          static_cast<const View*>(leftCustom_.get())})
        if (v) left = std::max(left, v->frame().maxX() + 6);
    for (const View* v :
         {static_cast<const View*>(rightView_.get()), static_cast<const View*>(rightCustom_.get())})
        if (v) right = std::min(right, v->frame().minX() - 6);
    // The wider side's margin is used on both sides to keep the text on the bar's middle. With a
    // back button ending at 65 and nothing on the right of a 320 point bar, left is 71 and right
    // 312, so the inset is 71 and the title gets 178 points.
    const double inset = std::max(left, b.width() - right);
    const gfx::Rect area(inset, (b.height() - font.lineHeight()) / 2, std::max(0.0, b.width() - 2 * inset),
                         font.lineHeight());
    // Saving the state confines the shadow to the title.
    ctx.saveGState();
    ctx.setShadow({0, -1}, 0, gfx::Color::black().withAlpha(0.35));
    gfx::drawTextInRect(ctx, top->title(), area, font, gfx::Color::whiteColor(), gfx::TextAlignment::Center,
                        gfx::LineBreak::TailTruncation);
    ctx.restoreGState();
}

} // namespace ui
