// The headline list's page pulls: past the top of the list for the
// previous page, past its bottom for the next one.
#include "news/KTUITitleNewsController.h"

#include "foundation/DelayedCall.h"
#include "foundation/Format.h"
#include "market/RukRefreshTableHeaderView.h"
#include "ui/Animation.h"

#include <algorithm>
#include <cmath>

namespace {

// The inset is copied into the block but the table is only referenced, so the table must live
// until the block has run.
void animateInset(ui::TableView& table, double duration, gfx::EdgeInsets inset) {
    ui::Animation::animateWithDuration(duration, [&table, inset] { table.setContentInset(inset); });
}

} // namespace

// Takes `y` as the view's top edge in the table's content coordinates: -kPullDistance puts it just
// above the first row, the content height just below the last. It uses tableView() unchecked, so
// the caller must have tested it.
std::shared_ptr<RukRefreshTableHeaderView> KTUITitleNewsController::makePullView(double y) {
    auto* table = tableView();
    auto pull = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, y, table->bounds().width(), kPullDistance});
    pull->setAutoresizingMask(ui::AutoresizingMask::None);
    pull->setBackgroundColor(gfx::Color::black());
    table->addSubview(pull);
    return pull;
}

// Brings both pull views in line with start_, a page number counted from 1, and with
// bmoreLoading_. A view that already exists is kept and only its text changes. Call it once the
// table's content size is that of the page shown, since the bottom view is placed by it.
void KTUITitleNewsController::setEMTitleNewsRefreshView() {
    auto* table = tableView();
    if (!table) return;
    if (start_ > 1) {
        if (!refreshHeaderView_) refreshHeaderView_ = makePullView(-kPullDistance);
        // With a page size of 20 and start_ at 3, the header offers 20 * 1 + 1 to 20 * 2, that is
        // 21-40.
        refreshHeaderView_->setCurrentDate(
            foundation::format("查看%d-%d条", kPageSize * (start_ - 2) + 1, kPageSize * (start_ - 1)) + countText());
    } else if (refreshHeaderView_) {
        refreshHeaderView_->removeFromSuperview();
        refreshHeaderView_.reset();
    }
    if (bmoreLoading_) {
        if (!refreshBottomView_) refreshBottomView_ = makePullView(table->contentSize().height);
        const std::int32_t next = kPageSize * (start_ + 1);
        // For that same page the bottom view offers 61-80; a known total of 70 cuts the range to
        // 61-70.
        refreshBottomView_->setCurrentDate(foundation::format("查看%d-%d条", kPageSize * start_ + 1,
                                                              totalKnown_ ? std::min(next, total_) : next) +
                                           countText());
    } else if (refreshBottomView_) {
        refreshBottomView_->removeFromSuperview();
        refreshBottomView_.reset();
    }
    modifyRefreshViewPosition();
}

// The column's count, when the list is known to be whole: a count of the
// headlines asked so far would change from page to page.
std::string KTUITitleNewsController::countText() const {
    return totalKnown_ ? foundation::format("(共%d条)", total_) : std::string();
}

void KTUITitleNewsController::modifyRefreshViewPosition() {
    auto* table = tableView();
    if (!table) return;
    // Adding the horizontal offset keeps the views centred in the visible width, not in the
    // content's.
    const double x = table->contentOffset().x + table->bounds().width() / 2;
    if (refreshHeaderView_) refreshHeaderView_->setCenter({x, -32});
    if (refreshBottomView_)
        refreshBottomView_->setCenter({x, table->contentSize().height + 32});
}

// Switches a pull view between Normal and Pulling as the drag crosses kPullDistance; nothing is
// requested until the finger lifts. At exactly that distance the state stays as it was, and a view
// in Loading matches no branch.
void KTUITitleNewsController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (closePopover()) return;
    if (&scrollView != tableView()) return;
    if (scrollView.contentOffset().y == 0) modifyRefreshViewPosition();
    if (!scrollView.isDragging() || reloading_) return;
    const double y = std::floor(scrollView.contentOffset().y);
    // `e` is the visible bottom edge in content coordinates: at offset 620 with a height of 400 it
    // is 1020, which is 20 past the end of content 1000 high.
    const double e = y + std::floor(scrollView.bounds().height());
    const double c = std::floor(scrollView.contentSize().height);
    using State = RukRefreshTableHeaderView::State;
    if (auto* header = refreshHeaderView_.get()) {
        if (header->state() == State::Pulling && y > -kPullDistance && y < 0)
            header->setState(State::Normal);
        else if (header->state() == State::Normal && y < -kPullDistance)
            header->setState(State::Pulling);
    }
    if (auto* bottom = refreshBottomView_.get()) {
        if (bottom->state() == State::Pulling && e > c && e < c + kPullDistance)
            bottom->setState(State::Normal);
        else if (bottom->state() == State::Normal && e > c + kPullDistance)
            bottom->setState(State::Pulling);
    }
}

void KTUITitleNewsController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    auto* table = tableView();
    // This also returns when there is no table, because the address of scrollView is never null;
    // `table` can be dereferenced below.
    if (&scrollView != table || reloading_) return;
    const double y = std::floor(scrollView.contentOffset().y);
    const double e = y + std::floor(scrollView.bounds().height());
    const double c = std::floor(scrollView.contentSize().height);
    // The top pull is tested first and the branches exclude each other, so one release moves by at
    // most one page.
    if (y <= -kPullDistance && start_ > 1) {
        // Set before the request so that further drags are ignored until
        // dataSourceDidFinishLoadingNewData clears it.
        reloading_ = true;
        prev_page();
        if (refreshHeaderView_) refreshHeaderView_->setState(RukRefreshTableHeaderView::Loading);
        animateInset(*table, 0.2, {60, 0, 0, 0});
        requestList();
    } else if (e >= c + kPullDistance && bmoreLoading_) {
        reloading_ = true;
        next_page();
        if (refreshBottomView_) refreshBottomView_->setState(RukRefreshTableHeaderView::Loading);
        animateInset(*table, 0.2, {0, 0, 60, 0});
        requestList();
    }
}

void KTUITitleNewsController::prev_page() {
    oldStart_ = start_;
    start_ = start_ - 1;
}

void KTUITitleNewsController::next_page() {
    oldStart_ = start_;
    start_ = start_ + 1;
}

void KTUITitleNewsController::doneLoadingTableViewData() {
    dataSourceDidFinishLoadingNewData();
}

void KTUITitleNewsController::dataSourceDidFinishLoadingNewData() {
    // Cleared before the table check, so that a missing table cannot leave later pulls blocked.
    reloading_ = false;
    auto* table = tableView();
    if (!table) return;
    animateInset(*table, 0.3, {0, 0, 0, 0});
    if (refreshHeaderView_) refreshHeaderView_->setState(RukRefreshTableHeaderView::Normal);
    if (refreshBottomView_) refreshBottomView_->setState(RukRefreshTableHeaderView::Normal);
    table->scrollRectToVisible({0, 0, 1, 1}, true);
    modifyRefreshViewPosition();
}

// Sends no request itself: it only schedules the end of the loading state three seconds later.
void KTUITitleNewsController::reloadTableViewDataSource() {
    foundation::performAfterDelay(this, "doneLoadingTableViewData", 3.0, [this] { doneLoadingTableViewData(); });
}
