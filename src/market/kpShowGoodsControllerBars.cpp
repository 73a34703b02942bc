// The detail page's bars and actions: title bar, bottom bar, titles,
// previous and next, the watch list, the search page, the function menu,
// quick trade, the sector list, the overlays and the landscape menu bar.
#include "market/kpShowGoodsController.h"

#include "foundation/Format.h"
#include "gfx/Image.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpPageControl.h"
#include "market/detail/kpPicCurController.h"
#include "market/detail/kpPicHisController.h"
#include "shell/DrawingFunctions.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "shell/QuorvelServices.h"
#include "shell/ShellFunctions.h"
#include "shell/WatchList.h"
#include "shell/kpMarketNavigator.h"
#include "shell/kpNavigationController.h"
#include "shell/kpPageTabView.h"
#include "shell/kpTabBarController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

// Zero-based position of the trade tab. selectTradeTab uses it both to find the navigation
// controller and to switch tabs; the title table in menuBarDidSelectItem spells out the same 3 for
// 委托交易, so the two must change together.
constexpr std::size_t kTradeTab = 3;

// No stock counts as neither index nor sector, so a page without a stock keeps its trade buttons
// visible.
bool isIndexOrSector(const stockSelf* stock) {
    return stock && (KTGoods::isZELZS(stock) || KTGoods::isZELBK(stock));
}

std::shared_ptr<ui::Button> makeTitleButton(const char* image, const char* title, int tag) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    if (auto picture = gfx::Image::named(image))
        button->setBackgroundImage(picture->stretchable(8, 0), ui::ControlState::Normal);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
    button->setShowsTouchWhenHighlighted(true);
    button->setTag(tag);
    return button;
}

std::shared_ptr<ui::Label> makeBlockLabel(const gfx::Rect& frame, const char* text, gfx::Color color,
                                          ui::TextAlignment alignment) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(std::string(text));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(gfx::Color::clear());
    if (auto font = FontForType(2)) label->setFont(*font);
    return label;
}

// The landscape bar's ten items and its four item pages (one per chart
// page of the pager).
std::vector<VerticalBarItem> barItems() {
    // The names are keys, not just captions: the page lists in initVerticalBar, the comparisons in
    // verticalMenuBar and the highlight calls in toggleOverlay repeat these exact strings. The
    // four items with a second picture are the ones this code passes to setHighlightedItem.
    return {
        {"周期", "1_zhouqi.png", "1_zhouqi2.png", true},
        {"指标", "1_zhibiao.png", "1_zhibiao2.png", true},
        {"分时图", "1_fenshi.png", std::nullopt, false},
        {"研报", "1_yanbao.png", "1_yanbao2.png", true},
        {"诊断", "1_zhenduan.png", "1_zhenduan2.png", true},
        {"K线图", "1_kline.png", std::nullopt, false},
        {"分笔", "1_fenbi.png", std::nullopt, false},
        {"F10", "1_f10.png", std::nullopt, false},
        {"返回", "1_return.png", std::nullopt, false},
        {"", "", std::nullopt, false},
    };
}

} // namespace

// ---- Building

ui::View* kpShowGoodsController::titleBar() const {
    return titlebar_.get();
}

// Looks only at direct children of the bottom bar. A view with the right tag that is no button is
// passed over and the search goes on. Null also means that the bar is not built yet, so callers
// check the result.
ui::Button* kpShowGoodsController::bottomButton(int tag) const {
    if (!bottomView_) return nullptr;
    for (const auto& sub : bottomView_->subviews())
        if (sub->tag() == tag)
            if (auto* button = dynamic_cast<ui::Button*>(sub.get())) return button;
    return nullptr;
}

void kpShowGoodsController::initTitleBar() {
    titlebar_ = ui::View::create<ui::ImageView>();
    titlebar_->setImage(gfx::Image::named("title_bg.png"));
    // The buttons sit inside this image view; if it took no touches itself, none would reach them.
    titlebar_->setUserInteractionEnabled(true);
    auto title = ui::View::create<ui::Label>();
    title->setTag(kTitleLabelTag);
    title->setBackgroundColor(gfx::Color::clear());
    title->setTextAlignment(ui::TextAlignment::Center);
    if (auto font = FontForType(2)) title->setFont(*font);
    title->setTextColor(gfx::Color::whiteColor());
    titlebar_->addSubview(title);
    auto back = makeTitleButton("backbutton.png", "返回", kBackTag);
    back->addTarget(this, &kpShowGoodsController::changeGroup, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(back);
    if (KTGoods::isZELBK(stock_.get())) {
        auto sector = makeTitleButton("blackbutton.png", "细节", kSectorTag);
        sector->addTarget(this, &kpShowGoodsController::bk2Group, ui::ControlEvents::TouchUpInside);
        titlebar_->addSubview(sector);
    }
    auto buy = makeTitleButton("redbutton3.png", "买", kTitleBuyTag);
    // A lambda, because quickBuy is overloaded and neither form takes a sender. The page is still
    // passed as the target, as with the member function targets above.
    buy->addTarget(static_cast<const void*>(this), [this](ui::Control*) { quickBuy(); },
                   ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(buy);
    auto sell = makeTitleButton("greenbutton3.png", "卖", kTitleSellTag);
    sell->addTarget(static_cast<const void*>(this), [this](ui::Control*) { quickSell(); },
                    ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(sell);
    view()->addSubview(titlebar_);
    // setTitle also writes to the three labels of the bottom bar. Once the view counts as loaded,
    // initBottomBar must therefore have run before this call.
    setTitle();
}

void kpShowGoodsController::placeTitleBarItems(double W) {
    struct Place {
        int tag;
        gfx::Rect frame;
    };
    // Only the title label follows the width. With W = 320 it runs from 320 * 0.25 - 10 = 70 over
    // 160 points to 230, exactly where the buy button begins.
    const Place places[] = {
        {kTitleLabelTag, {W * 0.25 - 10, 8, W * 0.5, 26}}, {kBackTag, {10, 6, 57, 30}},
        {kTitleBuyTag, {230, 6, 32, 32}},                  {kTitleSellTag, {280, 6, 32, 32}},
        {kSectorTag, {280, 6, 40, 30}},
    };
    // An item that was not made, such as the sector button for an ordinary stock, is skipped.
    for (const auto& place : places)
        if (auto* item = titlebar_->viewWithTag(place.tag)) item->setFrame(place.frame);
}

// The index serves as the button's tag, and so decides both its place in layoutBtmView and its
// action in btmButtonClicked. isPop marks the menu button, which has a handler of its own and
// carries its picture as an image instead of a background, since its upright frame is a whole
// column wide.
void kpShowGoodsController::addButtonWithImage(const std::string& image, int index, bool isPop) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setAutoresizingMask(ui::AutoresizingMask::FlexibleLeftMargin |
                                ui::AutoresizingMask::FlexibleRightMargin |
                                ui::AutoresizingMask::FlexibleTopMargin |
                                ui::AutoresizingMask::FlexibleBottomMargin);
    auto picture = gfx::Image::named(image);
    if (isPop) {
        button->setImage(picture, ui::ControlState::Normal);
        button->addTarget(this, &kpShowGoodsController::moreButtonPressed, ui::ControlEvents::TouchUpInside);
    } else {
        if (picture && (index == kBuyTag || index == kSellTag)) picture = picture->resizable({14, 8, 14, 8});
        button->setBackgroundImage(picture, ui::ControlState::Normal);
        button->addTarget(this, &kpShowGoodsController::btmButtonClicked, ui::ControlEvents::TouchUpInside);
    }
    button->setTag(index);
    if (auto font = FontForType(1)) button->titleLabel().setFont(*font);
    button->setShowsTouchWhenHighlighted(true);
    // Kept apart so that updateWatchButton can swap the add and delete pictures without searching
    // the bar.
    if (index == kWatchTag) buttonZxg_ = button;
    if (index == kBuyTag) button->setTitle(std::string("买"), ui::ControlState::Normal);
    if (index == kSellTag) button->setTitle(std::string("卖"), ui::ControlState::Normal);
    bottomView_->addSubview(button);
}

void kpShowGoodsController::initBottomBar() {
    bottomView_ = ui::View::create<ui::View>();
    bottomView_->setBackgroundPattern(gfx::Image::named("1_tabbar.png"));
    // The position in this array becomes the tag, so the order must follow kPrevTag (0) to
    // kSellTag (6). Moving a picture would put it on a button with another action.
    const char* images[] = {"leftarrow.png", "rightarrow.png", "1_add.png",     "1_search.png",
                            "logo_menu.png", "redbutton3.png", "greenbutton3.png"};
    for (int i = 0; i < 7; ++i)
        addButtonWithImage(images[i], i, i == kMenuTag);
    btmTitleView_ = ui::View::create<ui::View>(gfx::Rect{0, 0, 100, 48});
    btmTitleView_->setTag(kNameBlockTag);
    btmTitleView_->setHidden(true);
    const double third = 200.0 / 3;
    // These texts stand in until setTitle writes the stock's name, code and page.
    nameLabel_ = makeBlockLabel({0, 0, third, 24}, "股票名称", gfx::Color::whiteColor(), ui::TextAlignment::Center);
    codeLabel_ = makeBlockLabel({0, 24, third, 24}, "000000", MyColor::rgbName(), ui::TextAlignment::Center);
    picLabel_ = makeBlockLabel({third, 12, third, 24}, "－ 图", gfx::Color::whiteColor(), ui::TextAlignment::Left);
    for (const auto& label : {nameLabel_, codeLabel_, picLabel_})
        btmTitleView_->addSubview(label);
    bottomView_->addSubview(btmTitleView_);
    view()->addSubview(bottomView_);
}

void kpShowGoodsController::initVerticalBar() {
    verticalBar_ = ui::View::create<kpVerticalBarView>();
    verticalBar_->setController(this);
    verticalBar_->setDelegate(this);
    view()->addSubview(verticalBar_);
    verticalBar_->addAllItems(barItems());
    // Each item page leaves out the item of the chart page it belongs to: "0" goes with the
    // K-line, "1" with intraday, "2" with the ticks and "3" with the company data. Only the K-line
    // has 周期 and 指标. verticalMenuBar uses the same pairing.
    verticalBar_->addPage("0", {"周期", "指标", "分时图", "分笔", "F10", "研报", "诊断"});
    verticalBar_->addPage("1", {"K线图", "分笔", "F10", "研报", "诊断"});
    verticalBar_->addPage("2", {"K线图", "分时图", "F10", "研报", "诊断"});
    verticalBar_->addPage("3", {"K线图", "分时图", "分笔", "研报", "诊断"});
    // Item page 1 is the intraday one, in step with pageBeforSearch_, which starts as
    // PageIntraday.
    verticalBar_->setNCurrentPage(1);
}

// Sets the title bar pair here and leaves the bottom pair to layoutBtmView, which applies the same
// index and sector rule in landscape and hides the pair when upright. Must run again after the
// stock changes.
void kpShowGoodsController::updateTradeButtons() {
    if (!isViewLoaded()) return;
    const bool hide = isIndexOrSector(stock_.get());
    for (int tag : {kTitleBuyTag, kTitleSellTag})
        if (auto* button = titlebar_->viewWithTag(tag)) button->setHidden(hide);
    layoutBtmView();
}

// The lookup needs code and market together. Without a stock the button shows the add picture.
void kpShowGoodsController::updateWatchButton() {
    if (!buttonZxg_) return;
    const bool in = stock_ && IsInWatchList(stock_->strCode, stock_->market);
    auto picture = gfx::Image::named(in ? "1_del.png" : "1_add.png");
    buttonZxg_->setBackgroundImage(picture ? picture->stretchable(0, 0) : nullptr, ui::ControlState::Normal);
}

// ---- Layout of the bars

void kpShowGoodsController::layoutBtmView() {
    if (!bottomView_) return;
    const double B = bottomView_->bounds().width();
    const double h = bottomView_->bounds().height();
    const bool hideTrade = isIndexOrSector(stock_.get());
    if (isPortrait()) {
        btmTitleView_->setHidden(true);
        // Upright, five equal columns hold tags 0 to 4. For B = 320, s is 64 and the centres are
        // 32, 96, 160, 224 and 288. Buy and sell are placed too, past the right edge, but stay
        // hidden.
        const int s = int(B / 5);
        for (int tag = 0; tag <= 6; ++tag) {
            ui::Button* button = bottomButton(tag);
            if (!button) continue;
            button->setHidden(tag == kBuyTag || tag == kSellTag);
            const gfx::Size size = tag == kMenuTag ? gfx::Size{double(s), 49} : gfx::Size{40, 40};
            button->setFrame({0, 0, size.width, size.height});
            button->setCenter({s * 0.5 + tag * s, h * 0.5});
        }
        return;
    }
    btmTitleView_->setHidden(false);
    const double T = btmTitleView_->bounds().width();
    // Landscape has six button columns plus the name block, which follows the first column. For B
    // = 480 and T = 100, s = int(380 / 6) = 63: previous is centred at 31.5, the block at 113,
    // next at 194.5, watch at 257.5 and search at 320.5.
    const int s = int((B - T) / 6);
    for (int tag = 0; tag <= 6; ++tag) {
        ui::Button* button = bottomButton(tag);
        if (!button) continue;
        button->setFrame({0, 0, 40, 40});
        // Undoes what the upright layout hid; the branches below hide again what landscape must
        // not show.
        button->setHidden(false);
        if (tag == kPrevTag) {
            button->setCenter({s * 0.5, h * 0.5});
        } else if (tag == kMenuTag) {
            button->setHidden(true);
        } else if (tag == kBuyTag || tag == kSellTag) {
            button->setFrame({0, 0, 32, 32});
            button->setHidden(hideTrade);
            // Subtracts 2 instead of 1 because the hidden menu button, tag 4, takes no column. In
            // the example above buy lands at 383.5 and sell at 446.5, right after search.
            button->setCenter({s * 0.5 + s + T + (tag - 2) * s, h * 0.5});
        } else {
            button->setCenter({s * 0.5 + s + T + (tag - 1) * s, h * 0.5});
        }
    }
    btmTitleView_->setCenter({s + T * 0.5, h * 0.5});
}

// The code as the lists show it: a sector's with its "BK" in front.
std::string kpShowGoodsController::shownCode(const stockSelf* stock) {
    const std::string code = CopyStockCode(stock);
    // An empty code stays empty, so a sector without a code never shows a bare "BK".
    return stock && KTGoods::isZELBK(stock) && !code.empty() ? "BK" + code : code;
}

// An open overlay names the page before the pager does. The search page has an empty name, and a
// page number out of range leaves the text empty too. Nothing calls this automatically: code that
// changes the stock, the page or curControlType_ has to call it afterwards.
void kpShowGoodsController::setTitle() {
    if (!isViewLoaded()) return;
    std::string page;
    if (curControlType_ == OverlayResearch)
        page = "研报";
    else if (curControlType_ == OverlayDiagnosis)
        page = "诊断";
    else {
        static const char* names[kPages] = {"", "分时", "K线", "分笔", "F10"};
        const std::int32_t p = currentPage();
        if (p >= 0 && p < kPages) page = names[p];
    }
    const std::string name = stock_ ? stock_->goodsName.value_or("") : "";
    if (auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag)))
        label->setText(foundation::format("%@ - %@", name, page));
    nameLabel_->setText(name);
    codeLabel_->setText(shownCode(stock_.get()));
    picLabel_->setText(foundation::format("- %@", page));
}

// ---- Bottom bar actions

void kpShowGoodsController::btmButtonClicked(ui::Button* sender) {
    if (!sender) return;
    // A press on another bottom button first closes the function menu. The menu button does not
    // come through here; moreButtonPressed opens and closes the menu itself.
    if (popMenu_ && popMenu_->isShowing()) popMenu_->dismiss(true);
    switch (sender->tag()) {
    case kPrevTag:
    case kNextTag:
        navBtnTouchDown(sender);
        break;
    case kWatchTag:
        addZxg();
        break;
    case kSearchTag:
        showSearchPage();
        break;
    case kBuyTag:
        quickBuy();
        break;
    case kSellTag:
        quickSell();
        break;
    default:
        break;
    }
}

void kpShowGoodsController::showSearchPage() {
    // The page's look is kept only when an overlay will slide away.
    std::optional<ui::PendingTransition> slide;
    if (researchPopoverController_ || stockDiagnosisController_) slide.emplace(*view());
    // closeOverlays returns true exactly when one of the two overlays was open, the same test that
    // filled slide above, so slide holds a value whenever it is dereferenced.
    if (closeOverlays()) {
        verticalBar_->resetState();
        pushTransition(*slide, false);
    }
    pageControl_->setCurrentPage(PageSearch);
    loadScrollViewWithPage(PageSearch);
    // The page is shown by the pager, not pushed, so it is told of its appearance by hand.
    // pageBeforSearch_ is not written here, as it should not hold the search page.
    if (auto* search = pageController(PageSearch)) search->viewWillAppear(true);
    view()->setNeedsLayout();
    layoutAllView();
}

// Serves both arrows: a tag other than kNextTag means one step back.
void kpShowGoodsController::navBtnTouchDown(ui::Button* sender) {
    if (sender) stepStock(sender->tag() == kNextTag ? 1 : -1);
}

void kpShowGoodsController::stepStock(int direction) {
    const std::size_t count = stockCount();
    if (count == 0) return;
    const std::int32_t last = std::int32_t(count) - 1;
    std::int32_t next = current_ + direction;
    // The list is a ring. With five stocks, index 4 plus 1 gives 5, past the last, and becomes 0;
    // index 0 minus 1 gives -1 and becomes 4.
    if (next > last) next = 0;
    if (next < 0) next = last;
    // A list of one wraps onto itself; there is nothing new to load.
    if (next == current_) return;
    // Moved before the row is checked. If the row yields no stock, the shown stock stays, but the
    // next press goes on from here instead of meeting the same row again.
    current_ = next;
    auto stock = stockAt(std::size_t(current_));
    if (!stock) return;
    setStock(stock);
    titleQuoteView_->setStock(stock_);
    updateWatchButton();
    sendPackage();
    const std::int32_t page = currentPage();
    for (std::int32_t p = 0; p < kPages; ++p) {
        auto* controller = pageController(p);
        if (!controller) continue;
        if (p != page) controller->setStock(stock_);
        controller->setSocketed(false);
    }
    setTitle();
    // The company data page fetches its own content, so it is asked directly, and only once it has
    // a stock. verticalMenuBar does the same.
    if (page == PageF10)
        if (auto* f10 = pageController(PageF10); f10 && f10->stock()) f10->sendPackage();
    // toggleOverlay keeps at most one overlay open. With none open the reference lands on the
    // empty diagnosis pointer and the block is skipped.
    if (auto& overlay = researchPopoverController_ ? researchPopoverController_ : stockDiagnosisController_) {
        overlay->setStock(stock_);
        overlay->sendPackage();
    }
}

void kpShowGoodsController::addZxg() {
    if (!stock_) return;
    // Read once before the change: afterwards the list would give the opposite answer, and the
    // message below still needs to know which way it went. The size limit is tested only when
    // adding, so a full list can still be shortened.
    const bool removing = IsInWatchList(stock_->strCode, stock_->market);
    if (removing) {
        RemoveFromWatchList(*stock_);
    } else if (WatchList().size() >= kWatchListLimit) {
        // A full list would stay as it is: say so instead of "added".
        ShowMessageAlert("温馨提示", foundation::format("自选股已满%d只，请先删除部分自选股。", int(kWatchListLimit)));
        return;
    } else {
        AddStockToList(stock_->strCode, stock_->market, stock_->goodsName, true, false, true);
    }
    // A change the phone could not keep is not told as done: the list is
    // back as stored, and the button with it.
    if (SaveStockList(StockListWatch, "zxg"))
        ShowMessageAlert("温馨提示", removing ? "删除自选成功!" : "添加自选成功!");
    else
        ShowMessageAlert("温馨提示", StockListNotSavedText());
    updateWatchButton();
}

void kpShowGoodsController::moreButtonPressed(ui::Button*) {
    // The first press builds the menu and later ones reuse it, so its three pages are added only
    // once. A press while it is showing just closes it.
    if (popMenu_) {
        if (popMenu_->isShowing()) {
            popMenu_->dismiss(true);
            return;
        }
        // Index -1 stands for no entry, so a reopened menu does not keep the last choice marked.
        popMenu_->setSelectedIndex(-1);
    } else {
        popMenu_ = ui::View::create<kpPageTabView>();
        popMenu_->setBackgroundColor(gfx::Color::clear());
        popMenu_->setTag(kPopMenuTag);
        popMenu_->setDelegate(this);
        popMenu_->addPage("常用功能", tabItemsForMenuType(1));
        popMenu_->addPage("其他功能", tabItemsForMenuType(2));
        popMenu_->addPage("设置帮助", tabItemsForMenuType(3));
    }
    popMenu_->show(true, view(), bottomView_.get());
}

void kpShowGoodsController::menuBarDidSelectItem(kpMenuBar& menuBar, kpbaseTabItem& item) {
    // The tag set in moreButtonPressed tells this menu from any other bar that reports to the same
    // delegate method.
    if (menuBar.tag() != kPopMenuTag) return;
    if (popMenu_) popMenu_->dismiss(false);
    // These titles only switch to a tab, matched by their exact text. Every other title goes on to
    // selectTabForMenuTitle.
    static const std::pair<const char*, std::size_t> kTabs[] = {
        {"我的自选", 0}, {"综合排名", 1}, {"客户服务", 2}, {"委托交易", 3}};
    for (const auto& [title, index] : kTabs) {
        if (item.title == title) {
            if (auto* tabs = kpTabBarController::tab()) tabs->setSelectedIndex(index);
            return;
        }
    }
    selectTabForMenuTitle(item);
}

// ---- Quick trade

void kpShowGoodsController::quickBuy() {
    // The price is the "zjcj" field of the quote in the header. Without a quote nothing happens;
    // with a quote that lacks the field the trade still opens, with no price. The overload taking
    // a string differs: it refuses an empty price.
    if (!titleQuoteView_ || !titleQuoteView_->quoteResult()) return;
    const ZELField* price = titleQuoteView_->quoteResult()->fieldNamed("zjcj");
    quickTrade(price ? price->value : std::nullopt, 0, true);
}

void kpShowGoodsController::quickSell() {
    if (!titleQuoteView_ || !titleQuoteView_->quoteResult()) return;
    const ZELField* price = titleQuoteView_->quoteResult()->fieldNamed("zjcj");
    quickTrade(price ? price->value : std::nullopt, 1, true);
}

void kpShowGoodsController::quickBuy(const std::string& price) {
    if (price.empty()) return;
    quickTrade(price, 0, true);
}

void kpShowGoodsController::quickSell(const std::string& price) {
    if (price.empty()) return;
    quickTrade(price, 1, false);
}

void kpShowGoodsController::quickTrade(const std::optional<std::string>& price, int bsFlag, bool animated) {
    if (!stock_) return;
    // Copies, because selectTradeTab may pop the navigation stack to its root and take this page
    // off it. After that call only these locals, the price and the shared services are used; keep
    // it so.
    const std::string code = stock_->strCode;
    const std::string name = stock_->goodsName.value_or("");
    auto& services = QuorvelServices::shared();
    // The service hooks are optional and each is tested before its call. Without callQuickTrade
    // the trade tab still comes up, only nothing is handed to it.
    if (!isPortrait() && services.showNoHScreenMessage) {
        setDelegatingViewAutoresize(true);
        services.showNoHScreenMessage();
    }
    selectTradeTab(animated, true);
    // Called after the tab switch, so the trade tab is already selected when the stock and price
    // arrive. bsFlag is 0 to buy and 1 to sell.
    if (services.callQuickTrade) services.callQuickTrade(name, code, price, bsFlag);
}

void kpShowGoodsController::selectTradeTab(bool animated, bool tabPop) {
    auto* tabs = kpTabBarController::tab();
    if (!tabs) return;
    // This page hid the tab bar: it shows again before the trade tab comes,
    // so that the trade tab's own appearance has the last word on it (the
    // trade login hides it and takes the whole height).
    tabs->makeTabBarHidden(false);
    auto* nav = tabs->navigationAt(std::int32_t(kTradeTab));
    if (tabPop && nav) nav->setIsTabPop(true);
    // If the trade tab is already selected, choosing it again would not uncover its first page, so
    // its stack is popped to the root and the navigation bar is shown again.
    if (tabs->selectedIndex() == kTradeTab) {
        if (nav) {
            nav->popToRootViewControllerAnimated(animated);
            nav->setNavigationBarHidden(false);
        }
    } else {
        tabs->setSelectedIndex(kTradeTab);
    }
}

// ---- Sector list and back

void kpShowGoodsController::bk2Group() {
    // Without a registered sectorList maker the button does nothing.
    const auto& makeList = kpMarketNavigator::shared().sectorList;
    if (!stock_ || !makeList) return;
    auto grid = makeList(stock_->goodsName.value_or(""), ZELLeadingInt(stock_->strCode), sGroup_);
    grid->sendPackage();
    if (auto* nav = navigationController()) nav->pushViewController(grid, true);
    // Held here as well, so the list is not owned by the navigation stack alone.
    child_grid_ = grid;
}

void kpShowGoodsController::changeGroup(ui::Button*) {
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        // Comes last: the pop can release this page, so no member may be touched after it.
        nav->popViewControllerAnimated(true);
    }
}

// ---- Overlays

void kpShowGoodsController::pushTransition(ui::PendingTransition& slide, bool fromRight) {
    // The slide must have been created before the views changed, since it starts from the look the
    // page had then. Opening an overlay pushes from the right, closing one from the left.
    lastTransition_ = fromRight ? Transition::FromRight : Transition::FromLeft;
    slide.commit(kOverlayTransitionDuration, (fromRight ? ui::AnimationOptions::TransitionPushFromRight
                                                        : ui::AnimationOptions::TransitionPushFromLeft) |
                                                 ui::AnimationOptions::CurveLinear);
}

// Takes the member by reference, so the reset empties the page's own pointer. It also hides the
// holder and clears curControlType_, whichever overlay is passed; a caller that keeps the other
// one open has to set both again.
void kpShowGoodsController::closeOverlay(std::shared_ptr<kpBaseController>& overlay) {
    if (!overlay) return;
    // The overlay is told first, while its view is still in place. The check on the next line
    // avoids loading a view just to remove it.
    overlay->viewWillDisappear(false);
    if (overlay->isViewLoaded()) overlay->view()->removeFromSuperview();
    overlay.reset();
    popScrollView_->setHidden(true);
    curControlType_ = OverlayNone;
}

bool kpShowGoodsController::closeOverlays() {
    // Noted before closing, as both pointers are empty afterwards.
    const bool open = researchPopoverController_ || stockDiagnosisController_;
    closeOverlay(researchPopoverController_);
    closeOverlay(stockDiagnosisController_);
    return open;
}

void kpShowGoodsController::placeOverlay(kpBaseController& overlay) {
    const gfx::Rect pager = scrollView_->frame();
    const double dots = pageControl_->frame().height();
    gfx::Rect frame, holder;
    if (isPortrait()) {
        frame = holder = view()->bounds();
    } else {
        // The overlay's frame is relative to the holder, so it starts at 0, 0, while the holder
        // sits where the pager is. Both also cover the strip of page dots: a pager 250 high with
        // dots of 20 gives 270. Upright, the overlay covers the whole page instead.
        frame = {0, 0, pager.width(), pager.height() + dots};
        holder = {pager.x(), pager.y(), pager.width(), pager.height() + dots};
    }
    popScrollView_->setFrame(holder);
    popScrollView_->setContentSize(isPortrait() ? view()->bounds().size : pager.size);
    overlay.view()->setFrame(frame);
    // layoutPopView comes through here on each layout with an overlay open, so the view is added
    // only when it is not in the holder yet.
    if (overlay.view()->superview() != popScrollView_.get()) popScrollView_->addSubview(overlay.viewShared());
    overlay.view()->setNeedsLayout();
    popScrollView_->scrollRectToVisible(frame, false);
}

void kpShowGoodsController::toggleOverlay(std::int32_t type) {
    // Indexes and sectors get no research or diagnosis page.
    if (!stock_ || isIndexOrSector(stock_.get()) || !isViewLoaded()) return;
    const bool research = type == OverlayResearch;
    // References to the members: assigning or closing mine changes the page's own overlay pointer.
    auto& mine = research ? researchPopoverController_ : stockDiagnosisController_;
    auto& other = research ? stockDiagnosisController_ : researchPopoverController_;
    // Made before the other overlay closes, so the old look still contains it.
    ui::PendingTransition slide(*view());
    closeOverlay(other);
    const char* item = research ? "研报" : "诊断";
    // A second call with the same type closes the overlay. In landscape this happens without a
    // push, and the slide is never committed.
    if (mine) {
        closeOverlay(mine);
        verticalBar_->resetState();
        verticalBar_->setNeedsLayout();
        if (isPortrait()) pushTransition(slide, false);
    } else {
        auto& pages = kpDetailPages::shared();
        const auto& maker = research ? pages.research : pages.diagnosis;
        if (maker) mine = maker(*this);
        // Reached when no maker is registered or the maker returned nothing. The placeholder's
        // back action calls the same toggle, which finds the overlay open and closes it.
        if (!mine) {
            auto back = research ? std::function<void()>([this] { showResearchInfo(); })
                                 : std::function<void()>([this] { pushGGZDViewController(); });
            mine = std::make_shared<kpDetailPlaceholderPage>(research ? "个股研报" : "个股诊断", back);
        }
        mine->setStock(stock_);
        placeOverlay(*mine);
        verticalBar_->setHighlightedItem(item);
        verticalBar_->setNeedsLayout();
        // Set only now, because closing the other overlay above has reset it; setTitle at the end
        // reads it.
        curControlType_ = type;
        popScrollView_->setHidden(false);
        // The overlay is a plain subview here, so its appearance calls are made by hand, after it
        // has its stock and its frame.
        mine->viewWillAppear(false);
        mine->viewDidAppear(false);
        pushTransition(slide, true);
    }
    setTitle();
}

void kpShowGoodsController::showResearchInfo() {
    toggleOverlay(OverlayResearch);
}

void kpShowGoodsController::pushGGZDViewController() {
    toggleOverlay(OverlayDiagnosis);
}

void kpShowGoodsController::layoutPopView() {
    if (popScrollView_->isHidden()) return;
    if (curControlType_ == OverlayDiagnosis) {
        closeOverlay(researchPopoverController_);
        // closeOverlay resets the type and hides the holder if it had something to close, so both
        // are put back for the overlay that stays. The research branch mirrors this.
        curControlType_ = OverlayDiagnosis;
        if (!stockDiagnosisController_) {
            popScrollView_->setHidden(true);
            curControlType_ = OverlayNone;
        } else {
            popScrollView_->setHidden(false);
            placeOverlay(*stockDiagnosisController_);
        }
    } else if (curControlType_ == OverlayResearch) {
        closeOverlay(stockDiagnosisController_);
        curControlType_ = OverlayResearch;
        if (!researchPopoverController_) {
            popScrollView_->setHidden(true);
            curControlType_ = OverlayNone;
        } else {
            popScrollView_->setHidden(false);
            placeOverlay(*researchPopoverController_);
        }
    } else {
        closeOverlays();
        popScrollView_->setHidden(true);
    }
}

// ---- Landscape menu bar

void kpShowGoodsController::verticalMenuBar(kpVerticalBarView& bar, const VerticalBarItem& item) {
    const std::string& name = item.name;
    const bool child = bar.isChildMenu();
    const std::int32_t open = bar.getPopMenuIndex();
    if (name == "周期") {
        // Pop menu 0 belongs to 周期 and 1 to 指标. While one is open, pressing the other item does
        // not switch: the highlight goes back to the item whose menu is open.
        if (child && open != 0) {
            bar.setHighlightedItem("指标");
            return;
        }
        bar.setHighlightedItem("周期");
        bar.showPopMenu(0);
        return;
    }
    if (name == "指标") {
        if (child && open == 0) {
            bar.setHighlightedItem("周期");
            return;
        }
        bar.setHighlightedItem("指标");
        bar.showPopMenu(1);
        return;
    }
    // Any other item is also ignored while a pop menu is open. Pressing K线图 with menu 1 open only
    // puts the highlight back on 指标.
    if (child) {
        bar.setHighlightedItem(open == 1 ? "指标" : "周期");
        bar.setNeedsLayout();
        return;
    }
    // Read before the pager changes; the comparison near the end needs the old page.
    const std::int32_t shownPage = currentPage();
    ui::PendingTransition slide(*view());
    if (name == "研报") showResearchInfo();
    if (name == "诊断") pushGGZDViewController();
    // The first number is the bar's item page, the second the pager page. They count differently:
    // the K-line is item page 0 but pager page 2.
    static const std::pair<const char*, std::pair<std::int32_t, std::int32_t>> kPageItems[] = {
        {"K线图", {0, PageKline}}, {"分时图", {1, PageIntraday}}, {"分笔", {2, PageTicks}}, {"F10", {3, PageF10}}};
    for (const auto& [title, pages] : kPageItems) {
        if (name == title) {
            bar.setNCurrentPage(pages.first);
            pageControl_->setCurrentPage(pages.second);
        }
    }
    bool closed = false;
    // Skips the overlay whose own item was pressed, as the toggle above has already dealt with it.
    // Going from diagnosis to research also leaves closed false, because toggleOverlay closed the
    // other one and ran its own push.
    if (name != "研报" && researchPopoverController_) closeOverlay(researchPopoverController_), closed = true;
    if (name != "诊断" && stockDiagnosisController_) closeOverlay(stockDiagnosisController_), closed = true;
    if (closed) pushTransition(slide, false);
    setTitle();
    bar.setNeedsLayout();
    const std::int32_t p = currentPage();
    // The search page, 0, is never stored, so this always names a page to return to.
    if (p != 0) pageBeforSearch_ = p;
    // Both neighbours are loaded too, so a swipe finds them ready. At the ends this asks for page
    // -1 or 5, which loadScrollViewWithPage has to accept.
    loadScrollViewWithPage(p - 1);
    loadScrollViewWithPage(p + 1);
    loadScrollViewWithPage(p);
    // No scroll animation while a closing overlay is already sliding the whole view.
    scrollToPage(p, !closed);
    if (p != shownPage) {
        // The page that comes into view takes over and sends.
        setCurrentPage();
    } else if (p == PageF10) {
        if (auto* f10 = pageController(PageF10); f10 && f10->stock()) f10->sendPackage();
    } else {
        sendPackage();
    }
}
