/*
 * Shows records in two table views that act as one: a title pane that stays put and a field pane
 * inside a sideways scroll view. Both use this object as data source and delegate and read the
 * same source_; vertical offset, selection and highlight are copied from one to the other. A
 * cell's tag holds its row and side, which is how an event finds the matching row opposite. A pull
 * past either end raises reloading_, which blocks further pulls until
 * dataSourceDidFinishLoadingNewData. Setting new data does not reload the panes by itself.
 */
#include "market/KTUITableView.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "foundation/DelayedCall.h"
#include "gfx/Text.h"
#include "market/IntentFieldView.h"
#include "market/IntentTitleView.h"
#include "market/ResearchFieldView.h"
#include "market/ResearchTitleView.h"
#include "market/RukRefreshTableHeaderView.h"

namespace {

constexpr const char* kTitleReuseId = "KTUIBASETABLEVIEWCELL_TITLE";
constexpr const char* kFieldReuseId = "KTUIBASETABLEVIEWCELL_FIELD";
constexpr double kHeaderHeight = 28;
constexpr int kPaneTag = 4660;

std::shared_ptr<ui::ImageView> stretchedImage(const char* name, double leftCap, double topCap) {
    auto image = gfx::Image::named(name);
    // The test keeps a missing image from being asked to stretch; the image view is made all the
    // same, with no image.
    if (image) image = image->stretchable(leftCap, topCap);
    return ui::View::create<ui::ImageView>(image);
}

std::string rangeText(std::int32_t from, std::int32_t to) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "查看%d-%d条", from, to);
    return buf;
}

std::shared_ptr<ui::TableView> makePane() {
    auto pane = ui::View::create<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Plain);
    pane->setAutoresizesSubviews(true);
    pane->setShowsVerticalScrollIndicator(false);
    pane->setBackgroundColor(gfx::Color::black());
    pane->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    pane->setTag(kPaneTag);
    return pane;
}

// The rows of a list of records the owner keeps (and may change).
class RecordList : public KTUITableRecordSource {
public:
    // Shares the vector with its owner, so records added later count at once, but the panes need
    // reloadData to show them. record() does not check its row; recordAt does that for the cells.
    explicit RecordList(std::shared_ptr<KTUITableRecords> records) : records_(std::move(records)) {}
    std::size_t count() const override { return records_->size(); }
    KTUITableRecord record(std::size_t row) const override { return (*records_)[row]; }

private:
    std::shared_ptr<KTUITableRecords> records_;
};

} // namespace

double KTUITableRecordSource::height(std::size_t row) const {
    const KTUITableRecord r = record(row);
    // Only a research record that is not null is measured; intention quotes and empty records fall
    // through to the fixed 40.
    if (auto* research = std::get_if<std::shared_ptr<StockResearchRecord>>(&r); research && *research)
        return (*research)->calcHeight();
    return 40.0;
}

void KTUITableView::setData(std::shared_ptr<KTUITableRecords> data) {
    data_ = std::move(data);
    // A null list leaves no source at all, which the pane methods read as a table without rows.
    source_ = data_ ? std::make_shared<RecordList>(data_) : nullptr;
}

void KTUITableView::setSource(std::shared_ptr<KTUITableRecordSource> source) {
    data_.reset();
    source_ = std::move(source);
}

KTUITableView::KTUITableView(const gfx::Rect& frame, std::vector<KTUITableViewField> fields)
    : ui::View(frame), fields_(std::move(fields)) {
    backView_ = ui::View::create<ui::View>();
    backView_->setBackgroundColor(gfx::Color::clear());
    horscrollView_ = ui::View::create<ui::ScrollView>();
    horscrollView_->setBounces(false);
    horscrollView_->setShowsHorizontalScrollIndicator(false);
    horscrollView_->setDelegate(this);
    backView_->addSubview(horscrollView_);
    tableViewTitle_ = makePane();
    tableViewField_ = makePane();
    for (auto* pane : {tableViewTitle_.get(), tableViewField_.get()}) {
        pane->setDataSource(this);
        pane->setDelegate(this);
    }
    backView_->addSubview(tableViewTitle_);
    // Only the field pane goes into the sideways scroll view, so the title column stays in place
    // while the other columns move.
    horscrollView_->addSubview(tableViewField_);
    buildHeaders();
    left_ = ui::View::create<ui::ImageView>(gfx::Image::named("swordLeft.png"));
    right_ = ui::View::create<ui::ImageView>(gfx::Image::named("swordRight.png"));
    backView_->addSubview(left_);
    backView_->addSubview(right_);
    addSubview(backView_);
    left_->setHidden(true);
}

KTUITableView::~KTUITableView() {
    // The delayed call from reloadTableViewDataSource captures this and must not fire after
    // destruction. The panes and the scroll view are shared objects that could live on, so their
    // pointers back here are cleared as well.
    foundation::cancelPreviousPerformRequests(this);
    for (auto* pane : {tableViewTitle_.get(), tableViewField_.get()}) {
        pane->setDataSource(nullptr);
        pane->setDelegate(nullptr);
    }
    horscrollView_->setDelegate(nullptr);
}

void KTUITableView::buildHeaders() {
    bkViewField_ = ui::View::create<KTUITableCellbkView>();
    bkViewField_->setImgCorner(gfx::Image::named("gridtitlebg_right.png"));
    bkViewField_->setImgCenter(gfx::Image::named("gridtitlebg_center.png"));
    bkViewField_->setIsLeftView(false);
    // Column 0 gets a label instead of a button, so buttons_[i - 1] belongs to fields_[i];
    // layoutSubviews counts on the same shift.
    for (std::size_t i = 1; i < fields_.size(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->titleLabel().setFont(gfx::Font::boldSystem(14));
        button->setShowsTouchWhenHighlighted(true);
        button->setTag(int(i));
        button->setEnabled(fields_[i].bEnable);
        button->setTitle(fields_[i].text, ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Disabled);
        if (int(i) == selected_)
            button->setBackgroundImage(gfx::Image::named("pmbutton_selected.png"), ui::ControlState::Normal);
        bkViewField_->addSubview(button);
        buttons_.push_back(button);
    }
    bkViewTitle_ = ui::View::create<KTUITableCellbkView>();
    bkViewTitle_->setImgCorner(gfx::Image::named("gridtitlebg_left.png"));
    bkViewTitle_->setImgCenter(gfx::Image::named("gridtitlebg_center.png"));
    bkViewTitle_->setIsLeftView(true);
    bkViewTitle_->setAutoresizesSubviews(true);
    titleLabel_ = ui::View::create<ui::Label>();
    titleLabel_->setFont(gfx::Font::boldSystem(14));
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    if (!fields_.empty()) titleLabel_->setText(fields_[0].text);
    bkViewTitle_->addSubview(titleLabel_);
}

void KTUITableView::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double W = b.width(), H = b.height();
    const double w0 = fields_.empty() ? 0 : fields_[0].width;
    backView_->setFrame(b);
    tableViewTitle_->setFrame({b.x(), b.y(), w0, H});
    bkViewField_->setFrame({0, 0, W - w0, kHeaderHeight});
    bkViewTitle_->setFrame({0, 0, w0, kHeaderHeight});
    titleLabel_->setFrame({0, 0, w0, kHeaderHeight});
    if (!fields_.empty()) titleLabel_->setText(fields_[0].text);
    double S = 0;
    for (std::size_t i = 1; i < fields_.size(); ++i) S += fields_[i].width;
    // The field pane is as wide as its columns together, and the scroll view is the window onto
    // it: with a width of 320, a title column of 100 and three columns of 90, the pane is 270
    // wide, the window 220, and 50 are left to scroll.
    tableViewField_->setFrame({0, 0, S, H});
    horscrollView_->setFrame({w0, b.y(), W - w0, H});
    horscrollView_->setContentSize({S, H});
    // Columns that fill the window exactly leave nothing to the right to point at.
    if (S == W - w0) right_->setHidden(true);
    double x = 0;
    for (std::size_t i = 1; i < fields_.size() && i - 1 < buttons_.size(); ++i) {
        auto& button = *buttons_[i - 1];
        const auto title = button.titleForState(ui::ControlState::Normal);
        const double bw =
            (title && !title->empty() ? gfx::measureText(*title, button.titleLabel().font()).width : 0) + 16;
        const double colW = fields_[i].width;
        // Centres the button when its column has room: a column of 80 and a button of 50 leave 15
        // on each side. A button wider than its column starts at the column's left edge and
        // reaches into the next.
        button.setFrame({colW > bw ? x + (colW - bw) / 2 : x, 0, bw, kHeaderHeight});
        x += colW;
    }
    const gfx::Size leftSize = left_->image() ? left_->image()->size() : gfx::Size{};
    const gfx::Size rightSize = right_->image() ? right_->image()->size() : gfx::Size{};
    // Centres the arrows on the header bar and lifts them by 2: an image 16 high gets (28 - 16) /
    // 2 - 2 = 4. The left image's height sets the position of both.
    const double y = (kHeaderHeight - leftSize.height) / 2 - 2 + bkViewField_->frame().y();
    left_->setFrame({w0, y, leftSize.width, leftSize.height});
    right_->setFrame({W - rightSize.width - 2, y, rightSize.width, rightSize.height});
    // Has to follow the frames above, since it takes its width from the scroll view's bounds.
    rebuildPagingViews();
    // Rows are built for a width (a research title wraps in its column):
    // another width, after a turn of the phone, builds them anew.
    if (W != laidOutWidth_) {
        // A stored width of 0 means no layout has happened yet, so the first pass records the
        // width without a reload.
        const bool wasLaidOut = laidOutWidth_ != 0;
        laidOutWidth_ = W;
        if (wasLaidOut) reloadData();
    }
}

void KTUITableView::reloadData() {
    tableViewField_->reloadData();
    tableViewTitle_->reloadData();
    // The reload can change the content's height, and the bottom paging view has to move to the
    // new end.
    rebuildPagingViews();
}

// ---- Panes

KTUITableRecord KTUITableView::recordAt(int row) const {
    // A row outside the source yields an empty record, for which rowCell returns a cell without
    // filling it. This covers a pane asking for a row after the source has shrunk.
    if (!source_ || row < 0 || std::size_t(row) >= source_->count()) return {};
    return source_->record(std::size_t(row));
}

int KTUITableView::numberOfRowsInSection(ui::TableView&, int) {
    // The count is capped before the cast, so that a huge source can't turn into a negative number
    // of rows.
    return source_ ? int(std::min<std::size_t>(source_->count(), std::size_t(INT_MAX))) : 0;
}

std::shared_ptr<ui::TableViewCell> KTUITableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                        ui::IndexPath indexPath) {
    return &tableView == tableViewTitle_.get() ? titleCell(tableView, indexPath.row)
                                               : fieldCell(tableView, indexPath.row);
}

// Both sides of a row are built alike: a cell of the side's look holding the
// record's row view (intent or research), tagged with the row; only the
// field side is told the columns.
struct KTUITableView::RowSide {
    const char* reuseId;
    const char* background;
    const char* highlight;
    double highlightCap;
    int tag;
};

// Reuses or builds a cell, then fills it from the row's record. The row view is made together with
// the cell, its class chosen by the kind of record, and a reused cell keeps it; the casts further
// down pass over a row view of the other kind.
template <class IntentView, class ResearchView>
std::shared_ptr<ui::TableViewCell> KTUITableView::rowCell(ui::TableView& tableView, int row, const RowSide& side) {
    const KTUITableRecord held = recordAt(row);
    const KTUITableRecord* record = std::holds_alternative<std::monostate>(held) ? nullptr : &held;
    auto cell = std::dynamic_pointer_cast<KTUIBaseTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(side.reuseId));
    const double width = tableView.bounds().width();
    if (!cell) {
        cell = std::make_shared<KTUIBaseTableViewCell>(ui::TableViewCellStyle::Default, side.reuseId);
        cell->setTouchDelegate(this);
        cell->setBackgroundView(stretchedImage(side.background, 3, 3));
        cell->setSelectedBackgroundView(stretchedImage(side.highlight, side.highlightCap, 3));
        std::shared_ptr<ui::View> rowView;
        if (record && std::holds_alternative<std::shared_ptr<IntentQuotedRecord>>(*record))
            rowView = ui::View::create<IntentView>(gfx::Rect{0, 0, width, 40});
        else if (record && std::holds_alternative<std::shared_ptr<StockResearchRecord>>(*record))
            rowView = ui::View::create<ResearchView>(gfx::Rect{0, 0, width, std::get<1>(*record)->calcHeight()});
        if (rowView) {
            rowView->setTag(kRowViewTag);
            cell->contentView().addSubview(rowView);
        }
    }
    if (!record) return cell;
    ui::View* rowView = cell->contentView().viewWithTag(kRowViewTag);
    if (auto* research = std::get_if<std::shared_ptr<StockResearchRecord>>(record)) {
        // The tag joins the row to the side's flag and is renewed on each use, because a reused
        // cell comes from another row. onCellSelected tests the flag bits and subtracts them, so
        // row numbers must stay clear of those bits.
        cell->setTag(row + side.tag);
        if (auto* view = dynamic_cast<ResearchView*>(rowView)) {
            // A reused cell may come from a report of another height, so the frame is set again
            // and not just at creation.
            view->setFrame({0, 0, width, (*research)->calcHeight()});
            view->setRecord(*research);
            // Compiled only for row views that have setFields: IntentFieldView has it and
            // IntentTitleView does not, which lets one template serve both sides.
            if constexpr (requires { view->setFields(fields_); }) view->setFields(fields_);
            view->setNeedsDisplay();
        }
    } else if (auto* intent = std::get_if<std::shared_ptr<IntentQuotedRecord>>(record)) {
        cell->setTag(row + side.tag);
        if (auto* view = dynamic_cast<IntentView*>(rowView)) {
            view->setRecord(*intent);
            if constexpr (requires { view->setFields(fields_); }) view->setFields(fields_);
        }
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> KTUITableView::titleCell(ui::TableView& tableView, int row) {
    // The two sides need different reuse ids because their cells hold different classes of row
    // view.
    static const RowSide side{kTitleReuseId, "gridbg_left.png", "gridbg_lefthl.png", 10, kTitleTag};
    return rowCell<IntentTitleView, ResearchTitleView>(tableView, row, side);
}

std::shared_ptr<ui::TableViewCell> KTUITableView::fieldCell(ui::TableView& tableView, int row) {
    static const RowSide side{kFieldReuseId, "gridbg_right.png", "gridbg_righthl.png", 3, kFieldTag};
    return rowCell<IntentFieldView, ResearchFieldView>(tableView, row, side);
}

std::optional<double> KTUITableView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    const int row = indexPath.row;
    if (!source_ || row < 0 || std::size_t(row) >= source_->count()) return 40.0;
    // The answer does not depend on which pane asks, so the rows of both panes stay level;
    // rounding down keeps the heights whole.
    return std::floor(source_->height(std::size_t(row)));
}

std::optional<double> KTUITableView::heightForHeaderInSection(ui::TableView&, int) {
    return 26.0;
}

std::shared_ptr<ui::View> KTUITableView::viewForHeaderInSection(ui::TableView& tableView, int) {
    return &tableView == tableViewTitle_.get() ? std::static_pointer_cast<ui::View>(bkViewTitle_)
                                               : std::static_pointer_cast<ui::View>(bkViewField_);
}

void KTUITableView::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
    if (delegate_) delegate_->tableViewDidSelectRow(*this, tableView, indexPath);
}

// ---- Selection and highlight in both panes

void KTUITableView::onCellSelected(KTUIBaseTableViewCell& cell, bool selected) {
    // Selecting in the other pane makes its cell report here as well; the flag ends that echo,
    // which would otherwise go back and forth.
    if (mirroring_) return;
    const int tag = cell.tag();
    const bool fromTitle = (tag & kTitleTag) != 0;
    const bool fromField = !fromTitle && (tag & kFieldTag) != 0;
    if (!fromTitle && !fromField) return;
    const int row = tag - (fromTitle ? kTitleTag : kFieldTag);
    mirroring_ = true;
    // If row 3 was selected and row 5 is touched in the title pane, row 3 is cleared in both
    // panes, 5 is remembered, and the field pane then selects 5. A deselection leaves selectedRow_
    // as it was.
    if (selected && std::uint32_t(row) != selectedRow_) {
        const auto old = ui::IndexPath::indexPathForRow(int(selectedRow_), 0);
        tableViewTitle_->deselectRowAtIndexPath(old, false);
        tableViewField_->deselectRowAtIndexPath(old, false);
        selectedRow_ = std::uint32_t(row);
    }
    ui::TableView& other = fromField ? *tableViewTitle_ : *tableViewField_;
    const auto path = ui::IndexPath::indexPathForRow(row, 0);
    if (selected)
        other.selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
    else
        other.deselectRowAtIndexPath(path, false);
    mirroring_ = false;
}

void KTUITableView::onCellHighlighted(KTUIBaseTableViewCell& cell, bool highlighted) {
    if (mirroring_) return;
    const int tag = cell.tag();
    const bool fromTitle = (tag & kTitleTag) != 0;
    const bool fromField = !fromTitle && (tag & kFieldTag) != 0;
    if (!fromTitle && !fromField) return;
    const int row = tag - (fromTitle ? kTitleTag : kFieldTag);
    ui::TableView& other = fromTitle ? *tableViewField_ : *tableViewTitle_;
    // The twin is set directly and quietly, so mirroring_ isn't needed here. When the other pane
    // has no cell for the row, the cast gives null and nothing happens.
    if (auto* twin = dynamic_cast<KTUIBaseTableViewCell*>(
            other.cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, 0))))
        twin->setHighlightedQuietly(highlighted);
}

// ---- Scrolling and paging

void KTUITableView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const gfx::Point offset = scrollView.contentOffset();
    if (&scrollView == horscrollView_.get()) {
        const double paneW = horscrollView_->bounds().width();
        // With a window of 220 over 270 of columns, offset 0 hides the left arrow, offset 50 hides
        // the right one because 50 + 220 reaches the end, and anything between shows both.
        if (offset.x == 0) {
            left_->setHidden(true);
            right_->setHidden(false);
        } else if (horscrollView_->contentSize().width == offset.x + paneW) {
            right_->setHidden(true);
            left_->setHidden(false);
        } else {
            left_->setHidden(false);
            right_->setHidden(false);
        }
    }
    const bool isPane = &scrollView == tableViewTitle_.get() || &scrollView == tableViewField_.get();
    // Copies the vertical position to the other pane. setContentOffset can report back through
    // this same method, and mirroring_ keeps that report from being copied again.
    if (offset.x == 0 && isPane && !mirroring_) {
        ui::TableView& other = &scrollView == tableViewTitle_.get() ? *tableViewField_ : *tableViewTitle_;
        mirroring_ = true;
        other.setContentOffset(offset);
        mirroring_ = false;
    } else if (offset.x != 0 && offset.y == 0) {
        // The paging views lie in the wide field pane, so a sideways scroll moves them to the
        // middle of what is visible: offset 50 with a window of 220 puts the centre at 160.
        const double cx = horscrollView_->contentOffset().x + horscrollView_->bounds().width() / 2;
        if (refreshHeaderView_) refreshHeaderView_->setCenter({cx, -32});
        if (refreshBottomView_) refreshBottomView_->setCenter({cx, tableViewField_->contentSize().height + 32});
    }
    // Only the pane under the finger may change the paging views' state; the one that merely
    // follows is not being dragged. During a load the state stays at Loading.
    if (!isPane || !scrollView.isDragging() || reloading_) return;
    const double y = std::floor(offset.y);
    const double C = tableViewField_->contentSize().height;
    const double B = std::floor(tableViewField_->bounds().height());
    // Pulled down past the top, y is negative. Passing the distance arms the view and easing back
    // disarms it; at exactly the distance the state stays as it is.
    if (auto* header = refreshHeaderView_.get()) {
        if (header->state() == RukRefreshTableHeaderView::Pulling && y > -kPullDistance && y < 0)
            header->setState(RukRefreshTableHeaderView::Normal);
        else if (header->state() == RukRefreshTableHeaderView::Normal && y < -kPullDistance)
            header->setState(RukRefreshTableHeaderView::Pulling);
    }
    // y + B is the lower edge of the visible part: with 400 visible of 1000, y 600 is the end of
    // the rows, and the footer arms once the edge is more than kPullDistance beyond 1000.
    if (auto* footer = refreshBottomView_.get()) {
        if (footer->state() == RukRefreshTableHeaderView::Pulling && y + B > C && y + B < C + kPullDistance)
            footer->setState(RukRefreshTableHeaderView::Normal);
        else if (footer->state() == RukRefreshTableHeaderView::Normal && y + B > C + kPullDistance)
            footer->setState(RukRefreshTableHeaderView::Pulling);
    }
}

void KTUITableView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (!bmoreLoading_ || reloading_) return;
    if (&scrollView != tableViewTitle_.get() && &scrollView != tableViewField_.get()) return;
    const double y = std::floor(scrollView.contentOffset().y);
    // Measured on the field pane whichever pane was dragged, since that is where the paging views
    // and the insets are.
    const double C = tableViewField_->contentSize().height;
    const double B = std::floor(tableViewField_->bounds().height());
    if (y <= -kPullDistance)
        startLoad(refreshHeaderView_.get(), true);
    else if (y + B >= C + kPullDistance)
        startLoad(refreshBottomView_.get(), false);
}

void KTUITableView::startLoad(RukRefreshTableHeaderView* view, bool top) {
    // Raised first, so that further drags neither start a second load nor alter the paging views;
    // dataSourceDidFinishLoadingNewData lowers it. The view can be null when that end has none,
    // and the inset is set regardless.
    reloading_ = true;
    if (view) view->setState(RukRefreshTableHeaderView::Loading);
    gfx::EdgeInsets inset = tableViewField_->contentInset();
    (top ? inset.top : inset.bottom) = 60;
    tableViewField_->setContentInset(inset);
}

void KTUITableView::reloadTableViewDataSource() {
    // Dropping the earlier call first means repeated requests end in one call, 3 seconds after the
    // last of them.
    foundation::cancelPreviousPerformRequests(this, "doneLoading");
    foundation::performAfterDelay(this, "doneLoading", 3.0, [this] { doneLoadingTableViewData(); });
}

void KTUITableView::dataSourceDidFinishLoadingNewData() {
    reloading_ = false;
    // Empties both ends, so it need not know which one startLoad had opened.
    tableViewField_->setContentInset({});
    for (auto* view : {refreshHeaderView_.get(), refreshBottomView_.get()})
        if (view) view->setState(RukRefreshTableHeaderView::Normal);
    tableViewField_->scrollRectToVisible({0, 0, 1, 1}, true);
}

void KTUITableView::setBmoreLoading(bool on) {
    if (on == bmoreLoading_) return;
    bmoreLoading_ = on;
    rebuildPagingViews();
}

void KTUITableView::rebuildPagingViews() {
    const double paneW = horscrollView_->bounds().width();
    // Rows before the current page exist only when start_ is above 0, so the first page has no
    // header view.
    if (start_ > 0) {
        if (!refreshHeaderView_) {
            refreshHeaderView_ = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, -kPullDistance, paneW, kPullDistance});
            tableViewField_->addSubview(refreshHeaderView_);
        }
        // With start_ at 30 the header names 1 to 31 and the footer below names 61 to 91.
        refreshHeaderView_->setCurrentDate(rangeText(start_ - 29, start_ + 1));
    } else if (refreshHeaderView_) {
        refreshHeaderView_->removeFromSuperview();
        refreshHeaderView_.reset();
    }
    if (bmoreLoading_) {
        const double bottom = tableViewField_->contentSize().height;
        if (!refreshBottomView_) {
            refreshBottomView_ = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, bottom, paneW, kPullDistance});
            tableViewField_->addSubview(refreshBottomView_);
        }
        // Set for an existing view too, because the end of the content moves with each reload and
        // the window's width with a turn of the phone.
        refreshBottomView_->setFrame({0, bottom, paneW, kPullDistance});
        refreshBottomView_->setCurrentDate(rangeText(start_ + 31, start_ + 61));
    } else if (refreshBottomView_) {
        // The pane holds the view as a subview and this object holds it as a member, so both have
        // to let go; the empty pointer also lets a later call build a new one.
        refreshBottomView_->removeFromSuperview();
        refreshBottomView_.reset();
    }
}
