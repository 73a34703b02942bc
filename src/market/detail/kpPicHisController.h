#pragma once

#include "market/charts/kpPicHisView.h"
#include "shell/kpBaseController.h"

#include <memory>

class kpCheckPicViewObserver;
class kpShowGoodsController;
class kpVerticalBarView;

// Page 2 of the stock detail pager: the K-line chart over the whole page.
// The chart sends its own request; each answer goes back to the detail page
// (resendPackage), which schedules the next refresh while this is the
// current page. The first sendPackage only hands the chart the stock, every
// later one asks for the bars.
class kpPicHisController : public kpBaseController {
public:
    kpPicHisController();
    ~kpPicHisController() override;

    void setCheckObserver(kpCheckPicViewObserver* observer) { checkObserver_ = observer; }
    void setVerticalBar(kpVerticalBarView* bar) { verticalBar_ = bar; }
    void setGoodsController(kpShowGoodsController* page) { goodsController_ = page; }
    kpShowGoodsController* goodsController() const { return goodsController_; }

    // Keeps the stock; a chart that shows another stock gets this one (and
    // forgets the other's bars) at once.
    void setStock(std::shared_ptr<stockSelf> stock) override;
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override;

    kpPicHisView* hisView() const { return hisView_.get(); }
    bool bMoreTime() const { return bMoreTime_; }

private:
    std::shared_ptr<kpPicHisView> hisView_;
    kpCheckPicViewObserver* checkObserver_ = nullptr;  // not owned
    kpVerticalBarView* verticalBar_ = nullptr;         // not owned
    kpShowGoodsController* goodsController_ = nullptr; // not owned
    bool bMoreTime_ = false;
};
