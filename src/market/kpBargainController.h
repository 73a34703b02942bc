#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quote/ZELStock.h"
#include "shell/kpBaseController.h"
#include "shell/kpShownSubject.h"
#include "shell/kpWaitingSign.h"
#include "ui/TableView.h"

class RukRefreshTableHeaderView;
class kpQuotePankouView;
class kpShowGoodsController;
class ZELTCRS;

// Page 3 of the stock page: the stock's deal ticks, 20 a page, paged by
// pulling the list down (previous page) or up (next page). The reply's
// quote feeds the page's quote header and, sideways, a figures panel. Only
// the answer for the stock and page shown is read; a page that cannot be
// had ends the pull with words over the list, which go at the next answer.
class kpBargainController : public kpBaseController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public kpShownSubject {
public:
    static constexpr double kPullDistance = 65;
    static constexpr double kRowHeight = 25;
    static constexpr double kPanelWidth = 120;

    kpBargainController();
    ~kpBargainController() override;

    void setGoodsController(kpShowGoodsController* page) { goodsController_ = page; }

    const std::vector<std::shared_ptr<ZELStock>>& resultArray() const { return resultArray_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    kpQuotePankouView* pankouView() const { return pankouView_.get(); }
    RukRefreshTableHeaderView* refreshHeaderView() const { return refreshHeaderView_.get(); }
    RukRefreshTableHeaderView* refreshBottomView() const { return refreshBottomView_.get(); }
    std::int32_t offset() const { return offset_; }
    std::int32_t total() const { return total_; }
    std::int32_t pageFlag() const { return pageFlag_; }
    bool reloading() const { return reloading_; }

    // A different stock clears the rows at once, so that its ticks never
    // show under another stock's header; the offset stays.
    void setStock(std::shared_ptr<stockSelf> stock) override;
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    // The stock and the page shown.
    std::string shownSubject(const ZELBaseRequest& request) const override;
    const kpWaitingSign& failureSign() const { return failureSign_; }

    void prev_page();
    void next_page();
    void updateData();
    void dataSourceDidFinishLoadingNewData();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

private:
    std::vector<std::shared_ptr<ZELStock>> resultArray_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshHeaderView_, refreshBottomView_;
    std::shared_ptr<kpQuotePankouView> pankouView_;
    kpShowGoodsController* goodsController_ = nullptr; // not owned: the stock page owns this page
    bool reloading_ = false;
    std::int32_t pageFlag_ = 0;
    std::int32_t total_ = 20;
    std::int32_t offset_ = 0;
    std::int32_t lastTickOffset_ = 0; // offset of the last page that had ticks
    kpWaitingSign failureSign_;

    bool isPortrait() const;
    bool readQuote(const std::vector<std::shared_ptr<ZELTCRS>>& sets);
    void startLoad(bool previous);
    void makePageViews();
    bool stepBackAfterEmptyPage();
    void answerFailed(ZELBaseRequest& request);
};
