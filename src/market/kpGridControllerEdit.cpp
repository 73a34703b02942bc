// The watch list's edit mode: delete, move, add, upload and download, and
// the list-style switch that editing suspends.
#include "market/kpGridController.h"

#include "gfx/Image.h"
#include "market/kpSearchController.h"
#include "shell/GlobalConfig.h"
#include "shell/WatchList.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpTabBarController.h"
#include "ui/Animation.h"

namespace {

bool isSeedIndex(const stockSelf& s) {
    return (s.strCode == "000001" && s.market == 2) || (s.strCode == "399001" && s.market == 1);
}

} // namespace

void kpGridController::listButtonPressed() {
    if (bEditing_) {
        auto search = std::make_shared<kpSearchController>();
        search->setBForAdd(true);
        presentModalViewController(search, true);
        needSave_ = true;
        return;
    }
    isFashionStyle_ = !isFashionStyle_;
    retitleStyleButton();
    Settings().stockListType = isFashionStyle_ ? 1 : 2;
    kpParamSettingContoller::saveSettings();
    foundation::NotificationCenter::defaultCenter().post(kUploadListTypeNotification, this);
    sendPackage();
    auto relayout = [this] {
        if (view()) {
            view()->setNeedsLayout();
            view()->layoutIfNeeded();
        }
        reloadData();
        setTBRefreshView();
    };
    if (background_)
        ui::Animation::transitionWithView(background_.get(), 0.3,
                                          isFashionStyle_ ? ui::AnimationOptions::TransitionPushFromLeft
                                                          : ui::AnimationOptions::TransitionPushFromRight,
                                          relayout);
    else
        relayout();
}

void kpGridController::notifyChangelistType(const foundation::Notification&) {
    if (!isVisibleOrAlwaysShown() || !showsStyleButton()) return;
    const bool fashion = LoadStockListType();
    const bool turnedToList = isFashionStyle_ && !fashion;
    isFashionStyle_ = fashion;
    if (turnedToList && bEditing_) leaveEditingForListStyle();
    retitleStyleButton();
    if (view()) {
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    }
    reloadData();
}

void kpGridController::leaveEditingForListStyle() {
    bEditing_ = false;
    if (valueTable_) valueTable_->setEditing(false, false);
    setEditingLook(false);
}

void kpGridController::setEditingLook(bool editing) {
    if (!leftButton_) return;
    if (editing) {
        auto image = gfx::Image::named("blackbutton.png");
        if (image) image = image->stretchable(8, 0);
        leftButton_->setBackgroundImage(image, ui::ControlState::Normal);
        leftButton_->setTitle(std::string("完成"), ui::ControlState::Normal);
    } else {
        leftButton_->setBackgroundImage(gfx::Image::named("1_bianji.png"), ui::ControlState::Normal);
        leftButton_->setTitle(std::string("编辑"), ui::ControlState::Normal);
    }
    retitleStyleButton();
    if (zxgBar_) zxgBar_->setHidden(!editing);
    if (searchButton_) searchButton_->setHidden(editing);
    if (auto* tabs = kpTabBarController::tab()) tabs->makePrivateTabBarHidden(editing);
    if (view()) {
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    }
}

void kpGridController::editZxg() {
    if (!bEditing_) {
        bEditing_ = true;
        isFashionStyleBfEdit_ = isFashionStyle_;
        if (!isFashionStyle_) {
            isFashionStyle_ = true;
            reloadData();
        }
        setEditingLook(true);
        if (valueTable_) valueTable_->setEditing(true, true);
        return;
    }
    bEditing_ = false;
    commitChangedZXG();
    setEditingLook(false);
    if (valueTable_) valueTable_->setEditing(false, true);
    if (!isFashionStyleBfEdit_) {
        // Back to list style through the style button's own action, which
        // stores the setting and tells every list.
        listButtonPressed();
    } else {
        reloadData();
    }
}

void kpGridController::commitChangedZXG() {
    if (needSave_) SaveStockList(StockListWatch, "zxg");
}

void kpGridController::upLoadZxg() {
    foundation::NotificationCenter::defaultCenter().post(kUploadZxgNotification, this);
    SaveStockList(StockListWatch, "zxg");
}

void kpGridController::downLoadZxg() {
    foundation::NotificationCenter::defaultCenter().post(kDownloadZxgNotification, this);
}

void kpGridController::updateZxg(const foundation::Notification&) {
    if (!isWatchList()) return;
    forceRefresh_ = true;
    sendPackage();
}

void kpGridController::afterZXGAdded() {
    needSave_ = true;
    sendPackage();
}

bool kpGridController::deleteRow(int row) {
    if (row < 0) return false;
    std::shared_ptr<stockSelf> stock;
    if (row < int(stockArray_.size()))
        stock = stockArray_[std::size_t(row)]->toStockSelf();
    else if (row < int(WatchList().size()))
        stock = std::make_shared<stockSelf>(WatchList()[std::size_t(row)]);
    if (!stock) return false;
    if (isSeedIndex(*stock)) {
        bool onlySeeds = true;
        if (!stockArray_.empty()) {
            for (const auto& r : stockArray_) {
                auto s = r->toStockSelf();
                if (!s || !isSeedIndex(*s)) onlySeeds = false;
            }
        } else {
            for (const auto& s : WatchList())
                if (!isSeedIndex(s)) onlySeeds = false;
        }
        if (onlySeeds) return false;
    }
    RemoveFromWatchList(*stock);
    if (row < int(stockArray_.size())) stockArray_.erase(stockArray_.begin() + row);
    needSave_ = true;
    recvLines_ = std::max(0, recvLines_ - 1);
    if (!WatchList().empty()) {
        if (valueTable_)
            valueTable_->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRow(row, 0)},
                                                ui::TableViewRowAnimation::None);
        // The cells below the deleted row show the rows by index: give them
        // their new rows and tags.
        reloadData();
        return true;
    }
    AddStockToList("000001", 2, std::string("上证指数"), true, false, false);
    AddStockToList("399001", 1, std::string("深圳成指"), true, false, false);
    stockArray_.clear();
    recvLines_ = std::int32_t(WatchList().size());
    bResponded_ = false;
    reloadData();
    sendPackage();
    return true;
}

void kpGridController::moveRow(int from, int to) {
    auto& list = WatchList();
    if (from < 0 || to < 0 || from == to) return;
    // Shown positions name stocks; while a local sort shows another order
    // than the stored one, the stored list moves the same stock next to the
    // same neighbour.
    auto storedIndex = [&](int shown) -> int {
        if (shown < int(stockArray_.size())) {
            auto s = stockArray_[std::size_t(shown)]->toStockSelf();
            if (!s) return -1;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].strCode == s->strCode && list[i].market == s->market) return int(i);
            return -1;
        }
        return shown < int(list.size()) ? shown : -1;
    };
    const int storedFrom = storedIndex(from);
    const int storedTo = storedIndex(to);
    if (storedFrom < 0 || storedTo < 0) return;
    stockSelf moved = list[std::size_t(storedFrom)];
    list.erase(list.begin() + storedFrom);
    list.insert(list.begin() + storedTo, std::move(moved));
    if (from < int(stockArray_.size()) && to < int(stockArray_.size())) {
        auto row = stockArray_[std::size_t(from)];
        stockArray_.erase(stockArray_.begin() + from);
        stockArray_.insert(stockArray_.begin() + to, std::move(row));
    }
    needSave_ = true;
}

bool kpGridController::canMoveRowAtIndexPath(ui::TableView& tableView, ui::IndexPath) {
    return isWatchList() && tableView.isEditing();
}

void kpGridController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                          ui::IndexPath indexPath) {
    if (style == ui::TableViewCellEditingStyle::Delete) deleteRow(indexPath.row);
}

void kpGridController::moveRowAtIndexPath(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
    moveRow(from.row, to.row);
}

ui::TableViewCellEditingStyle kpGridController::editingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                              ui::IndexPath) {
    return tableView.isEditing() ? ui::TableViewCellEditingStyle::Delete
                                 : ui::TableViewCellEditingStyle::None;
}
