#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kit/ZELTCRS.h"
#include "market/OrderTitleView.h"
#include "market/kpGridColumnLayout.h"
#include "market/kpGridViewCell.h"
#include "market/kpQuoteListModel.h"
#include "market/kpQuoteListNames.h"
#include "market/kpWatchListEditor.h"
#include "quote/ZELStock.h"
#include "shell/kpBaseController.h"
#include "shell/kpShownSubject.h"
#include "shell/kpWaitingSign.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class RukRefreshTableHeaderView;
class kpFundFilterSheet;

// The quote list screen: one list of stocks with their quote fields, 15 rows
// a page, for a server menu, a sector's constituents, a fund company's
// funds, the watch list or the recently viewed list; in list style (a fixed
// name column and scrolling value columns under sortable titles) or graph
// style (one card per row with a mini intraday chart).
//
// The screen shows and drives; the parts it is made of can be used alone:
// kpQuoteListModel holds the rows, fields, sort and page; the cells draw
// from a kpGridColumnLayout value; kpWatchListEditor edits the watch list;
// kpFundFilterSheet is the fund filter.
//
// Only the answer to the list, sort and page shown is drawn. A list without
// rows waits under its sign (a new sort drops the rows of the old order);
// one that has no rows to show after a failed answer, and a page that could
// not be had, say so in words over the list until the next answer; the
// refresh asks again at the base's pace.
class kpGridController : public kpBaseController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public TableViewCellTouchDelegate,
                         public OrderTitleViewDelegate,
                         public kpShownSubject {
public:
    static constexpr std::int32_t kPageRows = kpQuoteListModel::kPageRows;
    static constexpr int kMaxColumns = kpGridColumnLayout::kMaxColumns;
    static constexpr int kMaxGroups = 100;
    static constexpr double kPullDistance = 65;
    static constexpr double kTitleBarHeight = 44;

    // Tags of the title bar's controls.
    enum Tag : int {
        kTitleLabelTag = 104,
        kPrevGroupTag = 105,
        kNextGroupTag = 106,
        kLeftButtonTag = 107,
        kStyleButtonTag = 108,
        kSearchButtonTag = 109,
        kZxgBarButtonTag = 111,
    };

    kpGridController();
    ~kpGridController() override;

    // ---- Creation
    // Menu id, title, sort id, graph style, split (false: rows do not open
    // and the list stays in list style).
    static std::shared_ptr<kpGridController> init(std::int32_t menuId, const std::string& title,
                                                  std::int16_t sortId, bool fashionStyle, bool split);
    // The constituent list of a sector: its name and numeric code.
    static std::shared_ptr<kpGridController> initWithGroupNames(const std::string& name, std::int32_t code,
                                                                std::int16_t sortId);
    // A group set of the top-level menu: its sub-menus, switched by arrows.
    static std::shared_ptr<kpGridController> initWithGroups(std::int32_t menuId, std::int32_t current,
                                                            std::int16_t sortId);
    void initGroups(std::vector<std::string> names, std::vector<std::int32_t> ids, std::int32_t current,
                    std::int16_t sortId);
    void initGroup(std::int32_t menuId, const std::string& title, std::int16_t sortId);

    void setMenuType(std::int32_t type) { menuType_ = type; }
    std::int32_t menuType() const { return menuType_; }
    void setBkId(std::int32_t id) { bkId_ = id; }
    std::int32_t bkId() const { return bkId_; }
    void setType(std::uint8_t type) { type_ = type; }
    std::uint8_t type() const { return type_; }

    // ---- What the row cells are handed (columnLayout) and its parts
    kpGridColumnLayout columnLayout() const;
    bool isFashionStyle() const { return isFashionStyle_; }
    std::int32_t fieldsCount() const { return model_.fieldsCount(); }
    const std::array<std::int32_t, kMaxColumns>& fieldsWidths() const { return layout_.fieldsWidths; }
    std::int32_t xSpace() const { return layout_.xSpace; }
    std::int32_t startIndex() const { return model_.startIndex(); }
    std::int32_t nameHeight() const { return layout_.nameHeight; }
    std::int32_t groupId() const { return groupId_; }
    const std::string& groupName() const { return groupName_; }
    bool bNOsplit() const { return bNOsplit_; }
    // Columns a row without data shows "--" under: the watch list's four
    // fixed titles before its first reply, else the value columns.
    std::int32_t placeholderColumns() const;

    // ---- State
    const kpQuoteListModel& model() const { return model_; }
    const std::vector<std::shared_ptr<ZELStock>>& stockArray() const { return model_.stockArray(); }
    const std::vector<std::shared_ptr<TCRSField>>& fieldDescArray() const { return model_.fieldDescArray(); }
    const std::vector<std::string>& hideIndexs() const { return model_.hideIndexs(); }
    std::size_t keptMiniCharts() const { return model_.keptMiniCharts(); }
    std::int16_t sordId() const { return model_.sordId(); }
    std::int32_t offset() const { return model_.offset(); }
    std::int32_t recvLines() const { return model_.recvLines(); }
    bool bResponded() const { return model_.bResponded(); }
    bool forceRefresh() const { return forceRefresh_; }
    bool reloading() const { return reloading_; }
    bool bEditing() const { return editor_.editing(); }
    bool needSave() const { return editor_.needSave(); }
    std::int32_t nameWidth() const { return layout_.nameWidth; }
    std::int32_t currentGroupIndex() const { return currentGroupIndex_; }
    const std::vector<std::string>& groupNames() const { return groupNames_; }
    bool needsRefresh() const { return true; }
    void setPicCurParam() {}
    void setPicHisParam() {}
    // The watch list (or the recently viewed list, which shares its rules).
    bool isWatchList() const;
    bool isRecentList() const;
    bool isZgzsList() const;

    // ---- Views
    ui::TableView* nameTable() const { return nameTable_.get(); }
    ui::TableView* valueTable() const { return valueTable_.get(); }
    ui::ScrollView* valueContainer() const { return container_.get(); }
    ui::View* titleBar() const { return titleBar_.get(); }
    ui::ImageView* zxgBar() const { return zxgBar_.get(); }
    RukRefreshTableHeaderView* refreshHeaderView() const { return refreshHeaderView_.get(); }
    RukRefreshTableHeaderView* refreshBottomView() const { return refreshBottomView_.get(); }
    const std::vector<std::shared_ptr<OrderTitleView>>& orderTitles() const { return orderTitles_; }
    // The waiting overlay of the first appearance, or the words of a
    // failure in its place.
    const kpWaitingSign& waitingSign() const { return sign_; }
    ui::ProgressHUD* waitingOverlay() const { return sign_.isWaiting() ? sign_.hud() : nullptr; }

    // ---- kpBaseController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidUnload() override;
    void layoutSubviewsForView(DelegatingView& view) override;
    void sendPackage() override;
    void responds(ZELBaseRequest& request) override;
    // The list with its sort and page (the watch list and the recently
    // viewed list, sorted on the device and never paged: the list alone).
    std::string shownSubject(const ZELBaseRequest& request) const override;
    void doSearch() override;
    void backButtonTouched() override;

    // ---- Replies, split out so that a test can hand in a result
    void handlePriceReply(const ZELResponse_Price& result);
    void handleFailedPriceReply(const std::string& words = kpWaitingSign::kFailedText);

    // ---- Style, group set, navigation
    void listButtonPressed();
    void notifyChangelistType(const foundation::Notification& notification);
    void prevGroup();
    void nextGroup();
    void openRow(int row);

    // ---- Sorting and paging
    void setOrderButtons();
    void setOrderButtonsZxg();
    void orderButtonDown(OrderTitleView& view) override;
    std::vector<std::shared_ptr<ZELStock>>
    sortArray(const std::vector<std::shared_ptr<ZELStock>>& rows) const;
    void setTBRefreshView();
    void modifyRefreshViewPosition();
    void pageUp();
    void pageDown();
    void doneLoadingTableViewData();
    void dataSourceDidFinishLoadingNewData();
    void tableViewResetEdge();
    void reloadData();

    // ---- Watch-list editing
    void editZxg();
    void commitChangedZXG();
    void upLoadZxg();
    void downLoadZxg();
    void updateZxg(const foundation::Notification& notification);
    void afterZXGAdded();
    // Deletes row (as the table's delete confirmation does); false when
    // refused.
    bool deleteRow(int row);
    void moveRow(int from, int to);

    // ---- Fund filter sheet (kpFundFilterSheet); Done asks the list again
    // from its first page.
    void changeFund();
    void showPicker();
    void fundFilterDone();
    ui::ActionSheet* fundSheet() const;

    // ---- Mini charts
    void requestVisibleMiniCharts();

    // ---- Table data source and delegate
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             ui::IndexPath indexPath) override;
    bool canMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            ui::IndexPath indexPath) override;
    void moveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath from, ui::IndexPath to) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                ui::IndexPath indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // Cell touches keep both tables' rows in step.
    void onCellSelected(kpGridViewCell& cell, bool selected) override;
    void onCellHighlighted(kpGridViewCell& cell, bool highlighted) override;

    static double localSortValue(const std::optional<std::string>& text) {
        return kpQuoteListModel::localSortValue(text);
    }

private:
    // List identity
    // 32-bit: the pseudo menu id 98765 of the recently viewed list does not
    // fit 16 bits.
    std::int32_t groupId_ = 0;
    std::string groupName_;
    std::int32_t menuType_ = 0;
    bool childMarket_ = false;
    std::int32_t bkId_ = 0;
    std::uint8_t type_ = 0;
    // Rows, fields, sort and page; the column layout the cells get.
    kpQuoteListModel model_;
    kpGridColumnLayout layout_;
    kpWatchListEditor editor_;
    // Flags
    bool isFashionStyle_ = false;
    bool bNOsplit_ = false;
    bool forceRefresh_ = false;
    bool reloading_ = false;
    bool bShowWait_ = false;
    bool bFirstappear_ = true;
    bool mirroring_ = false;
    std::int32_t selectedRow_ = -1;
    // Group set
    std::vector<std::string> groupNames_;
    std::array<std::int32_t, kMaxGroups> groupIds_{};
    std::int32_t currentGroupIndex_ = 0;
    // Views
    std::shared_ptr<ui::View> background_;
    std::shared_ptr<ui::View> titleBar_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> prevButton_, nextButton_, leftButton_, styleButton_, searchButton_;
    std::shared_ptr<ui::TableView> nameTable_;
    std::shared_ptr<ui::ScrollView> container_;
    std::shared_ptr<ui::TableView> valueTable_;
    std::shared_ptr<ui::View> nameTitleView_;
    std::shared_ptr<ui::View> orderTitlesView_;
    std::vector<std::shared_ptr<OrderTitleView>> orderTitles_;
    std::shared_ptr<ui::ImageView> zxgBar_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<RukRefreshTableHeaderView> refreshBottomView_;
    kpWaitingSign sign_;
    std::shared_ptr<kpFundFilterSheet> fundFilter_;
    // Delayed work
    foundation::RunLoop::TimerId pageEndTimer_ = 0;
    foundation::RunLoop::TimerId edgeTimer_ = 0;
    // The list's latest question, to tell whether an answer dropped as
    // asked about another list leaves the list without one under way.
    std::weak_ptr<const ZELBaseRequest> lastListAsk_;
    // The stocks of the customer's own list, in their order, that the rows
    // (or the stored entries shown before them) stand for; unset while the
    // list shows none.
    std::optional<std::string> shownStocks_;

    // The watch list or the recently viewed list, as stored now.
    const std::vector<stockSelf>& ownList() const;
    // Its stocks in their order, as a request carries them.
    std::string ownListStocks() const;
    // A stored list that no longer holds what the rows stand for (a
    // download, an add or a delete made elsewhere, a stock opened moving to
    // the front of the recently viewed list) takes their place at once.
    void followStoredList();
    // The stored entries in their order, values as placeholders, until the
    // list's answer.
    void showStoredEntries();
    // The watch list's edits could not be written: says so, and shows and
    // asks for the list as stored.
    void tellNotSaved();

    // Hands the list's request to the quote service.
    void askList(std::shared_ptr<ZELRequest_Price> request);
    void setUpEmpty(std::int32_t menuId, const std::string& title, std::int16_t sortId, bool fashion,
                    bool split);
    void buildTitleBar();
    void buildZxgBar();
    void retitleStyleButton();
    void updateData();
    void layoutNameColumn();
    void layoutValueColumns();
    void layoutTitles();
    void clearRows();
    // Hands the current column layout to the shown cells.
    void applyLayoutToVisibleCells();
    void requestFromFirstPage();
    void selectRowInBoth(int row, bool selected);
    void setEditingLook(bool editing);
    void leaveEditingForListStyle();
    void showWaitingOverlay(ui::View& view, double top);
    void hideWaitingOverlay();
    // The words of a failure over the list, below the title bar.
    void showFailureWords(const std::string& words);
    void cancelTimer(foundation::RunLoop::TimerId& id);
    void schedule(foundation::RunLoop::TimerId& id, double seconds, std::function<void()> fn);
    bool isVisibleOrAlwaysShown() const;
    bool showsStyleButton() const;
    std::int32_t rowHeight() const { return columnLayout().rowHeight(); }
    int tabBarHeight() const;
    void firstAppearOfGroupSet();
};
