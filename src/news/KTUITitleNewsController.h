#pragma once

#include "news/KTNewsCenter.h"
#include "news/KTUIBaseNewsController.h"
#include "news/WqPopoverContentViewController.h"
#include "shell/kpShownSubject.h"
#include "shell/kpWaitingSign.h"
#include "ui/PopoverController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RukRefreshTableHeaderView;
namespace ui {
class ImageView;
}

// The headlines of one news column, or of the customer's favourites
// ("我的收藏"). Today's headlines not yet opened are marked new. The list
// shows one page of 12 headlines; pulling past its top or bottom turns the
// page. The title bar's arrows step to the neighbouring column and its
// switch button picks one from a popover list. The headlines shown are kept
// in KTNewsCenter's newsTitle, where the article page steps through them.
// Only the answer for the column and page shown is read; a list that does
// not come leaves words in place of the wait and is asked again on the
// next appearance.
class KTUITitleNewsController : public KTUIBaseNewsController,
                                public WqPopoverContentDelegate,
                                public kpShownSubject {
public:
    static constexpr int kPageSize = 12;
    static constexpr double kPullDistance = 65;
    static constexpr int kTitleLabelTag = 201;
    static constexpr int kPrevTag = 105;
    static constexpr int kNextTag = 106;
    static constexpr int kSwitchTag = 107;

    explicit KTUITitleNewsController(std::string title);
    ~KTUITitleNewsController() override;

    // Position among the columns; the number of columns means the favourites.
    void setIndex(std::int32_t index);
    std::int32_t index() const { return index_; }
    const std::string& newsID() const { return newsID_; }
    void setNewsID(std::string id) { newsID_ = std::move(id); }
    const std::string& newsTitle() const { return newsTitle_; }
    void setNewsTitle(std::string title) { newsTitle_ = std::move(title); }
    const std::optional<KTNewsCenter::Headlines>& data() const { return data_; }
    void setData(std::optional<KTNewsCenter::Headlines> data) { data_ = std::move(data); }
    std::int32_t start() const { return start_; }
    bool bfavorited() const { return bfavorited_; }
    bool bmoreLoading() const { return bmoreLoading_; }
    bool reloading() const { return reloading_; }
    std::int32_t total() const { return total_; }
    bool totalKnown() const { return totalKnown_; }
    // The favourites are asked for a hundred at a time.
    static constexpr std::int32_t kFavouritesAsked = 100;
    std::int32_t maxPage() const { return maxPage_; }
    ui::PopoverController* popController() const { return popController_.get(); }
    RukRefreshTableHeaderView* refreshHeaderView() const { return refreshHeaderView_.get(); }
    RukRefreshTableHeaderView* refreshBottomView() const { return refreshBottomView_.get(); }
    // The waiting sign while a list is awaited (none otherwise).
    ui::ProgressHUD* HUD() const { return sign_.isWaiting() ? sign_.hud() : nullptr; }
    // The sign, or the words of a failed list in its place.
    const kpWaitingSign& waitingSign() const { return sign_; }
    ui::ImageView* titlebar() const { return titlebar_.get(); }

    void loadView() override;
    void initTitleBar();
    void layoutSubviewsForView(DelegatingView& view) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void showWait();
    void hideWait();

    // Asks for the column's headlines (not for a screen being popped away).
    void SendRequest(std::int32_t columnId) override;
    std::shared_ptr<ui::ListDataSource> createDataSource() override;
    void responds(ZELBaseRequest& request) override;
    // The column (or the favourites) and the page shown.
    std::string shownSubject(const ZELBaseRequest& request) const override;
    void refresh() override;

    // Whether a server date ("yyyy-MM-dd HH:mm:ss", anything after a "."
    // ignored) falls on today on the GMT+8 clock.
    static bool IsToday(const std::optional<std::string>& date);
    // "MM月dd日 HH:mm" of a server date; "未知时间" without one, "" for an
    // unreadable one.
    static std::string GetTimePast(const std::optional<std::string>& date);

    // Page pulls.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void modifyRefreshViewPosition();
    std::string countText() const;
    void prev_page();
    void next_page();
    void setEMTitleNewsRefreshView();
    void doneLoadingTableViewData();
    void dataSourceDidFinishLoadingNewData();
    void reloadTableViewDataSource();

    // Columns.
    void prevTitle();
    void nextTitle();
    void changeViewIndex(std::int32_t index);
    void titleSelect();
    bool popoverTableViewDidSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    // Where popovers may go in the screen.
    gfx::Rect popoverDisplayArea() const { return {8, 30, 100, 300}; }

    void didSelectObject(const std::shared_ptr<ui::TableItem>& object, ui::IndexPath indexPath) override;
    // Opens headline r of the page.
    void openHeadline(int row);

    // A page of headlines as a web-service path (for the firm's web service).
    std::string makeRequestURL() const;

private:
    std::shared_ptr<ui::ImageView> titlebar_;
    std::string newsTitle_;
    std::string newsID_;
    std::optional<KTNewsCenter::Headlines> data_;
    std::int32_t index_ = 0;
    std::unique_ptr<ui::PopoverController> popController_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshBottomView_;
    bool reloading_ = false;
    bool bmoreLoading_ = false;
    std::int32_t start_ = 1;
    std::int32_t oldStart_ = 1;
    bool bfavorited_ = false;
    std::int32_t total_ = 0;    // headlines received
    bool totalKnown_ = false;    // whether they are all the column has
    std::int32_t maxPage_ = 1;
    kpWaitingSign sign_;
    bool listAsked_ = false;     // a list request is out
    bool listWithdrawn_ = false; // the screen left before its reply
    bool listFailed_ = false;    // the last list did not come

    // Closes an open popover; true when there was one (the tap that closed
    // it does nothing else).
    bool closePopover();
    std::int32_t columnCount() const;
    void requestList();
    // The headlines of a reply's records, read state applied.
    KTNewsCenter::Headlines columnHeadlines(const ZELInfoList& records);
    KTNewsCenter::Headlines favouriteHeadlines(const ZELInfoList& records);
    void showPage(KTNewsCenter::Headlines all);
    void emptyColumnReply();
    void listFailed(const ZELBaseRequest& request);
    void layoutTitle();
    std::shared_ptr<RukRefreshTableHeaderView> makePullView(double y);
};
