#pragma once

#include "market/charts/kpShowGoodsHost.h"
#include "market/detail/kpDetailPages.h"
#include "market/detail/kpQuoteBSDelegate.h"
#include "market/detail/kpTitleQuoteView.h"
#include "market/detail/kpVerticalBarView.h"
#include "quote/ZELStock.h"
#include "quote/stockSelf.h"
#include "shell/kpBaseController.h"
#include "shell/kpMenuBar.h"
#include "shell/kpShownSubject.h"
#include "ui/Animation.h"
#include "ui/ScrollView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class kpPageControl;
class kpPageTabView;
class kpPicCurController;
class kpPicHisController;
class kpLocalData;
class ZELTCRS;
class ZELResponse_StockFschart;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The stock detail page: the quote header over a pager of five pages
// (0 search, 1 intraday, 2 K-line, 3 deal ticks, 4 company data), a title
// bar upright, a bottom bar (previous, next, watch list, search, menu; in
// landscape also the name block, buy and sell) and in landscape a menu bar
// down the left edge. It walks the list it was opened from, sends the
// intraday and current-quote requests itself, and is the one refresh loop
// of its pages: a page hands each finished request back (resendPackage) and
// only the current page is refreshed. The only screen that turns sideways.
//
// Pages 0, 3 and 4 and the research and diagnosis overlays come from
// kpDetailPages (see there); until their screens exist they are "not open
// yet" pages.
class kpShowGoodsController : public kpBaseController,
                              public ui::ScrollViewDelegate,
                              public kpVerticalBarDelegate,
                              public kpMenuBarDelegate,
                              public kpTitleQuoteViewDelegate,
                              public kpQuoteBSDelegate,
                              public kpShowGoodsHost,
                              public kpDetailSearchHost,
                              public kpShownSubject {
public:
    static constexpr std::int32_t kPages = 5;
    enum Page : std::int32_t { PageSearch = 0, PageIntraday = 1, PageKline = 2, PageTicks = 3, PageF10 = 4 };
    enum Overlay : std::int32_t { OverlayNone = 0, OverlayResearch = 1, OverlayDiagnosis = 2 };
    // Tags of the title bar, the bottom bar and the menu.
    enum : int {
        kTitleLabelTag = 100,
        kBackTag = 104,
        kTitleBuyTag = 105,
        kTitleSellTag = 106,
        kSectorTag = 107,
        kPrevTag = 0,
        kNextTag = 1,
        kWatchTag = 2,
        kSearchTag = 3,
        kMenuTag = 4,
        kBuyTag = 5,
        kSellTag = 6,
        kNameBlockTag = 8,
        kPopMenuTag = 101,
    };
    // The whole day's intraday request: time 0 and this volume.
    static constexpr std::int64_t kWholeDayVolume = 999999999;

    explicit kpShowGoodsController(std::shared_ptr<stockSelf> stock);
    ~kpShowGoodsController() override;
    static std::shared_ptr<kpShowGoodsController> initWithStock(std::shared_ptr<stockSelf> stock) {
        return std::make_shared<kpShowGoodsController>(std::move(stock));
    }

    // ---- What the opening screen hands over
    // A quote list's rows (each turned into a stock when stepped to).
    const std::vector<std::shared_ptr<ZELStock>>& stockArray() const { return stockArray_; }
    void setStockArray(std::vector<std::shared_ptr<ZELStock>> rows);
    // A list of stocks used as they are (the recently viewed list).
    void setStockList(std::vector<std::shared_ptr<stockSelf>> stocks);
    std::int32_t current() const { return current_; }
    void setCurrent(std::int32_t index) { current_ = index; }
    std::int32_t sGroup() const { return sGroup_; }
    void setSGroup(std::int32_t menuId) { sGroup_ = menuId; }

    // Shows another stock: recent list, header, every page.
    void setStock(std::shared_ptr<stockSelf> stock) override;

    // ---- Pager
    std::int32_t currentPage() const;
    void setFirstPage() override;
    void setLastPageBeforSearch() override;
    void showSearchedStock(std::shared_ptr<stockSelf> stock) override {
        setStock(std::move(stock));
        sendPackage();
    }
    void setSecondWillAppear();
    void setCurrentPage();
    void loadScrollViewWithPage(std::int32_t page);
    void changePage(ui::Control* sender);
    // The controller of a page, or null while the page is not made.
    kpBaseController* pageController(std::int32_t page) const;
    kpPicCurController* curController() const;
    kpPicHisController* hisController() const;
    std::int32_t pageBeforSearch() const { return pageBeforSearch_; }
    bool isNotCacheTime() const { return isNotCacheTime_; }
    // The user default "is_first_login" (set by the first trade login).
    static bool isTradeFirstLogin();
    // Whether the page stands upright now.
    bool isPortrait() const;

    // ---- Requests and answers
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    // The stock shown: the answers of the page's own requests are read only
    // for it.
    std::string shownSubject(const ZELBaseRequest& request) const override;
    void resendPackage(ZELBaseRequest* request, ui::ViewController* controller) override;
    void setTitleQuoteViewData(ZELTCRS& set) override;
    void setTitleQuoteViewData(std::shared_ptr<ZELStock> row, std::int64_t time);
    // "HH:MM:SS" of the last six digits of an update time.
    static std::string timeText(std::int64_t lastupd);
    // A quote row with one field per column of the current record.
    static std::shared_ptr<ZELStock> rowOfRecord(const ZELTCRS& set);

    // ---- Bars and actions
    void setTitle();
    void layoutBtmView();
    void layoutPopView();
    void btmButtonClicked(ui::Button* sender);
    void navBtnTouchDown(ui::Button* sender);
    // Steps to the previous (-1) or next (+1) stock of the list.
    void stepStock(int direction);
    void addZxg();
    void moreButtonPressed(ui::Button* sender);
    void quickBuy();
    void quickSell();
    void quickBuy(const std::string& price) override;
    void quickSell(const std::string& price) override;
    void bk2Group();
    void changeGroup(ui::Button* sender);
    void showResearchInfo() override;
    void pushGGZDViewController() override;
    void verticalMenuBar(kpVerticalBarView& bar, const VerticalBarItem& item) override;
    void menuBarDidSelectItem(kpMenuBar& menuBar, kpbaseTabItem& item) override;
    void showSearchPage();

    // ---- Views
    kpTitleQuoteView* titleQuoteView() const { return titleQuoteView_.get(); }
    kpVerticalBarView* verticalBar() const { return verticalBar_.get(); }
    ui::ScrollView* scrollView() const { return scrollView_.get(); }
    kpPageControl* pageControl() const { return pageControl_.get(); }
    ui::View* bottomView() const { return bottomView_.get(); }
    ui::View* titleBar() const;
    ui::ScrollView* popScrollView() const { return popScrollView_.get(); }
    kpPageTabView* popMenu() const { return popMenu_.get(); }
    ui::Button* bottomButton(int tag) const;
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* codeLabel() const { return codeLabel_.get(); }
    ui::Label* picLabel() const { return picLabel_.get(); }
    std::int32_t curControlType() const { return curControlType_; }
    // The push transition an overlay change ran last (0.3 s, even pace, on
    // the page view).
    static constexpr double kOverlayTransitionDuration = 0.3;
    enum class Transition { None, FromLeft, FromRight };
    Transition lastTransition() const { return lastTransition_; }
    kpBaseController* researchOverlay() const { return researchPopoverController_.get(); }
    kpBaseController* diagnosisOverlay() const { return stockDiagnosisController_.get(); }

    // ---- View life and rotation
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void layoutAllView();
    // The code the title shows: a sector's as "BK0001", as in the lists.
    static std::string shownCode(const stockSelf* stock);
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation o) const override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMask::AllButUpsideDown;
    }
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation o, double duration) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation o, double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    // ---- Pager scrolling
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::View> btmTitleView_;
    std::shared_ptr<kpPageTabView> popMenu_;
    std::shared_ptr<ui::Label> nameLabel_, codeLabel_, picLabel_;
    std::shared_ptr<ui::Button> buttonZxg_;
    std::shared_ptr<ui::ImageView> titlebar_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<kpPageControl> pageControl_;
    std::shared_ptr<ui::ScrollView> popScrollView_;
    std::shared_ptr<kpBaseController> researchPopoverController_;
    std::shared_ptr<kpBaseController> stockDiagnosisController_;
    std::int32_t curControlType_ = OverlayNone;
    std::shared_ptr<kpVerticalBarView> verticalBar_;
    std::shared_ptr<kpTitleQuoteView> titleQuoteView_;
    std::array<std::shared_ptr<kpBaseController>, kPages> viewControllers_;
    bool pageControlUsed_ = false;
    std::int32_t pageBeforSearch_ = PageIntraday;
    std::int32_t sGroup_ = 0;
    std::vector<std::shared_ptr<ZELStock>> stockArray_;
    std::optional<std::vector<std::shared_ptr<stockSelf>>> stockList_;
    std::int32_t current_ = 0;
    std::shared_ptr<ui::ViewController> child_grid_;
    bool alertPresented_ = false;
    bool isNotCacheTime_ = false;
    bool bScrollViewing_ = false;
    Transition lastTransition_ = Transition::None;

    // Building (bars)
    void initTitleBar();
    void initBottomBar();
    void addButtonWithImage(const std::string& image, int index, bool isPop);
    void initVerticalBar();
    void placeTitleBarItems(double width);
    void updateTradeButtons();
    void updateWatchButton();
    // Requests and answers
    void sendIntraday();
    // False when a set starts with the server's error marker (the rest of
    // the answer is dropped).
    bool readIntraday(ZELResponse_StockFschart& answer);
    void readCurData(ZELBaseRequest& request);
    void feedChartFromCache(kpLocalData& entry);
    // Pages
    std::shared_ptr<kpBaseController> makePage(std::int32_t page);
    std::int32_t pageOfController(const ui::ViewController* controller) const;
    gfx::Rect contentRect();
    void scrollToPage(std::int32_t page, bool animated);
    void syncBarPage(std::int32_t page);
    // Overlays
    bool closeOverlays();
    void closeOverlay(std::shared_ptr<kpBaseController>& overlay);
    void toggleOverlay(std::int32_t type);
    void placeOverlay(kpBaseController& overlay);
    void pushTransition(ui::PendingTransition& slide, bool fromRight);
    // Quick trade
    void quickTrade(const std::optional<std::string>& price, int bsFlag, bool animated);
    void selectTradeTab(bool animated, bool tabPop);
    // List
    std::size_t stockCount() const;
    std::shared_ptr<stockSelf> stockAt(std::size_t index) const;
};
