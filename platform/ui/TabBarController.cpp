/*
 * Keeps one selected index in step with the child controllers, the items on the bar and the view
 * in the content area. Taps on the bar and on the overflow rows both lead to setSelectedIndex,
 * which arranges the "more" navigation stack, then refreshes the bar and swaps the content. While
 * there is a "more" tab, screenFor maps kMoreIndex and the indexes from 4 on to the same screen. A
 * navigation stack borrowed for that screen goes back through returnLentStack before another index
 * is selected, before the controllers are replaced and on destruction.
 */
#include "ui/TabBarController.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Text.h"

#include "ui/ContainerContent.h"
#include "ui/Screen.h"

namespace ui {

// The "更多" list: one row per controller beyond the bar's first four.
class MoreListController : public ViewController {
public:
    explicit MoreListController(TabBarController& tabs) : tabs_(tabs) { setTitle("更多"); }
    void loadView() override;
    // Built anew at each appearance, so the rows follow changed titles and controllers.
    void viewWillAppear(bool) override { rebuild(); }
    void rebuild();

private:
    // Must outlive this list; it holds the list through its "more" navigation controller.
    TabBarController& tabs_;
};

namespace {

class MoreRow : public Control {
public:
    MoreRow(const gfx::Rect& frame, std::string title) : Control(frame), title_(std::move(title)) {
        setBackgroundColor(gfx::Color::whiteColor());
    }
    std::string displayedText() const override { return title_; }
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::string title_;
};

} // namespace

void MoreListController::loadView() {
    auto v = View::create(Screen::mainScreen().applicationFrame());
    v->setBackgroundColor(gfx::Color::whiteColor());
    setView(v);
}

void MoreListController::rebuild() {
    View* list = view();
    list->removeAllSubviews();
    const auto& all = tabs_.viewControllers();
    constexpr double kRowHeight = 44;
    double y = 0;
    // With 7 controllers the rows stand for indexes 4, 5 and 6 and lie at y 0, 44 and 88.
    for (std::size_t i = TabBarController::kMaxTabs - 1; i < all.size(); ++i) {
        const auto& vc = all[i];
        std::string title = vc->tabBarItem().title();
        // A tab item without a title falls back on its controller's own title.
        if (title.empty()) title = vc->title();
        auto row = View::create<MoreRow>(gfx::Rect(0, y, list->bounds().width(), kRowHeight), title);
        row->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
        row->setTag(int(i));
        // The row captures its index by value, in the same numbering that setSelectedIndex takes.
        row->addTarget(
            nullptr, [this, i](Control*) { tabs_.setSelectedIndex(i); }, ControlEvents::TouchUpInside);
        list->addSubview(row);
        y += kRowHeight;
    }
}

TabBarController::TabBarController() = default;

// The bar is shared with the view tree and may outlive this object, so its delegate pointer is
// cleared. A lent stack goes back to its tab, which others may still hold.
TabBarController::~TabBarController() {
    if (tabBar_) tabBar_->setDelegate(nullptr);
    returnLentStack();
}

TabBar& TabBarController::tabBar() {
    if (!tabBar_) {
        const gfx::Rect app = Screen::mainScreen().applicationFrame();
        tabBar_ =
            View::create<TabBar>(gfx::Rect(0, app.height() - TabBar::kHeight, app.width(), TabBar::kHeight));
        tabBar_->setDelegate(this);
        // updateBarItems does nothing until the bar exists, so controllers set earlier get their
        // items here.
        updateBarItems();
    }
    return *tabBar_;
}

// Makes the navigation controller and moreItem_ together, so code that needs the item calls this
// first.
NavigationController& TabBarController::moreNavigationController() {
    if (!more_) {
        more_ = std::make_shared<NavigationController>(std::make_shared<MoreListController>(*this));
        moreItem_ = std::make_shared<TabBarItem>(TabBarSystemItem::More, 0);
        more_->setTabBarItem(moreItem_);
    }
    return *more_;
}

void TabBarController::loadView() {
    auto container =
        View::create<ContainerView>(Screen::mainScreen().applicationFrame(), [this] { layoutContent(); });
    container->setBackgroundColor(gfx::Color::black());
    TabBar& bar = tabBar();
    container->addSubview(tabBar_);
    (void)bar;
    // The view has to be set before layoutContent, which returns at once while no view is loaded.
    setView(container);
    layoutContent();
}

// Takes the old screen down first, then swaps the children, then shows the new selection. The old
// index is kept where it still fits.
void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    ViewController* old = shown_;
    const auto previous = controllers_;
    if (old && isVisible()) old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded() && isViewLoaded() && old->view()->superview() == view())
        old->view()->removeFromSuperview();
    if (old && isVisible()) old->endAppearanceTransition();
    shown_ = nullptr;
    for (const auto& vc : childViewControllers()) {
        (void)vc;
    }
    // Must run while controllers_ still holds the lending tab, because lent_ is a plain pointer to
    // it.
    returnLentStack();
    while (!childViewControllers().empty())
        childViewControllers().back()->removeFromParentViewController();
    if (more_) more_->popToRootViewControllerAnimated(false);
    controllers_.clear();
    // Null entries and this controller itself are dropped, which lets the other methods
    // dereference entries of controllers_ unchecked.
    for (auto& vc : controllers)
        if (vc && vc.get() != this) controllers_.push_back(std::move(vc));
    for (const auto& vc : controllers_)
        addChildViewController(vc);
    if (hasMoreTab()) addChildViewController(moreNavigationController().shared_from_this());
    // Index 3 with two new controllers becomes 1; an empty list gives 0.
    selectedIndex_ = controllers_.empty() ? 0 : std::min(selectedIndex_, controllers_.size() - 1);
    // An index from 4 on would need its page stacked on the "more" controller, which only
    // setSelectedIndex does, so the selection starts over at the first tab.
    if (hasMoreTab() && selectedIndex_ >= kMaxTabs - 1) selectedIndex_ = 0;
    updateBarItems();
    showSelected();
}

// Gives the borrowed pages back to their tab, including pages pushed meanwhile: a "more" stack of
// list, root, detail returns root, detail. Without a loan it changes no stack.
void TabBarController::returnLentStack() {
    if (!lent_ || !more_) {
        lent_ = nullptr;
        return;
    }
    NavigationController* owner = lent_;
    lent_ = nullptr;
    const auto stack = more_->viewControllers();
    // The first entry is the "more" list itself and stays behind.
    std::vector<std::shared_ptr<ViewController>> back(stack.begin() + (stack.empty() ? 0 : 1), stack.end());
    // If the user went back to the list, the root is no longer in the stack; it is put back so
    // that the tab doesn't end up empty.
    if (lentRoot_ && (back.empty() || back.front() != lentRoot_)) back.insert(back.begin(), lentRoot_);
    lentRoot_.reset();
    // The pages leave the "more" stack before their owner takes them, so that they aren't in two
    // navigation controllers at once.
    more_->popToRootViewControllerAnimated(false);
    owner->setViewControllers(std::move(back));
}

ViewController* TabBarController::screenFor(std::size_t index) const {
    if (index == kMoreIndex) return more_.get();
    if (index >= controllers_.size()) return nullptr;
    if (hasMoreTab() && index >= kMaxTabs - 1) return more_.get();
    return controllers_[index].get();
}

// Unlike screenFor, this gives the tab's own controller even while its pages are shown on the
// "more" controller.
ViewController* TabBarController::selectedViewController() const {
    if (selectedIndex_ == kMoreIndex) return more_.get();
    return selectedIndex_ < controllers_.size() ? controllers_[selectedIndex_].get() : nullptr;
}

void TabBarController::setSelectedViewController(ViewController* controller) {
    for (std::size_t i = 0; i < controllers_.size(); ++i)
        if (controllers_[i].get() == controller) return setSelectedIndex(i);
    // A controller that is neither a tab nor the "more" controller leaves the selection as it is.
    if (more_ && controller == more_.get()) setSelectedIndex(kMoreIndex);
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index != kMoreIndex && index >= controllers_.size()) return;
    if (index == kMoreIndex && !hasMoreTab()) return;
    // Selecting the current index again skips this block and so keeps the pages already pushed.
    if (hasMoreTab() && index != selectedIndex_) {
        NavigationController& more = moreNavigationController();
        returnLentStack();
        // Also removes a plain controller pushed for the former selection, which returnLentStack
        // doesn't handle because nothing was lent.
        more.popToRootViewControllerAnimated(false);
        if (index != kMoreIndex && index >= kMaxTabs - 1) {
            const auto& vc = controllers_[index];
            std::vector<std::shared_ptr<ViewController>> stack{more.viewControllers().front()};
            if (auto* nav = dynamic_cast<NavigationController*>(vc.get())) {
                // A copy, since the next line empties the tab's stack. The pages must leave it
                // before the "more" controller takes them.
                const auto lent = nav->viewControllers();
                nav->setViewControllers({});
                stack.insert(stack.end(), lent.begin(), lent.end());
                lent_ = nav;
                lentRoot_ = lent.empty() ? nullptr : lent.front();
            } else {
                stack.push_back(vc);
            }
            more.setViewControllers(std::move(stack));
        }
    }
    selectedIndex_ = index;
    updateBarItems();
    showSelected();
}

// Has to follow each change of controllers_ or selectedIndex_. Five controllers fill the bar by
// themselves; six give four items and "more".
void TabBarController::updateBarItems() {
    if (!tabBar_) return;
    std::vector<std::shared_ptr<TabBarItem>> items;
    const std::size_t shown = hasMoreTab() ? kMaxTabs - 1 : controllers_.size();
    for (std::size_t i = 0; i < shown; ++i)
        items.push_back(controllers_[i]->tabBarItemShared());
    if (hasMoreTab()) {
        // Called for its side effect: it makes moreItem_ on first use.
        moreNavigationController();
        items.push_back(moreItem_);
    }
    tabBar_->setItems(items);
    if (hasMoreTab() && (selectedIndex_ == kMoreIndex || selectedIndex_ >= kMaxTabs - 1))
        tabBar_->setSelectedItem(moreItem_.get());
    else if (selectedIndex_ < shown)
        tabBar_->setSelectedItem(items[selectedIndex_].get());
    else
        tabBar_->setSelectedItem(nullptr);
}

std::vector<ViewController*> TabBarController::childrenOnScreen() const {
    if (ViewController* vc = screenFor(selectedIndex_)) return {vc};
    return {};
}

// Without a controller on screen the base class decides.
bool TabBarController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const {
    ViewController* vc = screenFor(selectedIndex_);
    return vc ? vc->acceptsOrientation(o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

InterfaceOrientationMask TabBarController::supportedInterfaceOrientations() const {
    ViewController* vc = screenFor(selectedIndex_);
    return vc ? vc->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

void TabBarController::showSelected() {
    switchContentChild(*this, shown_, screenFor(selectedIndex_), false, {}, [this] { layoutContent(); });
}

// Runs from the container's layout callback and after a change of selection, so it has to give the
// same result when repeated.
void TabBarController::layoutContent() {
    if (!isViewLoaded()) return;
    View* container = view();
    const gfx::Rect b = container->bounds();
    TabBar& bar = tabBar();
    if (bar.superview() != container) container->addSubview(tabBar_);
    ViewController* to = screenFor(selectedIndex_);
    // A pushed controller that asks for it hides the bar.
    bool hideForPush = false;
    if (auto* nav = dynamic_cast<NavigationController*>(to)) {
        const auto& stack = nav->viewControllers();
        // Starts at 1 because the root wasn't pushed. One page that asks for it is enough, even
        // when another page lies above it.
        for (std::size_t i = 1; i < stack.size(); ++i)
            hideForPush = hideForPush || stack[i]->hidesBottomBarWhenPushed();
    }
    // Only a change of the pushed pages' wish moves the bar: a subclass that
    // hid or showed it by hand keeps its choice.
    if (hideForPush != hiddenForPush_) {
        hiddenForPush_ = hideForPush;
        bar.setHidden(hideForPush);
    }
    bar.setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    View* content = placeContentChild(*container, shown_, to, tabBar_.get());
    if (!content) return;
    // With a height of 480 and a visible bar the content gets 480 less TabBar::kHeight; a hidden
    // bar leaves it all 480.
    const double h = bar.isHidden() ? b.height() : b.height() - TabBar::kHeight;
    content->setFrame({0, 0, b.width(), std::max(0.0, h)});
}

void TabBarController::didSelectItem(TabBar&, TabBarItem& item) {
    // kMoreIndex doubles as "no ordinary tab matched"; the check after the loop then tells the
    // "more" item from an unknown one, which is ignored.
    std::size_t index = kMoreIndex;
    const std::size_t shown = hasMoreTab() ? kMaxTabs - 1 : controllers_.size();
    for (std::size_t i = 0; i < shown; ++i)
        if (controllers_[i]->tabBarItemShared().get() == &item) index = i;
    if (index == kMoreIndex && &item != moreItem_.get()) return;
    ViewController* vc = index == kMoreIndex ? more_.get() : controllers_[index].get();
    if (!vc) return;
    if (delegate_ && !delegate_->shouldSelectViewController(*this, *vc)) {
        // Puts the highlight back on the tab that is still selected.
        updateBarItems();
        return;
    }
    // Tapping the selected tab again takes its navigation stack back to the root.
    if (screenFor(index) == screenFor(selectedIndex_) && index == selectedIndex_) {
        if (auto* nav = dynamic_cast<NavigationController*>(vc)) nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    // Also reported when the selected tab was tapped again.
    if (delegate_) delegate_->didSelectViewController(*this, *vc);
}

} // namespace ui

namespace ui {
namespace {

void MoreRow::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    if (isHighlighted()) {
        ctx.setFillColor(gfx::Color::hex(0x2a7ae2));
        ctx.fillRect(b);
    }
    static const gfx::Font font = gfx::Font::boldSystem(17);
    const gfx::Color text = isHighlighted() ? gfx::Color::whiteColor() : gfx::Color::black();
    // The text starts 15 from the left and leaves 30 on the right for the chevron: in a row 320
    // wide it ends at 290, and the chevron spans 300 to 305.
    gfx::drawTextInRect(ctx, title_,
                        {15, (b.height() - font.lineHeight()) / 2, b.width() - 45, font.lineHeight()}, font,
                        text, gfx::TextAlignment::Left, gfx::LineBreak::TailTruncation);
    // Disclosure chevron and separator.
    ctx.setStrokeColor(isHighlighted() ? gfx::Color::whiteColor() : gfx::Color::gray());
    ctx.setLineWidth(2.5);
    ctx.beginPath();
    ctx.moveTo(b.maxX() - 20, b.midY() - 5);
    ctx.addLineTo(b.maxX() - 15, b.midY());
    ctx.addLineTo(b.maxX() - 20, b.midY() + 5);
    ctx.strokePath();
    ctx.setFillColor(gfx::Color::white(0.85));
    ctx.fillRect({15, b.height() - 1, b.width() - 15, 1});
}

} // namespace
} // namespace ui
