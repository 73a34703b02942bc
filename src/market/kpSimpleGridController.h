#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "market/kpSimpleGridPriceView.h"
#include "net/HttpClient.h"
#include "shell/kpBaseController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class RukRefreshTableHeaderView;

// A quote grid for data that comes as pages of JSON rows over HTTP: a
// fixed name column, a sideways-scrolling block of value columns, one
// column set per kind of data (six kinds), and a title bar whose arrows
// step through the kinds. Futures quotes (kind 3) page by pulling up; fund
// net values (kind 5) page too and sort by a tapped column. No screen
// opens it.
class kpSimpleGridController : public kpBaseController,
                               public kpSimpleGridSource,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr std::int32_t kKinds = 6;
    static constexpr std::int32_t kPageSize = 30;
    static constexpr double kRowHeight = 39;
    static constexpr double kHeaderHeight = 25;
    static constexpr double kTitleHeight = 36;
    static constexpr double kNameWidth = 75;
    static constexpr double kPullDistance = 65;
    static constexpr std::size_t kMaxRows = 500;
    // A page reply larger than this, or nesting deeper than kMaxJsonDepth,
    // is refused like one that is not JSON.
    static constexpr std::size_t kMaxReplyBytes = 2u << 20;
    static constexpr std::int32_t kMaxJsonDepth = 32;

    explicit kpSimpleGridController(std::int32_t market);
    kpSimpleGridController(std::vector<std::string> groupNames, std::int32_t current);
    ~kpSimpleGridController() override;

    // Where the pages are fetched: "http://host:port"; by default the
    // quote server the app is connected to.
    void setBaseURL(std::string url) { baseURL_ = std::move(url); }
    std::string baseURL() const;

    // ---- kpSimpleGridSource
    const std::vector<foundation::Value>& jsonArray() const override { return jsonArray_; }
    const std::vector<std::string>& keyArray() const override { return keyArray_; }
    std::int32_t fieldsCount() const override { return std::int32_t(keyArray_.size()); }
    const std::vector<std::int32_t>& fieldsWidths() const override { return fieldsWidths_; }
    std::int32_t xSpace() const override { return xSpace_; }
    std::int32_t market() const override { return market_; }

    // ---- State
    const std::vector<std::string>& fieldsName() const { return fieldsName_; }
    const std::string& nameKey() const { return nameKey_; }
    const std::optional<std::string>& codeKey() const { return codeKey_; }
    std::int16_t sordId() const { return sordId_; }
    std::int32_t offset() const { return offset_; }
    std::int32_t page() const { return page_; }
    std::int32_t total() const { return total_; }
    std::int32_t recvLines() const { return recvLines_; }
    std::int32_t selectedRow() const { return selectedRow_; }
    bool appendFlag() const { return appendFlag_; }
    bool reloading() const { return reloading_; }
    const std::string& groupName() const { return groupName_; }
    std::int32_t currentGroupIndex() const { return currentGroupIndex_; }
    double nameWidth() const { return nameWidth_; }
    // The page path of the kind, or nothing for a kind without one.
    std::optional<std::string> pagePath() const;

    ui::TableView* tableViewName() const { return tableViewName_.get(); }
    ui::TableView* tableViewPrice() const { return tableViewPrice_.get(); }
    ui::ScrollView* scrollViewPrice() const { return scrollViewPrice_.get(); }
    const std::vector<std::shared_ptr<ui::Button>>& orderButtons() const { return orderButtons_; }
    ui::Button* arrowButton(bool right) const { return (right ? rightArrow_ : leftArrow_).get(); }
    RukRefreshTableHeaderView* refreshBottomView() const { return refreshBottomView_.get(); }

    // ---- Screen
    void loadView() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override { doHttpRequest(); }
    bool needsRefresh() const { return true; }
    void doHttpRequest();
    // A page's body (UTF-8 JSON, an array of row objects); false for a body
    // that is no such array (the rows shown stay).
    bool handleCMSPackage(const std::string& body);
    void initData();
    void resetMarket();
    void setKeyNameArray();
    void calcWidth();
    void updateData();
    void reloadData();
    void setOrderButtons();
    void orderButtonDown(ui::Button& button);
    void navBtnTouchDown(ui::Button& button);
    void pageDown();
    void saveArray();
    void getArray();
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();

    // ---- Tables
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

private:
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::TableView> tableViewPrice_;
    std::shared_ptr<ui::ScrollView> scrollViewPrice_;
    std::shared_ptr<ui::TableView> tableViewName_;
    std::shared_ptr<ui::ImageView> titlebar_;
    std::shared_ptr<ui::View> nameTitleView_;
    std::shared_ptr<ui::View> orderTitleView_;
    std::shared_ptr<ui::Button> leftArrow_, rightArrow_;
    std::vector<std::shared_ptr<ui::Button>> orderButtons_;
    std::int32_t market_ = 0;
    std::vector<std::string> fieldsName_;
    std::vector<std::string> keyArray_;
    std::string nameKey_;
    std::optional<std::string> codeKey_;
    std::int32_t xSpace_ = 16;
    std::vector<std::int32_t> fieldsWidths_;
    double nameWidth_ = kNameWidth;
    std::int16_t sordId_ = 1;
    std::int32_t offset_ = 1;
    std::int32_t page_ = 1;
    std::int32_t total_ = 0;
    std::int32_t recvLines_ = 0;
    std::int32_t selectedRow_ = -1;
    bool appendFlag_ = false;
    std::vector<foundation::Value> jsonArray_;
    std::vector<foundation::Value> backupArray_;
    std::string groupName_;
    std::vector<std::string> groupNames_;
    std::int32_t currentGroupIndex_ = 0;
    std::shared_ptr<RukRefreshTableHeaderView> refreshBottomView_;
    bool reloading_ = false;
    std::string baseURL_;
    net::HttpTask task_;

    bool pagesByPulling() const { return market_ == 3 || market_ == 5; }
    void initOrderBar();
    void setTitleText();
    void placeBottomView();
    void refreshBottomText();
};
