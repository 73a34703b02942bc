/*
 * Runs a quote list from its creation to its navigation. An init function picks the group and
 * resets the model; sendPackage then chooses the request for the kind of list and askList sends it
 * under the waiting sign. responds drops answers that no longer fit what is shown and hands the
 * others to the price, failure or mini chart path, which update the model first and the tables
 * after it. The watch list and the recent list are also compared with their stored stocks before
 * each question, and their rows are dropped when the two differ.
 */
#include "market/kpGridController.h"

#include <algorithm>

#include "gfx/Text.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/kpFundFilterSheet.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/TradingSession.h"
#include "shell/WatchList.h"
#include "shell/kpField.h"
#include "shell/kpGradientView.h"
#include "shell/kpMarketNavigator.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpTabBarController.h"
#include "ui/NavigationController.h"

namespace {

constexpr double kTabBarHeight = 49;

kpTabBarController* tabBar() {
    return kpTabBarController::tab();
}

} // namespace

kpGridController::kpGridController() = default;

kpGridController::~kpGridController() {
    // The observers, timers, tables and titles refer to this object by plain pointer and may be
    // reached from outside it, so each link is cut here before the members go.
    ZELManager::sharedZELManager().removeObserver(this);
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto* id : {&pageEndTimer_, &edgeTimer_})
        cancelTimer(*id);
    for (auto* table : {nameTable_.get(), valueTable_.get()}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (container_) container_->setDelegate(nullptr);
    for (auto& title : orderTitles_)
        title->setDelegate(nullptr);
}

// ---- Creation

std::shared_ptr<kpGridController> kpGridController::init(std::int32_t menuId, const std::string& title,
                                                         std::int16_t sortId, bool fashionStyle, bool split) {
    auto grid = std::make_shared<kpGridController>();
    grid->setUpEmpty(menuId, title, sortId, fashionStyle, split);
    grid->initGroup(menuId, title, sortId);
    return grid;
}

std::shared_ptr<kpGridController>
kpGridController::initWithGroupNames(const std::string& name, std::int32_t code, std::int16_t sortId) {
    auto grid = std::make_shared<kpGridController>();
    // Set before initGroup, which reads it: a child list keeps the group id given to it and does
    // not count as the watch list, whatever its code is.
    grid->childMarket_ = true;
    grid->setUpEmpty(code, name, sortId, false, true);
    grid->isFashionStyle_ = LoadStockListType();
    grid->groupId_ = code;
    grid->initGroup(code, name, sortId);
    return grid;
}

std::shared_ptr<kpGridController> kpGridController::initWithGroups(std::int32_t menuId, std::int32_t current,
                                                                   std::int16_t sortId) {
    auto grid = std::make_shared<kpGridController>();
    grid->setUpEmpty(menuId, "", sortId, LoadStockListType(), true);
    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
    // The watch list is a single group of its own. The three parent menus take their children from
    // the menu table, and a parent without children becomes its own only group under the fallback
    // title. With another menu id the names stay empty, so initGroups starts no group and the
    // group id from setUpEmpty stands.
    if (menuId == ZxhqMenuId) {
        names = {kWatchListTitle};
        ids = {menuId};
    } else if (menuId == PhlistMenuId || menuId == MorelistMenuId || menuId == BlocklistMenuId) {
        if (const auto& all = ZELManager::sharedZELManager().menuAllArray())
            for (const auto& m : *all)
                if (m && m->cm_menu_pid == menuId) {
                    names.push_back(m->cm_menu_name);
                    ids.push_back(m->cm_menu_id);
                }
        if (names.empty()) {
            names = {kFallbackGroupTitle};
            ids = {menuId};
        }
        if (menuId == BlocklistMenuId) grid->type_ = kGroupTypeSectors;
    }
    grid->initGroups(std::move(names), std::move(ids), current, sortId);
    return grid;
}

void kpGridController::initGroups(std::vector<std::string> names, std::vector<std::int32_t> ids,
                                  std::int32_t current, std::int16_t sortId) {
    groupNames_ = std::move(names);
    groupIds_.fill(0);
    for (std::size_t i = 0; i < ids.size() && i < groupIds_.size(); ++i)
        groupIds_[i] = ids[i];
    // The count is capped at kMaxGroups, and the wanted index is brought into it: with 5 groups, 9
    // becomes 4 and -1 becomes 0. Without groups the index is 0 and nothing is started.
    const std::int32_t count = std::int32_t(std::min<std::size_t>(groupNames_.size(), kMaxGroups));
    currentGroupIndex_ = count == 0 ? 0 : std::clamp(current, 0, count - 1);
    if (count > 0)
        initGroup(groupIds_[std::size_t(currentGroupIndex_)], groupNames_[std::size_t(currentGroupIndex_)],
                  sortId);
}

void kpGridController::setUpEmpty(std::int32_t menuId, const std::string& title, std::int16_t sortId,
                                  bool fashion, bool split) {
    groupId_ = menuId;
    groupName_ = title;
    model_.reset(model_.startIndex(), sortId, 0);
    isFashionStyle_ = fashion;
    // A list that is not split has no graph style, so this overrides the style passed in.
    if (!split) {
        bNOsplit_ = true;
        isFashionStyle_ = false;
    }
    layout_ = kpGridColumnLayout{};
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Removing the observer first keeps one registration when the set-up runs again; otherwise
    // each style change would be handled twice.
    center.removeObserver(this, kUploadListTypeNotification);
    center.addObserver(this, kUploadListTypeNotification, nullptr,
                       [this](const foundation::Notification& n) { notifyChangelistType(n); });
}

void kpGridController::initGroup(std::int32_t menuId, const std::string& title, std::int16_t sortId) {
    // A child list keeps its group id, because sendPackage asks for it by bkId_ and groupId_
    // together; the two menu types named here take the new id all the same. This must come before
    // the model's reset below, where isWatchList() reads groupId_.
    if (!childMarket_ || menuType_ == kListMenuTypeKeepClass || menuType_ == kListMenuTypeFundCompany)
        groupId_ = menuId;
    groupName_ = title;
    selectedRow_ = -1;
    layout_.nameHeight = 0;
    layout_.nameWidth = kpGridColumnLayout::kMinNameWidth;
    // Such a group has its name in field 0, so its values start at field 1; elsewhere the name is
    // field 1 and the values start at field 2 (kpGridColumnLayout::nameFieldIndex).
    const std::int32_t startIndex = ZELManager::sharedZELManager().is_gsi_or_cex(menuId) ? 1 : 2;
    model_.reset(startIndex, sortId, isWatchList() ? kWatchListFixedColumns : 0);
    if (sign_.showsWords()) sign_.hide(); // they told of the list shown before
    if (titleLabel_) titleLabel_->setText(groupName_);
}

bool kpGridController::isWatchList() const {
    // The test against 0 matters because groupIds_ is filled with 0: without it, a watch list id
    // of 0 would match a group that has no id.
    return !childMarket_ && menuType_ != kListMenuTypeFundCompany && groupId_ == ZxhqMenuId &&
           ZxhqMenuId != 0;
}

bool kpGridController::isRecentList() const {
    return !childMarket_ && groupId_ == ZELRecentListMenuId;
}

bool kpGridController::isZgzsList() const {
    return !childMarket_ && ZgzsMenuId != 0 && groupId_ == ZgzsMenuId;
}

std::int32_t kpGridController::placeholderColumns() const {
    // The watch list's four fixed titles stand until an answer brings the
    // columns, a failed one too.
    if (isWatchList() && model_.fieldDescArray().empty()) return kWatchListFixedColumns;
    // The fields before the start index are not value columns: 12 fields from index 2 leave 10. A
    // count below the start index gives 0 rather than a negative number.
    return std::max(0, model_.fieldsCount() - model_.startIndex());
}

kpGridColumnLayout kpGridController::columnLayout() const {
    // Works on a copy: layout_ keeps the measured widths, while style, field counts and group are
    // read from their owners at each call, so the cells cannot get stale ones.
    kpGridColumnLayout layout = layout_;
    layout.fashionStyle = isFashionStyle_;
    layout.startIndex = model_.startIndex();
    layout.fieldsCount = model_.fieldsCount();
    layout.placeholderColumns = placeholderColumns();
    layout.groupId = groupId_;
    return layout;
}

bool kpGridController::isVisibleOrAlwaysShown() const {
    // The watch list and the ZgzsMenuId list count as shown even while off screen; sendPackage
    // lets the same lists through.
    return bAppear_ || isWatchList() || isZgzsList();
}

bool kpGridController::showsStyleButton() const {
    return !bNOsplit_ && type_ != kGroupTypeNoGraph && groupName_ != kKeyIndexListTitle;
}

int kpGridController::tabBarHeight() const {
    return int(kTabBarHeight);
}

void kpGridController::cancelTimer(foundation::RunLoop::TimerId& id) {
    if (id) foundation::RunLoop::main().cancel(id);
    id = 0;
}

void kpGridController::schedule(foundation::RunLoop::TimerId& id, double seconds, std::function<void()> fn) {
    cancelTimer(id);
    // The closure keeps a reference to the id, so the id must be a member that lives as long as
    // the controller. It is cleared before fn runs: fn may schedule under the same id again, and
    // clearing it afterwards would lose the new timer.
    id = foundation::RunLoop::main().schedule(seconds, [this, &id, fn = std::move(fn)] {
        id = 0;
        fn();
    });
}

// ---- Sending

void kpGridController::sendPackage() {
    if (preReleased()) return;
    // Comes before the visibility test, so a recent list that is off screen also drops the rows of
    // stocks it no longer holds, though it asks for nothing.
    followStoredList();
    if (!bAppear_ && !isWatchList() && !isZgzsList()) return;
    // On the tabs past kLastRefreshingTabIndex, a list that has its answer is not asked again
    // unless a refresh is forced; one still unanswered goes on asking.
    if (auto* tabs = tabBar();
        tabs && tabs->selectedIndex() > kLastRefreshingTabIndex && model_.bResponded() && !forceRefresh_)
        return;
    // The open fund company list has no prices to ask for. The test against 0 keeps an unset menu
    // id from matching a group id of 0.
    if (menuType_ != kListMenuTypeFundCompany && OpenfundcolistMenuId != 0 &&
        groupId_ == OpenfundcolistMenuId)
        return;
    // This list is asked for by its name instead of an id. Its request is a price request as well,
    // so askList takes it and responds treats its answer as a price answer.
    if (menuType_ == kListMenuTypeFundCompany) {
        auto request = ZELRequest_Cyjj::requestWithObserver(this, groupName_);
        request->count = kPageRows;
        askList(request);
        return;
    }
    // Both of the customer's own lists ask under the watch list's menu id; the stocks they carry
    // tell them apart. Of the rest, a plain list or one of the keep-class type asks by its group
    // id alone, and a child list by bkId_ and group id.
    const bool ownList = isWatchList() || isRecentList();
    std::shared_ptr<ZELRequest_Price> request;
    if (ownList)
        request = ZELRequest_Price::requestWithObserver(this, ZxhqMenuId);
    else if (!childMarket_ || menuType_ == kListMenuTypeKeepClass)
        request = ZELRequest_Price::requestWithObserver(this, groupId_);
    else
        request = ZELRequest_Price::requestWithObserver(this, bkId_, groupId_);
    model_.fillPriceRequest(*request);
    if (ownList) {
        const auto& list = isWatchList() ? WatchList() : RecentList();
        // Set after fillPriceRequest so that it replaces any count from there: an own list is
        // asked for whole, with as many rows as it has stocks.
        request->count = std::int32_t(list.size());
        request->stockArray = list;
    }
    request->menuType = menuType_;
    askList(request);
}

void kpGridController::askList(std::shared_ptr<ZELRequest_Price> request) {
    // A list not answered yet (a new list or group) waits under its sign;
    // words that told of a failure stay until the answer.
    if (!model_.bResponded() && !sign_.showsWords() && !sign_.isWaiting() && isViewLoaded())
        showWaitingOverlay(*view(), kTitleBarHeight);
    // Kept so that responds can tell whether a dropped answer belonged to the latest question;
    // only then does it ask again.
    lastListAsk_ = request;
    askAboutShown(std::move(request));
}

std::string kpGridController::shownSubject(const ZELBaseRequest&) const {
    // The subject identifies a question: an answer is used only while it still matches. For most
    // lists the sort and the offset belong to it, so an answer for offset 0 is dropped once the
    // next page has been asked for.
    const std::string subject = std::to_string(groupId_) + "|" + std::to_string(bkId_) + "|" +
                                std::to_string(menuType_) + "|" + groupName_;
    if (!isWatchList() && !isRecentList())
        return subject + "|" + std::to_string(model_.sordId()) + "|" + std::to_string(model_.offset());
    // A list of the customer's own: its stocks in their order, as the
    // request carries them. An answer asked before a delete, a move, an add
    // or a download answers another list.
    return subject + ownListStocks();
}

const std::vector<stockSelf>& kpGridController::ownList() const {
    // Gives the watch list for any list but the recent one, so the result has meaning only where
    // isWatchList() or isRecentList() holds.
    return isRecentList() ? RecentList() : WatchList();
}

std::string kpGridController::ownListStocks() const {
    std::string stocks;
    for (const auto& stock : ownList())
        stocks += "|" + stock.quoteCode();
    return stocks;
}

void kpGridController::followStoredList() {
    if (!isWatchList() && !isRecentList()) return;
    // The order counts as well: stocks A and B shown as "|A|B" differ from a stored "|B|A", so a
    // move resets the rows just as a delete does. While shownStocks_ is unset there is nothing to
    // compare.
    if (shownStocks_ && *shownStocks_ != ownListStocks()) showStoredEntries();
}

void kpGridController::showStoredEntries() {
    // The rows of the stocks the list held go, whatever their answer does;
    // the list waits for its new one as a list not answered yet.
    shownStocks_ = ownListStocks();
    model_.awaitEntries(std::int32_t(ownList().size()));
    if (isWatchList()) {
        model_.resetColumns(kWatchListFixedColumns);
        if (orderTitlesView_) setOrderButtonsZxg();
    }
    if (sign_.showsWords()) sign_.hide(); // they told of the stocks shown before
    if (view()) view()->setNeedsLayout();
    reloadData();
}

// ---- Replies

void kpGridController::responds(ZELBaseRequest& request) {
    // The answer to another list, sort or page is dropped, failed or not:
    // the request for the one shown is out, and it keeps the refresh going.
    const bool price = dynamic_cast<ZELRequest_Price*>(&request) != nullptr;
    if (price && !answersShown(request)) {
        // The customer's own list changed under its last question (another
        // sort or page has asked already): it asks for what it shows now.
        if ((isWatchList() || isRecentList()) && lastListAsk_.lock().get() == &request) sendPackage();
        return;
    }
    // Reached only by answers that fit the list shown and by those that are not price answers; a
    // dropped one leaves the base's handling untouched.
    kpBaseController::responds(request);
    if (preReleased()) return;
    if (price) {
        // A list opened with a sort asked its first page without one (no
        // row told the sort field yet); the sort goes with the next refresh.
        const auto& response = request.response;
        // The cast of a null response gives null, so a missing answer, one of another type and one
        // marked unsuccessful all take the failure path.
        auto* result = dynamic_cast<ZELResponse_Price*>(response.get());
        if (response && response->bsucess && result)
            handlePriceReply(*result);
        else
            handleFailedPriceReply(kpWaitingSign::failureWords(request));
        return;
    }
    const auto& response = request.response;
    if (auto* mini = dynamic_cast<ZELRequest_Simplekmins*>(&request)) {
        auto* result = dynamic_cast<ZELResponse_Simplekmins*>(response.get());
        if (!response || !response->bsucess || !result || !result->stock) return;
        // The stock asked for: the reply's own code field may carry a
        // sector's "BK" prefix.
        auto identity = stockSelf::stockSelfWithCode(mini->strCode, mini->market, 0, std::nullopt);
        model_.setResponded(true);
        if (valueTable_) {
            // Cards are matched by stock and not by row, since scrolling or a new page may have
            // given the row to another stock since the question. Points for a stock without a
            // visible card still go to the model below.
            for (auto* cell : valueTable_->visibleCells()) {
                auto* card = dynamic_cast<kpGridFashionPriceViewCell*>(cell);
                if (card && card->chartCode() == identity->strCode && card->chartMarket() == identity->market) {
                    card->chartView().setKlnMinsResult(result->stock.get());
                    card->chartView().updateResult();
                }
            }
        }
        // Last: the rows take the reply's points over.
        model_.keepMiniChart(identity->strCode, identity->market, result->stock);
    }
}

void kpGridController::handlePriceReply(const ZELResponse_Price& result) {
    // The order matters: the model takes the reply before the titles and tables are rebuilt from
    // it, and the mini charts are asked for last because they go by the rows then visible.
    hideWaitingOverlay();
    // A pull past the last page: the last page stays on screen.
    if (model_.stepBackFromEmptyPage(result)) {
        setTBRefreshView();
        // The pull ends from the run loop 0.1 seconds later, once this answer has been handled.
        // Another answer within that time replaces the timer, so the pull is ended once.
        if (reloading_) schedule(pageEndTimer_, 0.1, [this] { dataSourceDidFinishLoadingNewData(); });
        forceRefresh_ = false;
        return;
    }
    model_.takeReply(result, isWatchList());
    // Answered for the stocks the list holds now (an answer for others is
    // dropped before it comes here).
    if (isWatchList() || isRecentList()) shownStocks_ = ownListStocks();
    setOrderButtons();
    updateData();
    if (reloading_) schedule(pageEndTimer_, 0.1, [this] { dataSourceDidFinishLoadingNewData(); });
    requestVisibleMiniCharts();
    // A forced refresh lasts until its answer; after that the tab test in sendPackage holds again.
    forceRefresh_ = false;
}

void kpGridController::handleFailedPriceReply(const std::string& words) {
    // The customer's own lists keep their stored entries under the words.
    if (!isWatchList() && !isRecentList() && model_.stockArray().empty()) {
        // With no rows to keep, the titles and tables are rebuilt empty, so nothing of an earlier
        // group stays under the failure words.
        clearRows();
        setOrderButtons();
        if (view()) view()->setNeedsLayout();
        reloadData();
    }
    // A page that did not come ends its pull on the page shown, so that the
    // next pull asks again.
    const bool pulled = reloading_;
    if (pulled) {
        model_.stepBackToShownPage();
        forceRefresh_ = false;
        dataSourceDidFinishLoadingNewData();
        setTBRefreshView();
    }
    // A plain refresh that fails over existing rows leaves them on screen without words. A failed
    // pull is told even when rows are there, since the customer asked for it.
    if (pulled || model_.stockArray().empty())
        showFailureWords(words);
    else
        hideWaitingOverlay();
    // Asked again by the base, in trading hours or not, at its pace.
    model_.setResponded(true);
}

void kpGridController::clearRows() {
    model_.clearRows();
}

void kpGridController::updateData() {
    model_.setRecvLines(std::int32_t(model_.stockArray().size()));
    if (model_.recvLines() > 0 && view()) {
        // Only the list style has measured columns; a graph card takes the whole row. The widths
        // are fitted before the reload so that the cells are drawn with them.
        if (!isFashionStyle_) {
            layoutNameColumn();
            layoutValueColumns();
        }
        view()->setNeedsLayout();
    }
    // Runs for an empty model too, which is how the rows of the group shown before leave the
    // tables.
    reloadData();
    if (model_.recvLines() > 0) setTBRefreshView();
}

void kpGridController::requestVisibleMiniCharts() {
    if (!isFashionStyle_ || type_ == kGroupTypeNoGraph || !valueTable_) return;
    // The reload may not have been laid out yet, and the visible rows are read from the layout.
    valueTable_->layoutIfNeeded();
    for (const auto& path : valueTable_->indexPathsForVisibleRows()) {
        auto stock = model_.stockAt(path.row);
        if (!stock) continue;
        if (auto* card = dynamic_cast<kpGridFashionPriceViewCell*>(valueTable_->cellForRowAtIndexPath(path)))
            card->setChartStock(stock->strCode, stock->market);
        auto request = ZELRequest_Simplekmins::requestWithObserver(this);
        request->strCode = stock->strCode;
        request->market = stock->market;
        ZELManager::sharedZELManager().SendRequest(request);
    }
}

// ---- Navigation

void kpGridController::openRow(int row) {
    if (bNOsplit_) return;
    auto stock = model_.stockAt(row);
    const auto& makePage = kpMarketNavigator::shared().stockPage;
    if (!stock || !makePage) return;
    // The page gets all stocks of the list together with the touched row, not just the one stock.
    auto page = makePage(stock, {model_.stockArray(), {}}, row, bkId_);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void kpGridController::doSearch() {
    if (const auto& makeSearch = kpMarketNavigator::shared().search)
        presentModalViewController(makeSearch(false), true);
}

void kpGridController::backButtonTouched() {
    auto* nav = navigationController();
    auto* tabs = tabBar();
    const std::size_t depth = nav ? nav->viewControllers().size() : 0;
    // Pops where there is a page of this stack to return to: at depth 3 or more on any tab, and at
    // depth 2 on the market tab. At depth 2 on another tab it goes back to the earlier tab
    // instead, and without a tab bar it pops from depth 2.
    if (nav && (depth > 2 || (depth > 1 && tabs && tabs->selectedIndex() == kMarketTabIndex))) {
        nav->setNavigationBarHidden(false);
        nav->popViewControllerAnimated(true);
    } else if (tabs) {
        // A negative index is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        tabs->setSelectedIndex(std::size_t(std::max(0, tabs->lastIndexBeforeTrade())));
    } else if (nav && depth > 1) {
        nav->popViewControllerAnimated(true);
    }
}

void kpGridController::prevGroup() {
    const std::int32_t n = std::int32_t(std::min<std::size_t>(groupNames_.size(), kMaxGroups));
    if (n <= 1) return;
    // Adding n keeps the sum from going below 0, as % in C++ keeps the sign: with 5 groups, index
    // 0 gives (0 + 5 - 1) % 5 = 4, the last group.
    currentGroupIndex_ = (currentGroupIndex_ + n - 1) % n;
    // The sort id goes back to 0 with the change of group, because the field sorted by belongs to
    // the group left behind.
    initGroup(groupIds_[std::size_t(currentGroupIndex_)], groupNames_[std::size_t(currentGroupIndex_)], 0);
    updateData();
    sendPackage();
}

void kpGridController::nextGroup() {
    const std::int32_t n = std::int32_t(std::min<std::size_t>(groupNames_.size(), kMaxGroups));
    if (n <= 1) return;
    // Wraps at the end: with 5 groups, index 4 gives 5 % 5 = 0.
    currentGroupIndex_ = (currentGroupIndex_ + 1) % n;
    initGroup(groupIds_[std::size_t(currentGroupIndex_)], groupNames_[std::size_t(currentGroupIndex_)], 0);
    updateData();
    sendPackage();
}

void kpGridController::firstAppearOfGroupSet() {
    bFirstappear_ = false;
    // These lists got their group when they were created and can ask at once. The others look at
    // the menu entry first, since some entries have no quote list behind them.
    if (isWatchList() || childMarket_ || menuType_ == kListMenuTypeKeepClass ||
        menuType_ == kListMenuTypeFundCompany) {
        sendPackage();
        return;
    }
    const std::int32_t id = groupIds_[std::size_t(currentGroupIndex_)];
    auto& manager = ZELManager::sharedZELManager();
    // Only the id is taken over here and no question is sent, so the group keeps its title and its
    // model.
    if (id == OpenfundcolistMenuId || manager.is_collist(id)) {
        groupId_ = id;
        return;
    }
    if (manager.is_noLink(id)) {
        clearRows();
        reloadData();
        return;
    }
    // Starts the group afresh with sort id 0, whatever sort the list was created with.
    initGroup(id, groupNames_[std::size_t(currentGroupIndex_)], 0);
    sendPackage();
}

// ---- Appearing

void kpGridController::viewWillAppear(bool) {
    if (auto* root = dynamic_cast<DelegatingView*>(view())) root->setDelegate(this);
    // Set before anything below can send: sendPackage turns back most lists while this is false.
    bAppear_ = true;
    // Back from a page that changed the stored list: its entries show first.
    followStoredList();
    if (isZgzsList() && showsStyleButton()) isFashionStyle_ = LoadStockListType();
    // While rows are being edited the tab bar is left as it is.
    if (auto* tabs = tabBar(); tabs && !(valueTable_ && valueTable_->isEditing()))
        tabs->makeTabBarHidden(false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    // Back from a stock page, the row that opened it is no longer marked.
    for (auto* table : {nameTable_.get(), valueTable_.get()})
        if (table)
            if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, false);
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    if (isWatchList() && !model_.stockArray().empty()) sendPackage();
}

void kpGridController::viewDidAppear(bool) {
    // The first-time path needs finished startup, a known group and no rows yet. If one of these
    // is missing, the first appearance is used up and the list asks like any later one.
    if (bFirstappear_ && Settings().startupComplete && !groupNames_.empty() && model_.stockArray().empty()) {
        firstAppearOfGroupSet();
        return;
    }
    bFirstappear_ = false;
    // Outside trading hours an answered list is not asked again on appearing. The customer's own
    // lists still are, because their stocks can change at any hour.
    if (IsOutsideTradingSession() && model_.bResponded() && !isWatchList() && !isRecentList()) return;
    sendPackage();
}

void kpGridController::viewDidUnload() {
    kpBaseController::viewDidUnload();
    foundation::NotificationCenter::defaultCenter().removeObserver(this, kUploadListTypeNotification);
}

void kpGridController::showWaitingOverlay(ui::View& view, double top) {
    // Below the title bar, whose back button stays usable while it waits.
    // The wait ends with the list's answer, or with its failure when the
    // quote service gives the request up.
    sign_.show(view, top);
}

void kpGridController::hideWaitingOverlay() {
    sign_.hide();
}

void kpGridController::showFailureWords(const std::string& words) {
    // The words are laid over the view, so a failure that comes before the view is loaded shows
    // none.
    if (!isViewLoaded()) return;
    sign_.showWords(*view(), words, kTitleBarHeight);
}
