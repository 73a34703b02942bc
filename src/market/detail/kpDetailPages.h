#pragma once

#include "shell/kpBaseController.h"

#include <functional>
#include <memory>
#include <string>

class kpShowGoodsController;

// Where the stock detail page gets the pages that other screens build: the
// search (pager page 0), the deal ticks (3), the company data (4) and the
// research and diagnosis overlays. A screen's code installs its maker once
// (the app does it at start-up); without one the page is a "not open yet"
// placeholder.
//
// What the detail page does with what a maker answers:
// - Pages: setStock before the view is made and again on every stock
//   change; viewWillAppear when the page becomes current, viewWillDisappear
//   when it goes; sendPackage for the refresh of pages 3 and 4 (page 3 only
//   through the detail page's sendPackage); setSocketed(false) on a stock
//   change. A page hands each finished request back with
//   kpShowGoodsController::resendPackage(request, this), and the ticks page
//   feeds the header with setTitleQuoteViewData(row, time).
// - The search page may also be a kpDetailSearchPage, and reaches the
//   detail page as its kpDetailSearchHost.
// - Overlays are made for the shown stock; their view goes over the page
//   and they send their first request from viewWillAppear. Stepping to
//   another stock calls setStock then sendPackage. Their back button calls
//   showResearchInfo (research) or pushGGZDViewController (diagnosis) on the
//   detail page, which closes them.
struct kpDetailPages {
    using Maker = std::function<std::shared_ptr<kpBaseController>(kpShowGoodsController& page)>;
    Maker search;
    Maker bargain;
    Maker f10;
    Maker research;
    Maker diagnosis;

    static kpDetailPages& shared();
};

// What the detail page asks of its search page beyond a page's calls.
class kpDetailSearchPage {
public:
    virtual ~kpDetailSearchPage() = default;
    // The pager left the search page: forget the hits, close the keyboard.
    virtual void clearSearchResult() {}
    virtual void resignKeyboard() {}
};

// What the search page asks of the stock detail page that holds it.
class kpDetailSearchHost {
public:
    virtual ~kpDetailSearchHost() = default;
    // A hit: show the stock on every page and ask for its quote.
    virtual void showSearchedStock(std::shared_ptr<stockSelf> stock) = 0;
    // After a hit: go to the first page after the search.
    virtual void setFirstPage() = 0;
    // Cancel: go back to the page shown before the search.
    virtual void setLastPageBeforSearch() = 0;
};

// The stand-in of a page or overlay whose screen is not built yet: its name
// and the "not open" note; an overlay's stand-in has a "返回" button that
// runs `back`.
class kpDetailPlaceholderPage : public kpBaseController {
public:
    kpDetailPlaceholderPage(std::string name, std::function<void()> back = {});
    const std::string& name() const { return name_; }
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;

private:
    std::string name_;
    std::function<void()> back_;
    std::shared_ptr<ui::View> titleLabel_, note_, backButton_;
};
