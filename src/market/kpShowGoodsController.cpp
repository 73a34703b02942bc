/*
 * Shows one stock as a row of pages side by side in a paging scroll view, framed by a title bar, a
 * quote strip and a bottom bar, or by a vertical bar in landscape. pageControl_ holds the current
 * page, and the layout, the page loading and the title all read it, so it is set before they run.
 * Pages are made when they or a neighbour are first needed, and are then kept in viewControllers_.
 * A tap on the page control arrives in changePage, a swipe in scrollViewDidScroll; both load the
 * page with its neighbours and hand over through setCurrentPage. pageControlUsed_ keeps
 * programmatic scrolls from being taken for swipes, and bScrollViewing_ holds back relayout during
 * a drag.
 */
#include "market/kpShowGoodsController.h"

#include "foundation/UserDefaults.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpPicCurController.h"
#include "market/detail/kpPicHisController.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "shell/TradingSession.h"
#include "shell/WatchList.h"
#include "shell/kpPageTabView.h"
#include "shell/kpTabBarController.h"
#include "ui/Animation.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

#include <cmath>

// ---- Construction

kpShowGoodsController::kpShowGoodsController(std::shared_ptr<stockSelf> stock) {
    // Goes straight to the base, since the override would also enter the stock among the recent
    // ones; there are no views or pages to update yet.
    kpBaseController::setStock(std::move(stock));
    setDelegatingViewAutoresize(true);
}

// The views hold plain pointers back to this object and are shared, so they may outlive it; each
// link is cut here. The null checks cover a controller whose view was never loaded.
kpShowGoodsController::~kpShowGoodsController() {
    if (scrollView_) scrollView_->setDelegate(nullptr);
    if (popScrollView_) popScrollView_->setDelegate(nullptr);
    if (verticalBar_) {
        // Both links are cleared before dismiss, so that the dismissal can't call back into a
        // half-destroyed controller.
        verticalBar_->setDelegate(nullptr);
        verticalBar_->setController(nullptr);
        verticalBar_->dismiss(false);
    }
    if (titleQuoteView_) titleQuoteView_->setDelegate(nullptr);
    if (popMenu_) popMenu_->removeFromSuperview();
}

// The list comes from one source at a time: setting either clears the other. An engaged stockList_
// wins in stockCount and stockAt even when it is empty.
void kpShowGoodsController::setStockArray(std::vector<std::shared_ptr<ZELStock>> rows) {
    stockArray_ = std::move(rows);
    stockList_.reset();
}

void kpShowGoodsController::setStockList(std::vector<std::shared_ptr<stockSelf>> stocks) {
    stockList_ = std::move(stocks);
    stockArray_.clear();
}

std::size_t kpShowGoodsController::stockCount() const {
    return stockList_ ? stockList_->size() : stockArray_.size();
}

// Null for an index past the end and for an empty row. Rows of stockArray_ are converted at each
// call, while entries of stockList_ are returned as they are held.
std::shared_ptr<stockSelf> kpShowGoodsController::stockAt(std::size_t index) const {
    if (index >= stockCount()) return nullptr;
    if (stockList_) return (*stockList_)[index];
    const auto& row = stockArray_[index];
    return row ? row->toStockSelf() : nullptr;
}

void kpShowGoodsController::setStock(std::shared_ptr<stockSelf> stock) {
    kpBaseController::setStock(std::move(stock));
    // A null stock goes no further: the views and pages keep what they show and nothing is added
    // to the recent stocks.
    if (!stock_) return;
    AddRecentStock(stock_.get());
    // Before loadView there are no views to refresh. Nothing is lost: loadView gives stock_ to the
    // quote strip, and loadScrollViewWithPage gives it to each page it makes.
    if (!isViewLoaded()) return;
    titleQuoteView_->setStock(stock_);
    titleQuoteView_->updateResult();
    if (auto* cur = curController(); cur && cur->isViewLoaded()) {
        cur->curView()->cleanStockInfo();
        cur->curView()->setStock(stock_);
    }
    if (auto* his = hisController(); his && his->isViewLoaded()) his->hisView()->cleanStockInfo();
    // Only pages already made are told; an empty slot gets the stock when it is filled.
    for (auto& controller : viewControllers_)
        if (controller) controller->setStock(stock_);
    updateTradeButtons();
    pageControl_->setNumberOfPages(kPages);
    pageControl_->updateDots();
    updateWatchButton();
}

bool kpShowGoodsController::isTradeFirstLogin() {
    return foundation::UserDefaults::standard().boolForKey("is_first_login");
}

bool kpShowGoodsController::isPortrait() const {
    return ui::isPortrait(interfaceOrientation());
}

// ---- Pages

kpBaseController* kpShowGoodsController::pageController(std::int32_t page) const {
    // Out of range gives null, as does a page not made yet, so callers may ask for currentPage() +
    // 1 without a check but must test the result.
    if (page < 0 || page >= kPages) return nullptr;
    return viewControllers_[std::size_t(page)].get();
}

kpPicCurController* kpShowGoodsController::curController() const {
    return dynamic_cast<kpPicCurController*>(pageController(PageIntraday));
}

kpPicHisController* kpShowGoodsController::hisController() const {
    return dynamic_cast<kpPicHisController*>(pageController(PageKline));
}

std::int32_t kpShowGoodsController::currentPage() const {
    return pageControl_ ? pageControl_->currentPage() : PageIntraday;
}

std::int32_t kpShowGoodsController::pageOfController(const ui::ViewController* controller) const {
    // The test of controller matters: a null argument would otherwise match the first slot that is
    // still empty.
    for (std::int32_t p = 0; p < kPages; ++p)
        if (controller && viewControllers_[std::size_t(p)].get() == controller) return p;
    return -1;
}

// Needs the quote strip, pager and vertical bar to exist, as the chart pages are given plain
// pointers to them. loadScrollViewWithPage ensures this by returning early until the view is
// loaded.
std::shared_ptr<kpBaseController> kpShowGoodsController::makePage(std::int32_t page) {
    auto& pages = kpDetailPages::shared();
    auto made = [&](const kpDetailPages::Maker& maker, const char* name) -> std::shared_ptr<kpBaseController> {
        // A maker that isn't registered, or that returns null, leads to the placeholder, so a slot
        // is never left empty.
        if (maker)
            if (auto controller = maker(*this)) return controller;
        return std::make_shared<kpDetailPlaceholderPage>(name);
    };
    switch (page) {
    case PageSearch:
        return made(pages.search, "股票查询");
    case PageIntraday: {
        auto cur = std::make_shared<kpPicCurController>();
        cur->setCheckObserver(titleQuoteView_.get());
        cur->setScrollView(scrollView_.get());
        cur->setBsDelegate(this);
        cur->setGoodsController(this);
        return cur;
    }
    case PageKline: {
        auto his = std::make_shared<kpPicHisController>();
        his->setCheckObserver(titleQuoteView_.get());
        his->setVerticalBar(verticalBar_.get());
        his->setGoodsController(this);
        return his;
    }
    case PageTicks:
        return made(pages.bargain, "分笔成交");
    default:
        return made(pages.f10, "F10");
    }
}

gfx::Rect kpShowGoodsController::contentRect() {
    const gfx::Rect b = view()->bounds();
    // 98 is the 44 of the title bar plus the 54 of the quote strip, and 146 adds the 48 of the
    // bottom bar: a height of 480 leaves 334.
    if (isPortrait()) return {0, 98, b.width(), b.height() - 146};
    return {kpVerticalBarView::kWidth, 0, b.width() - kpVerticalBarView::kWidth, b.height() - 58};
}

void kpShowGoodsController::loadScrollViewWithPage(std::int32_t page) {
    // Out-of-range pages are ignored, which lets callers load p - 1 and p + 1 at either end of the
    // row.
    if (page < 0 || page >= kPages || !isViewLoaded()) return;
    const gfx::Rect b = view()->bounds();
    const double W = b.width(), H = b.height();
    const std::int32_t c = currentPage();
    const bool portrait = isPortrait();
    gfx::Rect frame;
    // Away from the search, the frame depends only on the current page. In portrait, 156 is 98
    // above, 48 for the bottom bar and 10 for the page control: with a height of 480 the pager
    // runs from 98 to 422. On the search page the bars are hidden, and the frame also depends on
    // the page being loaded.
    if (c != 0)
        frame = portrait ? gfx::Rect{0, 98, W, H - 156} : gfx::Rect{kpVerticalBarView::kWidth, 0, W - 54, H - 58};
    else if (page == 0)
        frame = portrait ? gfx::Rect{0, 0, W, H} : gfx::Rect{0, 0, W, H - 10};
    else
        frame = portrait ? gfx::Rect{0, 0, W, H - 48} : gfx::Rect{0, 0, W, H - 58};
    scrollView_->setFrame(frame);

    auto& slot = viewControllers_[std::size_t(page)];
    const bool existed = slot != nullptr;
    if (!existed) {
        slot = makePage(page);
        // The page has its stock before its view is first asked for below.
        slot->setStock(stock_);
    }
    if (portrait) {
        // Visibility follows the current page c, not the page being loaded, so loading a neighbour
        // can't hide or show the bars wrongly.
        titlebar_->setHidden(c == 0);
        titleQuoteView_->setHidden(c == 0);
    } else {
        titlebar_->setHidden(true);
        titleQuoteView_->setHidden(true);
        verticalBar_->setHidden(c == 0);
    }
    bottomView_->setHidden(c == 0);

    ui::View* pageView = slot->view();
    // Pages lie side by side at multiples of the pager's width: with a width of 320, page 2 starts
    // at 640.
    pageView->setFrame({frame.width() * page, 0, frame.width(), frame.height()});
    // A view is attached once. One already in place is laid out immediately, so it fits the new
    // frame before it is scrolled to.
    if (!pageView->superview())
        scrollView_->addSubview(slot->viewShared());
    else if (existed)
        pageView->setNeedsLayout(), pageView->layoutIfNeeded();
}

void kpShowGoodsController::setFirstPage() {
    if (!isViewLoaded()) return;
    pageControl_->setCurrentPage(PageIntraday);
    view()->setNeedsLayout();
    layoutAllView();
    pageControlUsed_ = false;
}

void kpShowGoodsController::setLastPageBeforSearch() {
    if (!isViewLoaded()) return;
    // A remembered 0 would lead back to the search itself, so the intraday page stands in for it.
    pageControl_->setCurrentPage(pageBeforSearch_ == 0 ? PageIntraday : pageBeforSearch_);
    layoutAllView();
    pageControlUsed_ = false;
}

// Prepares the page to the right of the current one before it is swiped to. That page must have
// been made already, which the layout in setFirstPage does; without one, only the flag is cleared.
void kpShowGoodsController::setSecondWillAppear() {
    const std::int32_t next = currentPage() + 1;
    if (auto* controller = pageController(next)) {
        controller->setStock(stock_);
        controller->viewWillAppear(false);
    }
    pageControlUsed_ = false;
}

void kpShowGoodsController::setCurrentPage() {
    if (auto* controller = pageController(currentPage())) {
        setTitle();
        controller->setStock(stock_);
        controller->viewWillAppear(false);
        // A socketed page gets no viewDidAppear outside the trading session; other pages get it at
        // any time.
        if (!(controller->socketed() && IsOutsideTradingSession())) controller->viewDidAppear(false);
    }
    pageControlUsed_ = false;
}

void kpShowGoodsController::scrollToPage(std::int32_t page, bool animated) {
    const gfx::Rect f = scrollView_->frame();
    if (animated) {
        ui::Animation::beginAnimations("changePage");
        ui::Animation::setAnimationDuration(0.5);
    }
    // Not animated by itself, because the surrounding animation block gives the movement its half
    // second.
    scrollView_->scrollRectToVisible({f.width() * page, 0, f.width(), f.height()}, false);
    if (animated) ui::Animation::commitAnimations();
}

void kpShowGoodsController::changePage(ui::Control* sender) {
    const std::int32_t p = currentPage();
    // The search page is never remembered, so setLastPageBeforSearch has a page to go back to.
    if (p != 0) pageBeforSearch_ = p;
    // The current page is loaded last because each call sets the pager's frame. On the search
    // page, in portrait, loading page 1 leaves the frame 48 short and loading page 0 then restores
    // the full height.
    loadScrollViewWithPage(p - 1);
    loadScrollViewWithPage(p + 1);
    loadScrollViewWithPage(p);
    // The scroll is programmatic and ends at once (no deceleration follows to
    // clear the flag): it must not feed back into the swipe handling, and the
    // next swipe must be tracked again.
    if (sender) pageControlUsed_ = true;
    scrollToPage(p, true);
    pageControlUsed_ = false;
    // The page the scroll shows takes over here (the K-line page asks for its
    // bars from its appearance).
    setCurrentPage();
    syncBarPage(p);
}

void kpShowGoodsController::syncBarPage(std::int32_t page) {
    // The vertical bar numbers its entries differently: page 1 is its entry 1, page 2 its entry 0,
    // page 3 its entry 2. The search page has no entry, and its -1 is never used because page 0
    // returns first.
    static constexpr std::int32_t kBarPageOf[kPages] = {-1, 1, 0, 2, 3};
    if (page <= 0 || page >= kPages) return;
    verticalBar_->setNCurrentPage(kBarPageOf[page]);
    verticalBar_->setNeedsLayout();
}

void kpShowGoodsController::scrollViewDidScroll(ui::ScrollView& sv) {
    // popScrollView_ has the same delegate, so its scrolls are sorted out here.
    if (&sv != scrollView_.get() || pageControlUsed_) return;
    const double width = sv.frame().width();
    // Before the first layout the width may be 0, and the division below needs a positive one.
    if (width <= 0) return;
    // The page changes at the halfway point. With a width of 320, an offset of 479 gives floor(319
    // / 320) + 1 = 1, and 480 gives floor(320 / 320) + 1 = 2.
    const auto page = std::int32_t(std::floor((sv.contentOffset().x - width / 2) / width) + 1);
    // Scroll events keep coming during a swipe; comparing with the current page makes the handover
    // below run once per page change.
    if (page < 0 || page >= kPages || page == currentPage()) return;
    if (page == PageIntraday && !isPortrait()) bScrollViewing_ = false;
    pageControl_->setCurrentPage(page);
    if (page != 0) pageBeforSearch_ = page;
    loadScrollViewWithPage(page - 1);
    loadScrollViewWithPage(page + 1);
    loadScrollViewWithPage(page);
    if (auto* controller = pageController(page)) controller->viewWillDisappear(false);
    // Away from the search, its results and keyboard are dropped. The cast gives null, and the
    // step is skipped, if the search page isn't made yet or is a placeholder.
    if (page != 0)
        if (auto* search = dynamic_cast<kpDetailSearchPage*>(pageController(PageSearch))) {
            search->clearSearchResult();
            search->resignKeyboard();
        }
    setCurrentPage();
    syncBarPage(page);
}

void kpShowGoodsController::scrollViewWillBeginDragging(ui::ScrollView& sv) {
    if (&sv == scrollView_.get()) bScrollViewing_ = true;
}

void kpShowGoodsController::scrollViewDidEndDecelerating(ui::ScrollView& sv) {
    if (&sv != scrollView_.get()) return;
    bScrollViewing_ = false;
    pageControlUsed_ = false;
}

// ---- View

void kpShowGoodsController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    root->setBackgroundColor(MyColor::rgbBackGround());
    initBottomBar();
    initTitleBar();
    initVerticalBar();

    titleQuoteView_ = ui::View::create<kpTitleQuoteView>();
    titleQuoteView_->setBackgroundColor(gfx::Color::clear());
    titleQuoteView_->setStock(stock_);
    titleQuoteView_->setDelegate(this);
    // Stays hidden until loadScrollViewWithPage shows it, in portrait on a page other than the
    // search.
    titleQuoteView_->setHidden(true);
    root->addSubview(titleQuoteView_);

    scrollView_ = ui::View::create<ui::ScrollView>();
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBounces(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDelegate(this);
    scrollView_->setMultipleTouchEnabled(true);
    scrollView_->setClipsToBounds(true);
    root->addSubview(scrollView_);

    pageControl_ = ui::View::create<kpPageControl>();
    pageControl_->setNumberOfPages(kPages);
    // Set before the target is attached, so this first choice doesn't run changePage while the
    // screen is still being built.
    pageControl_->setCurrentPage(PageIntraday);
    pageControl_->addTarget(this, &kpShowGoodsController::changePage, ui::ControlEvents::ValueChanged);
    pageControlUsed_ = false;
    root->addSubview(pageControl_);

    popScrollView_ = ui::View::create<ui::ScrollView>();
    popScrollView_->setPagingEnabled(true);
    popScrollView_->setShowsHorizontalScrollIndicator(false);
    popScrollView_->setShowsVerticalScrollIndicator(false);
    popScrollView_->setScrollsToTop(true);
    popScrollView_->setDelegate(this);
    popScrollView_->setScrollEnabled(false);
    popScrollView_->setHidden(true);
    root->addSubview(popScrollView_);
    updateTradeButtons();
    updateWatchButton();
}

void kpShowGoodsController::viewDidLoad() {
    kpBaseController::viewDidLoad();
    curControlType_ = OverlayNone;
}

void kpShowGoodsController::viewWillAppear(bool animated) {
    kpBaseController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(true);
    // Each appearance starts again on the intraday page. This must come before
    // setSecondWillAppear, which counts from the current page and needs its neighbour made.
    setFirstPage();
    setSecondWillAppear();
}

void kpShowGoodsController::viewDidAppear(bool animated) {
    kpBaseController::viewDidAppear(animated);
    setTitle();
}

void kpShowGoodsController::viewWillDisappear(bool animated) {
    kpBaseController::viewWillDisappear(animated);
    // Every page made is told, not just the current one, as a neighbour may have been sent
    // viewWillAppear too.
    for (auto& controller : viewControllers_)
        if (controller) controller->viewWillDisappear(animated);
}

void kpShowGoodsController::layoutSubviewsForView(DelegatingView& root) {
    kpBaseController::layoutSubviewsForView(root);
    // layoutAllView scrolls to the current page, which would pull the pager from under the finger
    // during a drag.
    if (!bScrollViewing_) layoutAllView();
}

void kpShowGoodsController::layoutAllView() {
    if (!isViewLoaded()) return;
    const gfx::Rect b = view()->bounds();
    const double W = b.width(), H = b.height();
    const bool portrait = isPortrait();
    if (portrait) {
        verticalBar_->setHidden(true);
        verticalBar_->dismiss(false);
        bottomView_->setFrame({0, H - 48, W, 48});
    } else {
        verticalBar_->setHidden(false);
        // While isChildMenu() holds, the bar keeps the frame it has.
        if (!verticalBar_->isChildMenu()) verticalBar_->setFrame({0, 0, kpVerticalBarView::kWidth, H});
        bottomView_->setFrame({56, H - 48, W - 56, 48});
    }
    layoutBtmView();
    if (portrait)
        titlebar_->setFrame({0, 0, W, 44});
    else
        titlebar_->setHidden(true);
    const std::int32_t p = currentPage();
    // The control sits on top of the 48-high bottom bar: with a height of 480 it takes 422 to 432.
    // On the search page that bar is hidden, so it drops to the lower edge, 470 to 480.
    pageControl_->setFrame(p == 0 ? gfx::Rect{80, H - 10, W - 160, 10} : gfx::Rect{80, H - 58, W - 160, 10});
    titleQuoteView_->setFrame({0, 44, W, 54});
    placeTitleBarItems(W);

    if (p != 0) pageBeforSearch_ = p;
    pageControl_->setNumberOfPages(kPages);
    loadScrollViewWithPage(p - 1);
    loadScrollViewWithPage(p + 1);
    loadScrollViewWithPage(p);
    const gfx::Rect content = contentRect();
    // Read only after the loads above, since they set the pager's frame.
    const gfx::Rect pager = scrollView_->frame();
    // The height stays below the frame's, so the pager moves sideways only.
    scrollView_->setContentSize({pager.width() * kPages, pager.height() - 10});
    // A page's offset depends on the width, so each layout scrolls to it again; the flag keeps
    // that scroll out of the swipe handling.
    pageControlUsed_ = true;
    scrollView_->scrollRectToVisible({content.width() * p, 0, content.width(), content.height()}, false);
    pageControlUsed_ = false;
    layoutPopView();
    if (p != 0)
        if (auto* search = dynamic_cast<kpDetailSearchPage*>(pageController(PageSearch))) search->resignKeyboard();
    setTitle();
    syncBarPage(p);
}

// ---- Rotation

bool kpShowGoodsController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const {
    return o != ui::InterfaceOrientation::PortraitUpsideDown;
}

void kpShowGoodsController::willRotateToInterfaceOrientation(ui::InterfaceOrientation o, double duration) {
    if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(true);
    // An open menu is closed without animation before the screen turns.
    if (popMenu_ && popMenu_->isShowing()) popMenu_->dismiss(false);
}

void kpShowGoodsController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o,
                                                                      double duration) {
    if (ui::isPortrait(o))
        if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(true);
    // Only the current page takes part in the rotation animation; its neighbours are fitted by the
    // layout in didRotateFromInterfaceOrientation.
    if (auto* controller = pageController(currentPage()))
        controller->willAnimateRotationToInterfaceOrientation(o, duration);
    kpBaseController::willAnimateRotationToInterfaceOrientation(o, duration);
}

void kpShowGoodsController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    kpBaseController::didRotateFromInterfaceOrientation(from);
    // Called directly, not through layoutSubviewsForView, so the new bounds are applied even while
    // bScrollViewing_ is set.
    layoutAllView();
    if (isPortrait())
        if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(true);
}
