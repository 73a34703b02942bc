#include "market/kpGridController.h"

#include <algorithm>

#include "gfx/Text.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/kpSearchController.h"
#include "market/kpShowGoodsController.h"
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
    ZELManager::sharedZELManager().removeObserver(this);
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto* id : {&retryTimer_, &pageEndTimer_, &edgeTimer_})
        cancelTimer(*id);
    for (auto* table : {nameTable_.get(), valueTable_.get()}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (container_) container_->setDelegate(nullptr);
    for (auto& title : orderTitles_)
        title->setDelegate(nullptr);
    if (hud_) hud_->setDelegate(nullptr);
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
    if (menuId == ZxhqMenuId) {
        names = {"我的自选"};
        ids = {menuId};
    } else if (menuId == PhlistMenuId || menuId == MorelistMenuId || menuId == BlocklistMenuId) {
        if (const auto& all = ZELManager::sharedZELManager().menuAllArray())
            for (const auto& m : *all)
                if (m && m->cm_menu_pid == menuId) {
                    names.push_back(m->cm_menu_name);
                    ids.push_back(m->cm_menu_id);
                }
        if (names.empty()) {
            names = {"列表"};
            ids = {menuId};
        }
        if (menuId == BlocklistMenuId) grid->type_ = 1;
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
    sordId_ = sortId;
    isFashionStyle_ = fashion;
    if (!split) {
        bNOsplit_ = true;
        isFashionStyle_ = false;
    }
    nameWidth_ = 75;
    fieldsWidths_.fill(0);
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserver(this, kUploadListTypeNotification);
    center.addObserver(this, kUploadListTypeNotification, nullptr,
                       [this](const foundation::Notification& n) { notifyChangelistType(n); });
}

void kpGridController::initGroup(std::int32_t menuId, const std::string& title, std::int16_t sortId) {
    if (!childMarket_ || menuType_ == 1 || menuType_ == 2) groupId_ = menuId;
    groupName_ = title;
    offset_ = 0;
    bResponded_ = false;
    selectedRow_ = -1;
    nameHeight_ = 0;
    stockArray_.clear();
    recvLines_ = 0;
    startIndex_ = ZELManager::sharedZELManager().is_gsi_or_cex(menuId) ? 1 : 2;
    sordId_ = sortId;
    fieldDescArray_.clear();
    hideIndexs_.clear();
    fieldsCount_ = isWatchList() ? 4 : 0;
    nameWidth_ = 75;
    if (titleLabel_) titleLabel_->setText(groupName_);
}

bool kpGridController::isWatchList() const {
    return !childMarket_ && menuType_ != 2 && groupId_ == ZxhqMenuId && ZxhqMenuId != 0;
}

bool kpGridController::isRecentList() const {
    return !childMarket_ && groupId_ == ZELRecentListMenuId;
}

bool kpGridController::isZgzsList() const {
    return !childMarket_ && ZgzsMenuId != 0 && groupId_ == ZgzsMenuId;
}

std::int32_t kpGridController::placeholderColumns() const {
    if (isWatchList() && !bResponded_) return 4;
    return std::max(0, fieldsCount_ - startIndex_);
}

bool kpGridController::isVisibleOrAlwaysShown() const {
    return bAppear_ || isWatchList() || isZgzsList();
}

bool kpGridController::showsStyleButton() const {
    return !bNOsplit_ && type_ != 2 && groupName_ != "重点指数";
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
    id = foundation::RunLoop::main().schedule(seconds, [this, &id, fn = std::move(fn)] {
        id = 0;
        fn();
    });
}

// ---- Sending

const ZELField* kpGridController::sortField() const {
    if (sordId_ == 0 || stockArray_.empty() || !stockArray_.front()->fields) return nullptr;
    const auto& fields = *stockArray_.front()->fields;
    const int index = std::abs(int(sordId_)) + startIndex_ - 1;
    return index >= 0 && index < int(fields.size()) ? &fields[std::size_t(index)] : nullptr;
}

bool kpGridController::sortFieldIsServerSortable() const {
    const ZELField* field = sortField();
    return field && field->bsort;
}

void kpGridController::sendPackage() {
    if (preReleased()) return;
    if (!bAppear_ && !isWatchList() && !isZgzsList()) return;
    if (auto* tabs = tabBar(); tabs && tabs->selectedIndex() > 6 && bResponded_ && !forceRefresh_) return;
    if (menuType_ != 2 && OpenfundcolistMenuId != 0 && groupId_ == OpenfundcolistMenuId) return;
    auto& manager = ZELManager::sharedZELManager();
    if (menuType_ == 2) {
        auto request = ZELRequest_Cyjj::requestWithObserver(this, groupName_);
        request->count = kPageRows;
        manager.SendRequest(request);
        return;
    }
    const bool ownList = isWatchList() || isRecentList();
    std::shared_ptr<ZELRequest_Price> request;
    if (ownList)
        request = ZELRequest_Price::requestWithObserver(this, ZxhqMenuId);
    else if (!childMarket_ || menuType_ == 1)
        request = ZELRequest_Price::requestWithObserver(this, groupId_);
    else
        request = ZELRequest_Price::requestWithObserver(this, bkId_, groupId_);
    request->offset = offset_;
    request->count = kPageRows;
    if (const ZELField* field = sortField(); field && field->bsort) {
        request->sort = field->sortId;
        request->direct = sordId_ > 0 ? 1 : 0;
    }
    if (ownList) {
        const auto& list = isWatchList() ? WatchList() : RecentList();
        request->count = std::int32_t(list.size());
        request->stockArray = list;
    }
    request->menuType = menuType_;
    manager.SendRequest(request);
}

// ---- Replies

void kpGridController::responds(ZELBaseRequest& request) {
    kpBaseController::responds(request);
    if (preReleased()) return;
    if (hud_) {
        hud_->hide(false);
        hud_.reset();
    }
    const auto& response = request.response;
    if (auto* price = dynamic_cast<ZELRequest_Price*>(&request)) {
        auto* result = dynamic_cast<ZELResponse_Price*>(response.get());
        if (response && response->bsucess && result) {
            handlePriceReply(*result);
            // A list opened with a sort (a sector's constituents) asks its
            // first page without one, as no row told the sort field yet;
            // the rows shown would not match the marked title until the
            // next refresh. Ask again at once, now with the sort.
            if (price->sort < 0 && sortFieldIsServerSortable() && !isWatchList() && !isRecentList() &&
                menuType_ != 2)
                sendPackage();
        } else {
            handleFailedPriceReply();
        }
        return;
    }
    if (auto* mini = dynamic_cast<ZELRequest_Simplekmins*>(&request)) {
        auto* result = dynamic_cast<ZELResponse_Simplekmins*>(response.get());
        if (!response || !response->bsucess || !result || !result->stock) return;
        // The stock asked for: the reply's own code field may carry a
        // sector's "BK" prefix.
        auto identity = stockSelf::stockSelfWithCode(mini->strCode, mini->market, 0, std::nullopt);
        bResponded_ = true;
        auto same = [&](const std::shared_ptr<ZELStock>& row) {
            auto s = row ? row->toStockSelf() : nullptr;
            return s && s->strCode == identity->strCode && s->market == identity->market;
        };
        for (auto& row : stockArray_)
            if (same(row)) row->simplekmins = result->stock->simplekmins;
        std::erase_if(simpleKMinsArray_, [&](const KeptMiniChart& k) {
            return k.code == identity->strCode && k.market == identity->market;
        });
        simpleKMinsArray_.push_back({identity->strCode, identity->market, result->stock});
        if (!valueTable_) return;
        for (auto* cell : valueTable_->visibleCells()) {
            auto* card = dynamic_cast<kpGridFashionPriceViewCell*>(cell);
            if (card && card->chartCode() == identity->strCode && card->chartMarket() == identity->market) {
                auto* chart = dynamic_cast<kpMiniChartView*>(&card->chartView());
                if (chart) {
                    chart->setKlnMinsResult(result->stock.get());
                    chart->updateResult();
                }
            }
        }
    }
}

void kpGridController::handlePriceReply(const ZELResponse_Price& result) {
    stockArray_ = result.stockArray.value_or(std::vector<std::shared_ptr<ZELStock>>{});
    std::erase(stockArray_, nullptr);
    if (!stockArray_.empty()) {
        const auto& first = *stockArray_.front();
        fieldsCount_ = first.fields ? std::int32_t(first.fields->size()) : 0;
        fieldDescArray_ = first.fieldDes.value_or(std::vector<std::shared_ptr<TCRSField>>{});
        hideIndexs_.clear();
        for (std::size_t i = 0; i < fieldDescArray_.size(); ++i)
            if (fieldDescArray_[i] && fieldDescArray_[i]->fieldName() == "exchid")
                hideIndexs_.push_back(std::to_string(i));
        fieldsCount_ = std::max(0, fieldsCount_ - std::int32_t(hideIndexs_.size()));
    }
    if (isWatchList()) stockArray_ = sortArray(stockArray_);
    bResponded_ = true;
    attachKeptMiniCharts();
    setOrderButtons();
    updateData();
    if (reloading_) schedule(pageEndTimer_, 0.1, [this] { dataSourceDidFinishLoadingNewData(); });
    requestVisibleMiniCharts();
    forceRefresh_ = false;
}

void kpGridController::handleFailedPriceReply() {
    if (!isWatchList() && stockArray_.empty()) {
        clearRows();
        setOrderButtons();
        if (view()) view()->setNeedsLayout();
        reloadData();
    }
    bResponded_ = true;
    if (IsOutsideTradingSession() && bAppear_) schedule(retryTimer_, 1.0, [this] { sendPackage(); });
}

void kpGridController::clearRows() {
    stockArray_.clear();
    recvLines_ = 0;
    fieldsCount_ = 0;
    fieldDescArray_.clear();
    hideIndexs_.clear();
}

void kpGridController::attachKeptMiniCharts() {
    for (const auto& kept : simpleKMinsArray_) {
        for (auto& row : stockArray_) {
            auto s = row->toStockSelf();
            if (s && s->strCode == kept.code && s->market == kept.market)
                row->simplekmins = kept.row->simplekmins;
        }
    }
}

void kpGridController::updateData() {
    recvLines_ = std::int32_t(stockArray_.size());
    if (recvLines_ > 0 && view()) {
        if (!isFashionStyle_) {
            layoutNameColumn();
            layoutValueColumns();
        }
        view()->setNeedsLayout();
    }
    reloadData();
    if (recvLines_ > 0) setTBRefreshView();
}

void kpGridController::requestVisibleMiniCharts() {
    if (!isFashionStyle_ || type_ == 2 || !valueTable_) return;
    valueTable_->layoutIfNeeded();
    for (const auto& path : valueTable_->indexPathsForVisibleRows()) {
        if (path.row < 0 || path.row >= int(stockArray_.size())) continue;
        auto stock = stockArray_[std::size_t(path.row)]->toStockSelf();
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
    if (stockArray_.empty() || row < 0 || row >= int(stockArray_.size()) || bNOsplit_) return;
    auto stock = stockArray_[std::size_t(row)]->toStockSelf();
    if (!stock) return;
    AddRecentStock(stock.get());
    auto page = kpShowGoodsController::initWithStock(stock);
    page->setStockArray(stockArray_);
    page->setCurrent(row);
    page->setSGroup(bkId_);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void kpGridController::doSearch() {
    auto search = std::make_shared<kpSearchController>();
    presentModalViewController(search, true);
}

void kpGridController::backButtonTouched() {
    auto* nav = navigationController();
    auto* tabs = tabBar();
    const std::size_t depth = nav ? nav->viewControllers().size() : 0;
    if (nav && (depth > 2 || (depth > 1 && tabs && tabs->selectedIndex() == 1))) {
        nav->setNavigationBarHidden(false);
        nav->popViewControllerAnimated(true);
    } else if (tabs) {
        tabs->setSelectedIndex(std::size_t(std::max(0, tabs->lastIndexBeforeTrade())));
    } else if (nav && depth > 1) {
        nav->popViewControllerAnimated(true);
    }
}

void kpGridController::prevGroup() {
    const std::int32_t n = std::int32_t(std::min<std::size_t>(groupNames_.size(), kMaxGroups));
    if (n <= 1) return;
    currentGroupIndex_ = (currentGroupIndex_ + n - 1) % n;
    initGroup(groupIds_[std::size_t(currentGroupIndex_)], groupNames_[std::size_t(currentGroupIndex_)], 0);
    updateData();
    sendPackage();
}

void kpGridController::nextGroup() {
    const std::int32_t n = std::int32_t(std::min<std::size_t>(groupNames_.size(), kMaxGroups));
    if (n <= 1) return;
    currentGroupIndex_ = (currentGroupIndex_ + 1) % n;
    initGroup(groupIds_[std::size_t(currentGroupIndex_)], groupNames_[std::size_t(currentGroupIndex_)], 0);
    updateData();
    sendPackage();
}

void kpGridController::firstAppearOfGroupSet() {
    bFirstappear_ = false;
    if (isWatchList() || childMarket_ || menuType_ == 1 || menuType_ == 2) {
        sendPackage();
        return;
    }
    const std::int32_t id = groupIds_[std::size_t(currentGroupIndex_)];
    auto& manager = ZELManager::sharedZELManager();
    if (id == OpenfundcolistMenuId || manager.is_collist(id)) {
        groupId_ = id;
        return;
    }
    if (manager.is_noLink(id)) {
        clearRows();
        reloadData();
        return;
    }
    initGroup(id, groupNames_[std::size_t(currentGroupIndex_)], 0);
    sendPackage();
}

// ---- Appearing

void kpGridController::viewWillAppear(bool) {
    if (auto* root = dynamic_cast<DelegatingView*>(view())) root->setDelegate(this);
    bAppear_ = true;
    if (isZgzsList() && showsStyleButton()) isFashionStyle_ = LoadStockListType();
    if (auto* tabs = tabBar(); tabs && !(valueTable_ && valueTable_->isEditing()))
        tabs->makeTabBarHidden(false);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    if (isWatchList() && !stockArray_.empty()) sendPackage();
}

void kpGridController::viewDidAppear(bool) {
    if (bFirstappear_ && Settings().startupComplete && !groupNames_.empty() && stockArray_.empty()) {
        firstAppearOfGroupSet();
        return;
    }
    bFirstappear_ = false;
    if (IsOutsideTradingSession() && bResponded_ && !isWatchList() && !isRecentList()) return;
    sendPackage();
}

void kpGridController::viewDidUnload() {
    kpBaseController::viewDidUnload();
    foundation::NotificationCenter::defaultCenter().removeObserver(this, kUploadListTypeNotification);
}

void kpGridController::hudWasHidden(ui::ProgressHUD& hud) {
    hud.removeFromSuperview();
}
