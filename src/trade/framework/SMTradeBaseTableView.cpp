/*
 * Lays out a records table inside a sideways scroll view, with name and control tables fixed at
 * its sides when the layout asks for them, and answers the data source and delegate calls of them
 * all. The layout number given at construction decides which side tables exist; later code tests
 * those pointers or compares a caller's address with them to tell the columns apart. Header views
 * are built on demand and cached until setTradeFrame drops them. A vertical scroll of one table is
 * copied to the others under syncing_, which keeps a record's cells level across the columns.
 */
#include "trade/framework/SMTradeBaseTableView.h"

#include <algorithm>

#include "gfx/Image.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace {

const gfx::Color kRecordBackground = gfx::Color::rgb255(46, 46, 46);
const gfx::Color kRecordSeparator = gfx::Color::rgb255(39, 39, 39);

} // namespace

SMTradeBaseTableView::SMTradeBaseTableView(const gfx::Rect& frame, std::uint32_t style)
    : SMTradeBaseView(frame), cellStyle_(style) {
    // Virtual calls made during construction stop at this class, so initUI and the width hooks it
    // uses run in their versions here: the side columns start 80 and 40 wide even where a subclass
    // overrides the widths. setTradeFrame, called on the finished object, picks up the overrides.
    initUI();
}

SMTradeBaseTableView::~SMTradeBaseTableView() {
    // The views are shared and may outlive the page, so their pointers back to it are cleared
    // first. Side tables the layout left out are null and skipped.
    for (auto* table : {table_.get(), stockNameTable_.get(), controlTable_.get()}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (scrollView_) scrollView_->setDelegate(nullptr);
    for (auto& button : titleButtons_) button->removeTarget(this);
}

std::shared_ptr<ui::TableView> SMTradeBaseTableView::makeTable(const gfx::Rect& frame) {
    auto table = ui::View::create<ui::TableView>(frame, ui::TableViewStyle::Plain);
    table->setBackgroundColor(kRecordBackground);
    table->setSeparatorColor(kRecordSeparator);
    // The page answers for each table made here, which is why the answering methods compare the
    // table they are handed with table_, stockNameTable_ and controlTable_.
    table->setDataSource(this);
    table->setDelegate(this);
    return table;
}

void SMTradeBaseTableView::initUI() {
    const double w = bounds().width();
    const double h = bounds().height();
    table_ = makeTable({0, 0, w, h});
    scrollView_ = ui::View::create<ui::ScrollView>(getScrollViewRect());
    scrollView_->setBackgroundColor(gfx::Color::whiteColor());
    // Records pushed sideways may draw beyond the scroll view's rectangle. The side tables are
    // added to the page after it, so they lie over whatever spills to their side.
    scrollView_->setClipsToBounds(false);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(this);
    // Content starts as wide as the page whatever the field count; the width worked out by
    // getRecordTableWidth comes in with setTradeFrame.
    scrollView_->setContentSize({w, h});
    scrollView_->addSubview(table_);
    addSubview(scrollView_);
    loadWaitView_ = ui::View::create<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
    loadWaitView_->setHidesWhenStopped(true);
    addSubview(loadWaitView_);
    centreSpinner();
    const double nw = getStockNameWidth();
    const double cw = getControlWidth();
    if (cellStyle_ == 1 || cellStyle_ == 3) {
        stockNameTable_ = makeTable({0, 0, nw, h});
        addSubview(stockNameTable_);
    }
    if (cellStyle_ == 2 || cellStyle_ == 3) {
        // Flush with the right edge: on a page 320 wide with a control column of 40 it starts at
        // 280.
        controlTable_ = makeTable({w - cw, 0, cw, h});
        addSubview(controlTable_);
    }
}

void SMTradeBaseTableView::centreSpinner() {
    loadWaitView_->setFrame({bounds().width() / 2 - 18, bounds().height() / 2 - 18, 36, 36});
}

// What the side columns leave for the records. With a page 320 wide and columns of 80 and 40,
// layout 3 gives x 80 and width 200, layout 1 gives 80 and 240, layout 2 gives 0 and 280. It reads
// the page's bounds, so a new frame has to be set before it is asked.
gfx::Rect SMTradeBaseTableView::getScrollViewRect() {
    const double w = bounds().width();
    const double h = bounds().height();
    const double nw = getStockNameWidth();
    const double cw = getControlWidth();
    switch (cellStyle_) {
    case 0: return {0, 0, w, h};
    case 1: return {nw, 0, w - nw, h};
    case 2: return {0, 0, w - cw, h};
    case 3: return {nw, 0, w - nw - cw, h};
    default: return frame();
    }
}

// Never narrower than the visible area, so few fields still fill it. With 200 visible and 90 per
// field, six fields give 540 and scroll sideways, while one field gives 200 and does not. Layout 0
// ignores the field count and stays at the page's width.
int SMTradeBaseTableView::getRecordTableWidth() {
    if (cellStyle_ == 0) return int(bounds().width());
    return std::max(getPerFieldWidth() * getRecordFieldCount(), int(getScrollViewRect().width()));
}

void SMTradeBaseTableView::setTradeFrame(const gfx::Rect& frame) {
    // Has to come first: getScrollViewRect and getRecordTableWidth measure the page's bounds.
    setFrame(frame);
    const double h = frame.height();
    const gfx::Rect area = getScrollViewRect();
    const double recordWidth = getRecordTableWidth();
    table_->setFrame({0, 0, recordWidth, h});
    scrollView_->setFrame(area);
    scrollView_->setContentSize({recordWidth, h});
    if (stockNameTable_) {
        stockNameTable_->setFrame({0, 0, double(getStockNameWidth()), h});
        stockNameTable_->reloadData();
    }
    if (controlTable_) {
        controlTable_->setFrame({frame.width() - getControlWidth(), 0, double(getControlWidth()), h});
        controlTable_->reloadData();
    }
    // The cached headers were built for the old widths. Dropping them after the tables have their
    // new frames, and before updateData reloads, lets the next request for a header build one that
    // fits.
    tableTitleView_.reset();
    stockNameTitleView_.reset();
    controlNameTitleView_.reset();
    updateData();
    centreSpinner();
}

// The tables share one row count, getRowInSection, so they are reloaded together; reloading one
// alone could leave the columns showing different records.
void SMTradeBaseTableView::updateData() {
    table_->reloadData();
    if (stockNameTable_) stockNameTable_->reloadData();
    if (controlTable_) controlTable_->reloadData();
}

void SMTradeBaseTableView::errorAction(std::int16_t code, const std::string& message) {
    // The base version goes first because it puts up the alert whose tag is set at the end.
    SMTradeBaseView::errorAction(code, message);
    loadWaitView_->stopAnimating();
    if (auto* alert = m_baseAlert()) alert->setTag(0);
}

// ---- Headers ---------------------------------------------------------------------------

std::shared_ptr<ui::View> SMTradeBaseTableView::getTableTitle() {
    if (!tableTitleView_) {
        tableTitleView_ = ui::View::create<ui::View>(gfx::Rect{0, 0, table_->bounds().width(), kHeaderHeight});
        tableTitleView_->setBackgroundColor(gfx::Color::gray());
    }
    return tableTitleView_;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::getStockNameTitle() {
    if (!stockNameTitleView_) {
        stockNameTitleView_ = ui::View::create<ui::View>(gfx::Rect{0, 0, double(getStockNameWidth()), kHeaderHeight});
        stockNameTitleView_->setBackgroundColor(gfx::Color::gray());
    }
    return stockNameTitleView_;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::getControlTitle() {
    if (!controlNameTitleView_) {
        controlNameTitleView_ = ui::View::create<ui::View>(gfx::Rect{0, 0, double(getControlWidth()), kHeaderHeight});
        controlNameTitleView_->setBackgroundColor(gfx::Color::gray());
    }
    return controlNameTitleView_;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::initTableTitleWithFields(const std::vector<std::string>& fields,
                                                                        const std::optional<std::vector<int>>& widths) {
    // New labels or widths have no effect while a header is cached; tableTitleView_ must be reset
    // before they can show.
    if (tableTitleView_) return tableTitleView_;
    const double width = table_->bounds().width();
    auto header = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, width, kHeaderHeight});
    header->setImage(gfx::Image::named("gridtitlebg_center.png"));
    header->setContentMode(ui::ContentMode::ScaleToFill);
    header->setUserInteractionEnabled(true);
    // Buttons of a dropped header may still be held by a table, so they are unhooked before the
    // list is refilled. titleButtons_ thus holds just the current header's buttons, the ones the
    // destructor unhooks.
    for (auto& button : titleButtons_) button->removeTarget(this);
    titleButtons_.clear();
    // Cut to whole units: 320 over three fields gives 106 each, 318 in all. The test for no fields
    // avoids a division by zero.
    const double even = fields.empty() ? 0 : double(int(width / double(fields.size())));
    double x = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A widths list shorter than the fields covers only the first ones and the rest take the
        // even share: 320 wide, two fields and widths {100} give 100 and 160.
        const double w = widths && i < widths->size() ? double((*widths)[i]) : even;
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({x, 4, w, kHeaderHeight - 6});
        button->setTitle(fields[i], ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        button->titleLabel().setFont(gfx::Font::boldSystem(15));
        button->titleLabel().setAdjustsFontSizeToFitWidth(true);
        button->titleLabel().setMinimumFontSize(11);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
        button->layer().setCornerRadius(6);
        // The tag is the field's position, which lets indexSortBy tell from the button alone which
        // column was tapped.
        button->setTag(int(i));
        button->addTarget(this, &SMTradeBaseTableView::indexSortBy, ui::ControlEvents::TouchUpInside);
        header->addSubview(button);
        titleButtons_.push_back(button);
        x += w;
    }
    // The marks sit in the header and so travel sideways with the records; followMarks shifts them
    // by the scroll offset to hold them at the visible edges. Layout 0 makes none, and followMarks
    // then returns at once.
    if (cellStyle_ >= 1 && cellStyle_ <= 3) {
        leftFlag_ = ui::View::create<ui::ImageView>(gfx::Image::named("swordLeft.png"));
        leftFlag_->setFrame({0, 0, 20, kHeaderHeight});
        leftFlag_->setContentMode(ui::ContentMode::Center);
        leftFlag_->setHidden(true);
        header->addSubview(leftFlag_);
        rightFlag_ = ui::View::create<ui::ImageView>(gfx::Image::named("swordRight.png"));
        rightFlag_->setFrame({scrollView_->bounds().width() - 20, 0, 20, kHeaderHeight});
        rightFlag_->setContentMode(ui::ContentMode::Center);
        rightFlag_->setHidden(width <= bounds().width());
        header->addSubview(rightFlag_);
    }
    tableTitleView_ = header;
    return header;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::fixedTitle(const std::string& field, double width, bool lineAtRight) {
    auto header = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, width, kHeaderHeight});
    header->setImage(gfx::Image::named("gridtitlebg_center.png"));
    header->setContentMode(ui::ContentMode::ScaleToFill);
    auto label = ui::View::create<ui::Label>(gfx::Rect{0, 0, width, kHeaderHeight});
    label->setText(field);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setFont(gfx::Font::boldSystem(15));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setBackgroundColor(gfx::Color::clear());
    header->addSubview(label);
    // The line goes on the side that faces the records: x 79 for a name column 80 wide, x 0 for
    // the control column.
    auto line = ui::View::create<ui::View>(gfx::Rect{lineAtRight ? width - 1 : 0, 0, 1, kHeaderHeight});
    line->setBackgroundColor(gfx::Color::black());
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::initStockNameTitleWithField(const std::string& field) {
    // The field text counts only when no header is cached, as in initControlNameTitleWithField.
    if (!stockNameTitleView_) stockNameTitleView_ = fixedTitle(field, getStockNameWidth(), true);
    return stockNameTitleView_;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::initControlNameTitleWithField(const std::string& field) {
    if (!controlNameTitleView_) controlNameTitleView_ = fixedTitle(field, getControlWidth(), false);
    return controlNameTitleView_;
}

// ---- Cells -----------------------------------------------------------------------------

void SMTradeBaseTableView::addFieldToCell(ui::TableViewCell& cell, const std::shared_ptr<ui::Label>& label) {
    // Overwrites alignment, colours and font set earlier, so a caller wanting, say, another text
    // colour sets it after this call. Frame and text are left as the caller made them.
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setTextColor(gfx::Color::whiteColor());
    label->setFont(gfx::Font::boldSystem(17));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(6);
    label->setBackgroundColor(gfx::Color::clear());
    cell.contentView().addSubview(label);
}

std::shared_ptr<ui::TableViewCell> SMTradeBaseTableView::getLastCell() {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "more");
    cell->setTag(kMoreCellTag);
    auto label = ui::View::create<ui::Label>(gfx::Rect{0, 0, table_->bounds().width(), table_->rowHeight()});
    label->setText("点击查看更多");
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    cell->contentView().addSubview(label);
    return cell;
}

// ---- Table answers -----------------------------------------------------------------------

int SMTradeBaseTableView::numberOfSectionsInTableView(ui::TableView&) {
    // Being asked for sections is taken as the sign that a reload is under way, so a spinner
    // started before a reload is stopped by it.
    loadWaitView_->stopAnimating();
    return 1;
}

int SMTradeBaseTableView::numberOfRowsInSection(ui::TableView& tableView, int) {
    const int records = getRowInSection();
    // Only the records table gets the extra row: with 20 records it has 21 rows and the side
    // tables 20. An empty list gets none.
    if (&tableView == table_.get() && isShowMore() && records > 0) return records + 1;
    return records;
}

std::optional<double> SMTradeBaseTableView::heightForHeaderInSection(ui::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<ui::View> SMTradeBaseTableView::viewForHeaderInSection(ui::TableView& tableView, int) {
    if (&tableView == table_.get()) return getTableTitle();
    if (&tableView == stockNameTable_.get()) return getStockNameTitle();
    if (&tableView == controlTable_.get()) return getControlTitle();
    return nullptr;
}

std::shared_ptr<ui::TableViewCell> SMTradeBaseTableView::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              ui::IndexPath indexPath) {
    std::shared_ptr<ui::TableViewCell> cell;
    const int row = indexPath.row;
    if (&tableView == table_.get()) {
        // The "more" row comes right after the last record: with 20 records, rows 0 to 19 are
        // records and row 20 is it.
        if (isShowMore() && row == getRowInSection()) cell = getLastCell();
        else cell = getCell(row);
    } else if (&tableView == stockNameTable_.get()) {
        cell = getStockNameCell(row);
    } else if (&tableView == controlTable_.get()) {
        cell = getControlCell(row);
    }
    // A hook that returns null gets a blank cell, reused where the table has one, so the table is
    // never handed null.
    if (!cell) {
        cell = tableView.dequeueReusableCellWithIdentifier("default");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "default");
    }
    return cell;
}

void SMTradeBaseTableView::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    // A tap in any column reports the same row number. The "more" row arrives as a number equal to
    // getRowInSection, which recordSelected has to check before using it as a record index.
    recordSelected(indexPath.row);
}

// ---- Scrolling ------------------------------------------------------------------------

void SMTradeBaseTableView::followMarks(ui::ScrollView& scrolled) {
    if (!leftFlag_ || !rightFlag_) return;
    const gfx::Point offset = scrolled.contentOffset();
    // A table scrolled up or down reports x 0 as well, so x 0 alone leaves the mark as it is; it
    // is hidden only when y is 0 too.
    if (offset.x != 0) {
        leftFlag_->setFrame({offset.x, 0, 15, kHeaderHeight});
        leftFlag_->setHidden(false);
    } else if (offset.y == 0) {
        leftFlag_->setHidden(true);
    }
    const double visible = scrollView_->bounds().width();
    // With content 540 wide and 200 visible the furthest offset is 340. At 100 there is more to
    // the right, and the mark goes to 100 + 200 - 20 = 280 in the header; at 340 it is hidden,
    // provided y is 0.
    if (offset.x < scrolled.contentSize().width - scrolled.bounds().width()) {
        rightFlag_->setFrame({offset.x + visible - 20, 0, 20, kHeaderHeight});
        rightFlag_->setHidden(false);
    } else if (offset.y == 0) {
        rightFlag_->setHidden(true);
    }
}

void SMTradeBaseTableView::scrollViewDidScroll(ui::ScrollView& scrolled) {
    // Setting another table's offset below can call back into this method. Without the flag the
    // tables would keep answering each other.
    if (syncing_) return;
    syncing_ = true;
    if (cellStyle_ >= 1 && cellStyle_ <= 3) {
        // Whatever is not the sideways scroll view is one of the tables, and only a table's offset
        // is copied to the others.
        const bool vertical = &scrolled != scrollView_.get();
        if (vertical) {
            for (auto* table : {table_.get(), stockNameTable_.get(), controlTable_.get()})
                if (table && table != &scrolled) table->setContentOffset(scrolled.contentOffset());
        }
        followMarks(scrolled);
    }
    // Scrolling the records to their end counts as tapping the "more" row: with a table 400 high
    // and content of 1000 it happens at offset 600. The test for y above 0 keeps a list that
    // exactly fills the table from asking at rest. Dragging a side column does not get here,
    // because the scroll it causes in table_ returns at the flag.
    if (&scrolled == table_.get() && isShowMore()) {
        const gfx::Point offset = table_->contentOffset();
        if (offset.y > 0 && offset.y + table_->bounds().height() == table_->contentSize().height)
            recordSelected(getRowInSection());
    }
    syncing_ = false;
}
