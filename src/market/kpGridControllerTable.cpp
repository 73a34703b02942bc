// The quote list's tables: rows and cells, selection in step, scrolling,
// sorting by a column and paging by pulling.
#include "market/kpGridController.h"

#include <algorithm>
#include <cstdio>

#include "market/RukRefreshTableHeaderView.h"
#include "shell/WatchList.h"
#include "shell/kpField.h"
#include "ui/Animation.h"

namespace {

// Feeds the name table and the value table from model_ and makes the two scroll and select as one
// list. Cells carry their row in their tag, which brings it back when a touch is reported.
// mirroring_ is set while one table is changed on behalf of the other, so that the callbacks this
// raises do not echo. A pull past kPullDistance turns the page and sets reloading_ until
// dataSourceDidFinishLoadingNewData clears it. A press on a column title sorts on the device or
// asks the server.
std::string rangeText(std::int32_t from, std::int32_t to) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "查看%d-%d条", from, to);
    return buf;
}

} // namespace

// ---- Table data source and delegate

int kpGridController::numberOfRowsInSection(ui::TableView&, int) {
    return model_.recvLines();
}

std::shared_ptr<ui::TableViewCell> kpGridController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           ui::IndexPath indexPath) {
    const int row = indexPath.row;
    const auto& rows = model_.stockArray();
    // The row count comes from recvLines(), not from this array, so a row without a stock here is
    // handled as null data.
    std::shared_ptr<const ZELStock> data =
        row >= 0 && row < int(rows.size()) ? rows[std::size_t(row)] : nullptr;
    const kpGridColumnLayout layout = columnLayout();
    // Before its row comes, a row of the customer's own list shows its
    // stored entry; the cell keeps a copy (the stored list moves its entries
    // as it changes).
    const stockSelf* entry = nullptr;
    if (!data && (isWatchList() || isRecentList()) && row >= 0 && row < int(ownList().size()))
        entry = &ownList()[std::size_t(row)];
    if (&tableView == nameTable_.get()) {
        auto cell = std::dynamic_pointer_cast<kpGridNameViewCell>(
            tableView.dequeueReusableCellWithIdentifier(kpGridNameViewCell::kReuseId));
        if (!cell) cell = std::make_shared<kpGridNameViewCell>();
        cell->setTouchDelegate(this);
        // Name cells are tagged row + 100, value cells with the plain row: row 3 is 103 here and 3
        // in the value table. The tag is set on reused cells too, which still bear that of their
        // former row.
        cell->setTag(row + 100);
        // The stored entry is used only while there is no stock. With neither, setValue is given
        // null data.
        if (data || !entry)
            cell->setValue(data, groupId_, layout);
        else
            cell->setValue2(*entry, groupId_, layout);
        return cell;
    }
    if (isFashionStyle_) {
        auto cell = std::dynamic_pointer_cast<kpGridFashionPriceViewCell>(
            tableView.dequeueReusableCellWithIdentifier(kpGridFashionPriceViewCell::kReuseId));
        if (!cell) cell = std::make_shared<kpGridFashionPriceViewCell>();
        cell->setTouchDelegate(this);
        cell->setTag(row);
        if (data || !entry)
            cell->setGrid(layout, data);
        else
            cell->setGrid2(layout, *entry);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<kpGridTraditionPriceViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kpGridTraditionPriceViewCell::kReuseId));
    if (!cell) cell = std::make_shared<kpGridTraditionPriceViewCell>();
    cell->setTouchDelegate(this);
    cell->setTag(row);
    // A list-style value cell is not given the stored entry: while its stock is awaited it gets
    // null data, and the name cell beside it shows the entry.
    cell->setGrid(layout, data);
    return cell;
}

std::optional<double> kpGridController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
    return rowHeight();
}

std::optional<double> kpGridController::heightForHeaderInSection(ui::TableView&, int) {
    // Card style has no column titles, so the height of 0 goes with the null view from
    // viewForHeaderInSection. In list style both tables reserve the same 30, which keeps their
    // rows level.
    return isFashionStyle_ ? 0.0 : 30.0;
}

std::shared_ptr<ui::View> kpGridController::viewForHeaderInSection(ui::TableView& tableView, int) {
    if (isFashionStyle_) return nullptr;
    return &tableView == nameTable_.get() ? nameTitleView_ : orderTitlesView_;
}

void kpGridController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    if (tableView.isEditing()) return;
    openRow(indexPath.row);
}

void kpGridController::selectRowInBoth(int row, bool selected) {
    if (mirroring_ || isFashionStyle_) return;
    mirroring_ = true;
    for (auto* table : {nameTable_.get(), valueTable_.get()}) {
        if (!table) continue;
        if (selected) {
            // selectedRow_ changes only after the loop, because both tables need the old row:
            // going from 2 to 5, each drops 2 and then takes 5.
            if (selectedRow_ >= 0 && selectedRow_ != row)
                table->deselectRowAtIndexPath(ui::IndexPath::indexPathForRow(selectedRow_, 0), false);
            table->selectRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0), false,
                                        ui::TableViewScrollPosition::None);
        }
    }
    if (selected) selectedRow_ = row;
    mirroring_ = false;
}

void kpGridController::onCellSelected(kpGridViewCell& cell, bool selected) {
    // The type check matters as much as the tag: 103 on a name cell means row 3, but on a value
    // cell it is row 103 of a long list.
    const int row =
        cell.tag() >= 100 && dynamic_cast<kpGridNameViewCell*>(&cell) ? cell.tag() - 100 : cell.tag();
    if (selected) selectRowInBoth(row, true);
}

// Passes on both press and release, whereas onCellSelected forwards only selections.
void kpGridController::onCellHighlighted(kpGridViewCell& cell, bool highlighted) {
    if (mirroring_ || isFashionStyle_) return;
    const bool isName = dynamic_cast<kpGridNameViewCell*>(&cell) != nullptr;
    const int row = isName ? cell.tag() - 100 : cell.tag();
    ui::TableView* other = isName ? valueTable_.get() : nameTable_.get();
    if (!other) return;
    mirroring_ = true;
    // The other table may have no cell for this row at the moment; the cast then gives null and
    // the row is skipped.
    if (auto* twin = dynamic_cast<kpGridViewCell*>(
            other->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0))))
        twin->setHighlighted(highlighted, false);
    mirroring_ = false;
}

// ---- Scrolling

void kpGridController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView == container_.get()) {
        // The pull views lie inside the value table, so a sideways scroll of the container has to
        // shift them by its new x to keep them in sight.
        if (container_->contentOffset().y == 0) modifyRefreshViewPosition();
        return;
    }
    if (!mirroring_ && (&scrollView == nameTable_.get() || &scrollView == valueTable_.get())) {
        ui::TableView* other = &scrollView == nameTable_.get() ? valueTable_.get() : nameTable_.get();
        // A table under the finger leads: a reload of the other one (which
        // brings its offset back within its rows) must not move it.
        if (other && !other->isHidden() && !other->isDragging()) {
            mirroring_ = true;
            // Only y is copied; each table keeps its own sideways offset.
            other->setContentOffset({other->contentOffset().x, scrollView.contentOffset().y});
            mirroring_ = false;
        }
    }
    // While a page is loading, the pull views keep their Loading state whatever the scrolling
    // does.
    if (reloading_ || (&scrollView != nameTable_.get() && &scrollView != valueTable_.get())) return;
    const double y = scrollView.contentOffset().y;
    // Sizes come from the value table even when the name table is the one scrolled, since the pull
    // views belong to the value table.
    const double h = valueTable_->bounds().height();
    const double H = valueTable_->contentSize().height;
    if (refreshHeaderView_) {
        // With kPullDistance at 65, a pull to y = -70 turns Normal into Pulling, and easing back
        // to -40 turns it to Normal again. Letting go in between is what asks for the page, in
        // scrollViewDidEndDragging.
        if (refreshHeaderView_->state() == RukRefreshTableHeaderView::Pulling && y > -kPullDistance && y < 0)
            refreshHeaderView_->setState(RukRefreshTableHeaderView::Normal);
        else if (refreshHeaderView_->state() == RukRefreshTableHeaderView::Normal && y < -kPullDistance)
            refreshHeaderView_->setState(RukRefreshTableHeaderView::Pulling);
    }
    if (refreshBottomView_) {
        // The same test at the lower end: with H = 600 and h = 400, Pulling starts once y passes
        // 265.
        if (refreshBottomView_->state() == RukRefreshTableHeaderView::Pulling && y + h > H &&
            y + h < H + kPullDistance)
            refreshBottomView_->setState(RukRefreshTableHeaderView::Normal);
        else if (refreshBottomView_->state() == RukRefreshTableHeaderView::Normal &&
                 y + h > H + kPullDistance)
            refreshBottomView_->setState(RukRefreshTableHeaderView::Pulling);
    }
}

void kpGridController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    if (&scrollView == nameTable_.get() || &scrollView == valueTable_.get()) {
        const double y = scrollView.contentOffset().y;
        const double h = valueTable_->bounds().height();
        // Short content counts as filling the container. With content 100 high and table and
        // container both 400, a release at y = 0 would otherwise pass for a pull, as 400 >= 165.
        const double H = std::max(valueTable_->contentSize().height, container_->bounds().height());
        const bool ownList = isWatchList() || isRecentList();
        const bool pages = !ownList && menuType_ != kListMenuTypeFundCompany;
        if (y <= -kPullDistance && !reloading_ && model_.offset() != 0 && pages) {
            // Blocks a further pull until the loading ends, so that one pull turns one page.
            reloading_ = true;
            pageUp();
            if (refreshHeaderView_) refreshHeaderView_->setState(RukRefreshTableHeaderView::Loading);
            gfx::EdgeInsets inset = valueTable_->contentInset();
            // Holds the upper view in sight after the release. The timer takes this inset back
            // after 0.2 seconds, answer or not; the lower inset below has no timer and stays until
            // the loading ends.
            inset.top = 60;
            valueTable_->setContentInset(inset);
            schedule(edgeTimer_, 0.2, [this] { tableViewResetEdge(); });
        } else if (y + h >= H + kPullDistance && !reloading_ && model_.showsFullPage() && pages) {
            reloading_ = true;
            pageDown();
            if (refreshBottomView_) refreshBottomView_->setState(RukRefreshTableHeaderView::Loading);
            gfx::EdgeInsets inset = valueTable_->contentInset();
            inset.bottom = 60;
            valueTable_->setContentInset(inset);
        }
    }
    // If the list is still going to glide, the charts wait for scrollViewDidEndDecelerating, so
    // they are asked for the rows it comes to rest on.
    if (!willDecelerate) requestVisibleMiniCharts();
}

void kpGridController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    requestVisibleMiniCharts();
}

// ---- Paging

void kpGridController::pageUp() {
    // When the model reports no page turned, nothing is asked, so no answer would end the loading.
    // The timer does it instead, and late enough that the Loading state, which the caller sets
    // after this returns, is cleared as well.
    if (!model_.pageUp() && !(valueTable_ && valueTable_->isEditing())) {
        schedule(pageEndTimer_, 0.1, [this] { dataSourceDidFinishLoadingNewData(); });
        return;
    }
    forceRefresh_ = true;
    sendPackage();
}

void kpGridController::pageDown() {
    model_.pageDown();
    // Also makes reloadData put the new page at its top instead of keeping the old scroll
    // position.
    forceRefresh_ = true;
    sendPackage();
}

void kpGridController::doneLoadingTableViewData() {
    dataSourceDidFinishLoadingNewData();
}

// Ends a pull whether or not it brought a page. The states have to be set here, because
// scrollViewDidScroll only switches between Normal and Pulling and never leaves Loading.
void kpGridController::dataSourceDidFinishLoadingNewData() {
    reloading_ = false;
    if (valueTable_) valueTable_->setContentInset({});
    for (auto* v : {refreshHeaderView_.get(), refreshBottomView_.get()})
        if (v) v->setState(RukRefreshTableHeaderView::Normal);
}

void kpGridController::tableViewResetEdge() {
    if (!valueTable_) return;
    // Changes the top alone, so that an inset held for the lower view survives.
    gfx::EdgeInsets inset = valueTable_->contentInset();
    inset.top = 0;
    valueTable_->setContentInset(inset);
}

void kpGridController::reloadData() {
    // A table under the finger keeps its place (a pull being held); the
    // other one follows it once reloaded.
    ui::TableView* held = nullptr;
    for (auto* table : {nameTable_.get(), valueTable_.get()})
        if (table && table->isDragging()) held = table;
    for (auto* table : {nameTable_.get(), valueTable_.get()}) {
        if (!table) continue;
        table->reloadData();
        // A forced refresh (a new page) starts at the top: the titles and
        // the first row under them.
        if (forceRefresh_ && !held && table->numberOfRowsInSection(0) > 0)
            table->setContentOffset({table->contentOffset().x, 0});
    }
    if (held) {
        // Without this, scrollViewDidScroll would take the change for a user's scroll.
        mirroring_ = true;
        for (auto* table : {nameTable_.get(), valueTable_.get()})
            if (table && table != held) table->setContentOffset({table->contentOffset().x, held->contentOffset().y});
        mirroring_ = false;
    }
}

void kpGridController::setTBRefreshView() {
    if (menuType_ == kListMenuTypeFundCompany || !valueTable_) return;
    if (isWatchList() || isRecentList()) {
        for (auto* v : {refreshHeaderView_.get(), refreshBottomView_.get()})
            if (v) v->setHidden(true);
        return;
    }
    const double width = container_->bounds().width();
    // Built once, when a list with pages first needs them. The frames given here only set the
    // size; modifyRefreshViewPosition puts the views in place.
    if (!refreshHeaderView_) {
        refreshHeaderView_ =
            ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 0, width, kPullDistance});
        refreshBottomView_ =
            ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 0, width, kPullDistance});
        for (auto* v : {refreshHeaderView_.get(), refreshBottomView_.get()}) {
            v->setAutoresizingMask(ui::AutoresizingMask::None);
            v->setBackgroundColor(gfx::Color::black());
        }
        valueTable_->addSubview(refreshHeaderView_);
        valueTable_->addSubview(refreshBottomView_);
    }
    const std::int32_t offset = model_.offset();
    // Offset 0 has no page before it, and a page that is not full is taken to have none after it.
    refreshHeaderView_->setHidden(offset == 0);
    refreshBottomView_->setHidden(!model_.showsFullPage());
    if (!refreshHeaderView_->isHidden() || !refreshBottomView_->isHidden()) {
        // With 15 rows a page and offset 30, rows 31-45 are shown, the upper view offers 16-30 and
        // the lower one 46-60. An offset below 15 would give a start under 1, so the first page's
        // range is used.
        if (offset < kPageRows)
            refreshHeaderView_->setCurrentDate(rangeText(1, kPageRows));
        else
            refreshHeaderView_->setCurrentDate(rangeText(offset - kPageRows + 1, offset));
        refreshBottomView_->setCurrentDate(rangeText(offset + kPageRows + 1, offset + 2 * kPageRows));
    }
    modifyRefreshViewPosition();
}

void kpGridController::modifyRefreshViewPosition() {
    if (!refreshHeaderView_ || !container_ || !valueTable_) return;
    // Both views span the value columns in sight, whatever the sideways
    // scroll: none reaches under the name column or leaves the columns'
    // right bare. The upper one's middle lies 32 above the rows, the lower
    // one's 32 below their end (the container's height when they are fewer).
    const double x = container_->contentOffset().x;
    const double w = container_->bounds().width();
    const double contentEnd = std::max(valueTable_->contentSize().height, container_->bounds().height());
    for (auto* view : {refreshHeaderView_.get(), refreshBottomView_.get()}) {
        const double h = view->bounds().height();
        // With h at 65 the upper view runs from -64.5 to 0.5; with contentEnd at 600 the lower one
        // runs from 599.5 to 664.5. Each is thus fully in sight at about the pull that turns the
        // page.
        const double middle = view == refreshHeaderView_.get() ? -32 : contentEnd + 32;
        view->setFrame({x, middle - h / 2, w, h});
    }
}

// ---- Sorting

std::vector<std::shared_ptr<ZELStock>>
kpGridController::sortArray(const std::vector<std::shared_ptr<ZELStock>>& rows) const {
    return model_.sortArray(rows);
}

void kpGridController::orderButtonDown(OrderTitleView& title) {
    // When the model does not take the order, the rows, the titles and any words on screen stay as
    // they are.
    if (!model_.orderBy(title.tag())) return;
    if (sign_.showsWords()) sign_.hide(); // they told of the order shown before
    // The watch list is sorted on the device without a request. If it holds no rows yet there is
    // nothing to sort, and it goes on to ask for them like the other lists.
    if (isWatchList() && !model_.stockArray().empty()) {
        model_.sortRowsLocally();
        setOrderButtons();
        updateData();
        return;
    }
    // The server sorts: the rows held stand in the old order, and never
    // under the new header. The list waits for the new order under its sign.
    model_.dropRows();
    setOrderButtons();
    updateData();
    // Starts below the title bar, so the bar's buttons are not covered during the wait.
    if (isViewLoaded()) showWaitingOverlay(*view(), kTitleBarHeight);
    forceRefresh_ = true; // asked even where a list is fetched once
    sendPackage();
}
