// The watch list's edit mode: delete, move, add, upload and download, and
// the list-style switch that editing suspends.
#include "market/kpGridController.h"

#include "gfx/Image.h"
#include "shell/GlobalConfig.h"
#include "shell/ShellFunctions.h"
#include "shell/WatchList.h"
#include "shell/kpMarketNavigator.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpTabBarController.h"
#include "ui/Animation.h"

// Runs the watch list's edit mode and the switch between card and list style. Edits are handed to
// editor_, while the code here keeps the tables, the bars and shownStocks_ in step with the
// result. editZxg opens and closes a session; deleteRow and moveRow act on single rows, and a
// failed write ends in tellNotSaved. shownStocks_ records which stocks, in which order, the rows
// stand for, so comparing it with ownListStocks() tells whether the screen differs from the store.
void kpGridController::listButtonPressed() {
    // While editing, the same button adds stocks: it opens the search and marks the list as
    // changed, and the style stays as it is.
    if (editor_.editing()) {
        if (const auto& makeSearch = kpMarketNavigator::shared().search)
            presentModalViewController(makeSearch(true), true);
        editor_.markChanged();
        return;
    }
    isFashionStyle_ = !isFashionStyle_;
    retitleStyleButton();
    Settings().stockListType = isFashionStyle_ ? 1 : 2;
    kpParamSettingContoller::saveSettings();
    foundation::NotificationCenter::defaultCenter().post(kUploadListTypeNotification, this);
    sendPackage();
    // Runs inside the transition when there is a background view to animate, else directly.
    // setTBRefreshView comes last because it places the pull views by the table's content height,
    // which the reload in the new style can change.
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

// Sets the style from the stored value instead of toggling it, so a second notification for the
// same change leaves the style unchanged.
void kpGridController::notifyChangelistType(const foundation::Notification&) {
    if (!isVisibleOrAlwaysShown() || !showsStyleButton()) return;
    const bool fashion = LoadStockListType();
    // Must be worked out before isFashionStyle_ is overwritten. Editing runs in card style, so a
    // change to list style ends the session.
    const bool turnedToList = isFashionStyle_ && !fashion;
    isFashionStyle_ = fashion;
    if (turnedToList && editor_.editing()) leaveEditingForListStyle();
    retitleStyleButton();
    if (view()) {
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    }
    reloadData();
}

// Uses abandon() and not end(): the caller has already set the new style, so the one from before
// editing is not brought back.
void kpGridController::leaveEditingForListStyle() {
    editor_.abandon();
    if (valueTable_) valueTable_->setEditing(false, false);
    setEditingLook(false);
}

// Called after editor_ has changed its state, so whatever asks editing() from here on gets the new
// answer.
void kpGridController::setEditingLook(bool editing) {
    if (!leftButton_) return;
    if (editing) {
        auto image = gfx::Image::named("blackbutton.png");
        if (image) image = image->stretchable(8, 0);
        leftButton_->setBackgroundImage(image, ui::ControlState::Normal);
        leftButton_->setTitle(std::string("完成"), ui::ControlState::Normal);
    } else {
        leftButton_->setBackgroundImage(gfx::Image::named("1_bianji.png"), ui::ControlState::Normal);
        leftButton_->setTitle(std::nullopt, ui::ControlState::Normal);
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
    if (!editor_.editing()) {
        // begin() is given the style in use before the switch to cards, and end() hands it back
        // later. The switch is on screen only; the stored setting is not touched.
        editor_.begin(isFashionStyle_);
        if (!isFashionStyle_) {
            isFashionStyle_ = true;
            reloadData();
        }
        setEditingLook(true);
        if (valueTable_) valueTable_->setEditing(true, true);
        return;
    }
    bool stored = true;
    // end() must come before listButtonPressed: with editing() still true, that call would open
    // the search instead of turning the style from cards back to list.
    const bool fashionBefore = editor_.end(stored);
    setEditingLook(false);
    if (valueTable_) valueTable_->setEditing(false, true);
    if (!fashionBefore) {
        // Back to list style through the style button's own action, which
        // stores the setting and tells every list.
        listButtonPressed();
    } else {
        reloadData();
    }
    if (!stored) tellNotSaved();
}

void kpGridController::commitChangedZXG() {
    if (!editor_.commit()) tellNotSaved();
}

void kpGridController::upLoadZxg() {
    if (!editor_.upload(this)) tellNotSaved();
}

void kpGridController::tellNotSaved() {
    // The edits are undone: the list shows the stored entries and asks
    // for them (unless it did so already).
    ShowMessageAlert("温馨提示", StockListNotSavedText());
    // Asks again only if the rows differ from the store: with A, C shown after a delete and A, B,
    // C stored, the two strings differ. An unset shownStocks_ means no rows need replacing.
    if (shownStocks_ && *shownStocks_ != ownListStocks()) sendPackage();
}

void kpGridController::downLoadZxg() {
    editor_.download(this);
}

void kpGridController::updateZxg(const foundation::Notification&) {
    if (!isWatchList()) return;
    followStoredList();
    forceRefresh_ = true;
    sendPackage();
}

void kpGridController::afterZXGAdded() {
    editor_.markChanged();
    sendPackage();
}

// Refused leaves the table alone. For Removed the editor has already taken the row out of model_,
// which numberOfRowsInSection counts from, so the table's row may go too. Reseeded shows all
// entries anew and asks for their values.
bool kpGridController::deleteRow(int row) {
    switch (editor_.deleteRow(model_, row)) {
    case kpWatchListEditor::Deleted::Refused:
        return false;
    case kpWatchListEditor::Deleted::Removed:
        if (valueTable_)
            valueTable_->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRow(row, 0)},
                                                ui::TableViewRowAnimation::None);
        // The cells below the deleted row show the rows by index: give them
        // their new rows and tags.
        reloadData();
        shownStocks_ = ownListStocks(); // the rows left stand for the list
        return true;
    case kpWatchListEditor::Deleted::Reseeded:
        showStoredEntries();
        sendPackage();
        return true;
    }
    return false;
}

void kpGridController::moveRow(int from, int to) {
    editor_.moveRow(model_, from, to);
    shownStocks_ = ownListStocks(); // the table moved the row itself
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
