/*
 * Shows a long list of rows with cells for just those on screen. A reload asks the data source and
 * delegate for counts and heights and turns them into section and row positions; layout then
 * compares the visible bounds with these positions, recycles cells that left and asks for cells
 * that came in. Scrolling repeats only the layout step, while changes to the rows go through a
 * full reload, with the row motion wrapped around it. Selection, the open delete question and a
 * row being dragged are kept as index paths, so they have to be shifted or dropped when rows
 * change. Callbacks to the delegate and data source can re-enter the table, which is why state is
 * often settled before they are made.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/TableViewCellEditingControls.h"

namespace ui {

namespace {

std::shared_ptr<View> makeTitleView(const std::string& title, TableViewStyle style, double width,
                                    double height, bool header) {
    auto box = View::create<View>(gfx::Rect{0, 0, width, height});
    const double indent = style == TableViewStyle::Plain ? 12 : 20;
    // The label is inset on both sides: a plain title in a table 320 wide gets 320 - 2 * 12 = 296.
    // The lower bound keeps a very narrow table from giving a negative width.
    auto label = View::create<Label>(gfx::Rect{indent, 0, std::max(0.0, width - 2 * indent), height});
    label->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    label->setText(title);
    label->setBackgroundColor(std::nullopt);
    if (style == TableViewStyle::Plain) {
        label->setFont(gfx::Font::boldSystem(header ? 17 : 15));
        label->setTextColor(gfx::Color::whiteColor());
        box->setBackgroundColor(gfx::Color::rgb255(150, 160, 172, 0.92));
    } else {
        label->setFont(header ? gfx::Font::boldSystem(17) : gfx::Font::system(15));
        label->setTextColor(gfx::Color::rgb255(76, 86, 108));
        box->setBackgroundColor(std::nullopt);
        if (!header) label->setTextAlignment(TextAlignment::Center);
    }
    box->addSubview(label);
    return box;
}

} // namespace

TableView::TableView(const gfx::Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? kPlainHeaderHeight : kGroupedHeaderHeight),
      sectionFooterHeight_(style == TableViewStyle::Plain ? kPlainHeaderHeight : kGroupedHeaderHeight) {
    setBackgroundColor(style == TableViewStyle::Plain ? gfx::Color::whiteColor()
                                                      : gfx::Color::rgb255(216, 222, 230));
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

// Only marks the table as not loaded; the new source is first asked at the next layout or at a
// call that needs the rows, so several setters in a row cost one reload.
void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    // The scroll view part reports to the same delegate, so both pointers have to change together.
    // The reload is needed because row, header and footer heights come from the delegate.
    ScrollView::setDelegate(delegate);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::ensureLoaded() {
    if (!loaded_) reloadData();
}

// Takes a cell off the table and keeps it for reuse under its identifier. A cell with an empty
// identifier could not be asked for again, so it is let go here instead of piling up in the pool.
void TableView::recycle(std::shared_ptr<TableViewCell> cell) {
    if (!cell) return;
    cell->removeFromSuperview();
    Animation::forgetView(cell.get()); // a reused cell starts where it is put
    if (cell->reuseIdentifier().empty()) return;
    reusePool_[cell->reuseIdentifier()].push_back(std::move(cell));
}

void TableView::recycleAll() {
    for (auto& v : visible_)
        recycle(std::move(v.cell));
    visible_.clear();
}

std::size_t TableView::cellPoolSize() const {
    std::size_t n = visible_.size();
    for (const auto& [id, cells] : reusePool_)
        n += cells.size();
    return n;
}

// Hands out the cell pooled last and gives up the pool's hold on it, so one cell cannot serve two
// rows. Null means that none is waiting and the caller has to make one.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Walks the content from top to bottom with y as the running sum and records where the parts lie.
// Header and footer views are dropped here and made again by placeSupplementary when they come on
// screen; only their heights are settled now.
void TableView::computeGeometry() {
    // Has to come before the resize: if there are fewer sections now, the dropped ones could no
    // longer take their views off the table.
    for (auto& s : sections_) {
        if (s.header) s.header->removeFromSuperview();
        if (s.footer) s.footer->removeFromSuperview();
    }
    const int count = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(*this)) : 0;
    sections_.resize(static_cast<std::size_t>(count));
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    for (int i = 0; i < count; ++i) {
        Section& s = sections_[static_cast<std::size_t>(i)];
        s.header.reset();
        s.footer.reset();
        s.headerAsked = s.footerAsked = false;
        if (style_ == TableViewStyle::Grouped) y += kGroupedSectionGap;
        s.top = y;
        auto headerH = tableDelegate_ ? tableDelegate_->heightForHeaderInSection(*this, i) : std::nullopt;
        auto footerH = tableDelegate_ ? tableDelegate_->heightForFooterInSection(*this, i) : std::nullopt;
        const bool hasTitle = dataSource_->titleForHeaderInSection(*this, i).has_value();
        const bool hasFooterTitle = dataSource_->titleForFooterInSection(*this, i).has_value();
        // A height from the delegate wins, even for a section without a title. Without one, a
        // title gets the default height and no title gets none. Negative answers count as zero, so
        // positions do not run backwards.
        s.headerHeight = std::max(0.0, headerH.value_or(hasTitle ? sectionHeaderHeight_ : 0));
        s.footerHeight = std::max(0.0, footerH.value_or(hasFooterTitle ? sectionFooterHeight_ : 0));
        y += s.headerHeight;
        const int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, i));
        // The row tops start below the header. A section without rows still holds this one value,
        // which is why the number of rows is the number of tops less one.
        s.rowTops.start(y, static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            auto h = tableDelegate_ ? tableDelegate_->heightForRowAtIndexPath(*this, {i, r}) : std::nullopt;
            const double height = std::max(0.0, h.value_or(rowHeight_));
            y += height;
            // y is passed as the end of the row because the tops must equal this very sum. With
            // three rows of 44 from 0, the tops are 0, 44, 88 and 132.
            s.rowTops.add(height, y);
        }
        y += s.footerHeight;
    }
    if (style_ == TableViewStyle::Grouped && count > 0) y += kGroupedSectionGap;
    if (tableFooterView_) {
        gfx::Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame({0, y, bounds().width(), f.height()});
        y += f.height();
    }
    if (tableHeaderView_) {
        tableHeaderView_->setFrame({0, 0, bounds().width(), tableHeaderView_->frame().height()});
    }
    setContentSize({bounds().width(), y});
}

void TableView::reloadData() {
    // Set before any callback, so that a data source or delegate that calls back into ensureLoaded
    // does not start a second reload inside this one.
    loaded_ = true;
    // The cells go back to the pool before the counts are read again, since their index paths may
    // now mean other rows. The layout at the end can take them straight out again.
    recycleAll();
    if (highlighted_) highlighted_.reset();
    computeGeometry();
    // Paths that no longer name a row are dropped, after the geometry is new, because validPath
    // reads the counts from it. A path that is still in range is kept, whatever row it now names.
    if (selected_ && !validPath(*selected_)) selected_.reset();
    if (confirming_ && !validPath(*confirming_)) confirming_.reset();
    if (moving_ && !validPath(moving_->from)) moving_.reset();
    // While a finger drags the content (past an edge, say) it stays where the
    // finger holds it; the release brings it back within the content.
    const gfx::Point clamped = clampedOffset(contentOffset());
    if (!isDragging() && !(clamped == contentOffset())) setContentOffset(clamped);
    layoutVisibleRows();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    reloadData();
}

void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    rowMotion_.insert(paths, animation);
    // The selection follows its row. Insertions name rows in the new order, so they are taken in
    // ascending order against the row as raised so far: with row 3 selected and rows 2 and 4
    // inserted, it becomes 4 and then 5.
    if (selected_) {
        auto sorted = paths;
        std::sort(sorted.begin(), sorted.end());
        for (const auto& p : sorted) {
            if (p.section == selected_->section && p.row <= selected_->row) ++selected_->row;
        }
    }
    if (updateDepth_ == 0) applyRowChanges();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    rowMotion_.remove(paths, animation);
    if (selected_) {
        // Deletions name rows in the old order, so the selected row must stay unchanged while they
        // are counted and is shifted once at the end: with row 5 selected and rows 1 and 3
        // deleted, it becomes 3.
        int shift = 0;
        for (const auto& p : paths) {
            if (p == *selected_) {
                selected_.reset();
                // The loop has to stop here, as the next pass would read the selection that was
                // just dropped.
                break;
            }
            if (p.section == selected_->section && p.row < selected_->row) ++shift;
        }
        if (selected_) selected_->row -= shift;
    }
    if (updateDepth_ == 0) applyRowChanges();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation) {
    rowMotion_.clear(); // rows of moved sections are not followed
    if (selected_) {
        for (int s : sections)
            if (s <= selected_->section) ++selected_->section;
    }
    if (updateDepth_ == 0) reloadData();
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation) {
    rowMotion_.clear();
    if (selected_) {
        // Counted first and applied afterwards, as for rows, since the section numbers all refer
        // to the old order.
        int shift = 0;
        for (int s : sections) {
            if (s == selected_->section) {
                selected_.reset();
                break;
            }
            if (s < selected_->section) ++shift;
        }
        if (selected_) selected_->section -= shift;
    }
    if (updateDepth_ == 0) reloadData();
}

// Updates may be nested: the depth counts the open calls, and the changes are applied when the
// outermost one ends. An endUpdates without a matching call does nothing.
void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    if (updateDepth_ > 0 && --updateDepth_ == 0) applyRowChanges();
}

void TableView::applyRowChanges() {
    // Decided once, before the reload, so that capture and start are either both run or both left
    // out. A table that is not loaded or not in a window has no motion to show.
    const bool drawn = rowMotion_.animates() && loaded_ && Animation::drawsMotion() && window();
    // Must come before the reload, which recycles the cells and gives them new frames; afterwards
    // the old places could not be read.
    if (drawn) rowMotion_.capture(shownRows());
    reloadData();
    if (drawn)
        rowMotion_.start(*this, shownRows());
    else
        rowMotion_.clear();
}

std::vector<TableRowMotion::Shown> TableView::shownRows() const {
    std::vector<TableRowMotion::Shown> rows;
    rows.reserve(visible_.size());
    for (const auto& v : visible_)
        rows.push_back({v.path, v.cell.get()});
    return rows;
}

// Answers from the last computed geometry and does not ask the data source, so it stays in step
// with what is laid out even if the data has already changed.
int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size()) - 1;
}

bool TableView::validPath(IndexPath p) const {
    return p.row >= 0 && p.section >= 0 && p.row < numberOfRowsInSection(p.section);
}

gfx::Rect TableView::rectForSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(),
            s.headerHeight + (s.rowTops.back() - s.rowTops.front()) + s.footerHeight};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().width(), s.headerHeight};
}

gfx::Rect TableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.rowTops.back(), bounds().width(), s.footerHeight};
}

gfx::Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
    if (!validPath(p)) return {};
    const Section& s = sections_[static_cast<std::size_t>(p.section)];
    const double top = s.rowTops[static_cast<std::size_t>(p.row)];
    return {0, top, bounds().width(), s.rowTops[static_cast<std::size_t>(p.row) + 1] - top};
}

// Gives the frame a cell is drawn at, which differs from the row's own place while a row is being
// moved and by the side inset in a grouped table. With rows 44 high and row 1 moving to 3, rows 2
// and 3 go up by 44; with row 3 moving to 1, rows 1 and 2 go down by 44.
gfx::Rect TableView::cellFrame(IndexPath p) const {
    gfx::Rect r = rectForRowAtIndexPath(p);
    if (moving_ && p.section == moving_->from.section) {
        // The moved row follows the finger; the rows between its place and
        // where it would land step aside by its height.
        const Move& m = *moving_;
        const double h = rectForRowAtIndexPath(m.from).height();
        if (p == m.from) {
            const Section& s = sections_[std::size_t(p.section)];
            // Keeps the moved row within its own section, from the first row's top to where its
            // bottom meets the end of the last row.
            r.origin.y = std::clamp(r.y() + m.dy, s.rowTops.front(), s.rowTops.back() - h);
        } else if (p.row > m.from.row && p.row <= m.to) {
            r.origin.y -= h;
        } else if (p.row < m.from.row && p.row >= m.to) {
            r.origin.y += h;
        }
    }
    if (style_ == TableViewStyle::Grouped)
        r = {kGroupedInset, r.y(), r.width() - 2 * kGroupedInset, r.height()};
    return r;
}

// Looks at y alone. Points on headers, footers or the gaps between sections lie outside the range
// of row tops and give no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point p) const {
    for (int i = 0; i < numberOfSections(); ++i) {
        const auto& tops = sections_[static_cast<std::size_t>(i)].rowTops;
        if (tops.size() < 2 || p.y < tops.front() || p.y >= tops.back()) continue;
        // Finds the first top below the point; the row is the one before it. With tops 0, 44 and
        // 88, a point at 44 finds 88 at index 2 and so gives row 1: a row owns its top edge but
        // not its bottom.
        auto it = std::upper_bound(tops.begin(), tops.end(), p.y);
        const int row = static_cast<int>(it - tops.begin()) - 1;
        if (row >= 0 && row < static_cast<int>(tops.size()) - 1) return IndexPath{i, row};
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& v : visible_)
        if (v.cell.get() == &cell) return v.path;
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const gfx::Rect& rect) const {
    std::vector<IndexPath> out;
    collectRowsInRect(rect, out);
    return out;
}

// Writes into the caller's vector so that its room can be reused. The paths come out in ascending
// order, which the binary search in layoutVisibleRows depends on.
void TableView::collectRowsInRect(const gfx::Rect& rect, std::vector<IndexPath>& out) const {
    out.clear();
    for (int i = 0; i < numberOfSections(); ++i) {
        const auto& tops = sections_[static_cast<std::size_t>(i)].rowTops;
        if (tops.size() < 2 || tops.back() <= rect.minY() || tops.front() >= rect.maxY()) continue;
        // The first row whose bottom lies below the rectangle's top.
        auto first = std::upper_bound(tops.begin() + 1, tops.end(), rect.minY());
        for (auto it = first; it != tops.end() && *(it - 1) < rect.maxY(); ++it) {
            // Rows of zero height are left out, so no cell is asked for them.
            if (*it > *(it - 1)) out.push_back({i, static_cast<int>(it - tops.begin()) - 1});
        }
    }
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath p) const {
    for (const auto& v : visible_)
        if (v.path == p) return v.cell.get();
    return nullptr;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> out;
    out.reserve(visible_.size());
    for (const auto& v : visible_)
        out.push_back(v.cell.get());
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    out.reserve(visible_.size());
    for (const auto& v : visible_)
        out.push_back(v.path);
    return out;
}

// Makes the header and footer of one section when they first come on screen and puts them in place
// on each layout. A view from the delegate goes before a title from the data source.
void TableView::placeSupplementary(Section& s, int index, const gfx::Rect& visible) {
    gfx::Rect headerRect{0, s.top, bounds().width(), s.headerHeight};
    // A plain table's header stays at the top while its section scrolls under
    // it: that is where it shows (and so where it must be made, also after a
    // reload with the section scrolled).
    if (style_ == TableViewStyle::Plain) {
        const double top = contentOffset().y + contentInset().top;
        // With a header 23 high at 100 and rows ending at 500, scrolling to 300 puts it at 300,
        // while scrolling to 490 leaves it at 477, pushed up by the end of its section. The inner
        // maximum keeps the upper limit from falling below the lower one, which clamp requires.
        headerRect.origin.y = std::clamp(top, s.top, std::max(s.top, s.rowTops.back() - s.headerHeight));
    }
    if (s.headerHeight > 0 && headerRect.intersects(visible) && !s.headerAsked) {
        // Remembers that the question was put, not that a view came of it, so a section whose
        // answer is no view is not asked again at each scroll step. computeGeometry resets this.
        s.headerAsked = true;
        if (tableDelegate_) s.header = tableDelegate_->viewForHeaderInSection(*this, index);
        if (!s.header && dataSource_) {
            if (auto t = dataSource_->titleForHeaderInSection(*this, index))
                s.header = makeTitleView(*t, style_, bounds().width(), s.headerHeight, true);
        }
        if (s.header) addSubview(s.header);
    }
    if (s.header) {
        s.header->setFrame(headerRect);
        // Puts the header above the rows, which lie at 0, but below a row being moved, which is
        // raised to 2.
        s.header->layer().setZPosition(1);
    }
    const gfx::Rect footerRect{0, s.rowTops.back(), bounds().width(), s.footerHeight};
    if (s.footerHeight > 0 && footerRect.intersects(visible) && !s.footerAsked) {
        s.footerAsked = true;
        if (tableDelegate_) s.footer = tableDelegate_->viewForFooterInSection(*this, index);
        if (!s.footer && dataSource_) {
            if (auto t = dataSource_->titleForFooterInSection(*this, index))
                s.footer = makeTitleView(*t, style_, bounds().width(), s.footerHeight, false);
        }
        if (s.footer) addSubview(s.footer);
    }
    if (s.footer) s.footer->setFrame(footerRect);
}

void TableView::layoutVisibleRows() {
    // Adding views, moving the offset or a callback can lead back here. A nested run would
    // overwrite the shared list of wanted rows and change visible_ while it is being walked, so it
    // is turned away.
    if (!loaded_ || inLayout_) return;
    inLayout_ = true;
    const gfx::Rect visible = bounds();
    if (backgroundView_) backgroundView_->setFrame(visible);
    // Rows that left the screen give their cells back first, so that the
    // rows coming in can reuse them.
    // A member, so that scrolling allocates nothing once warm.
    std::vector<IndexPath>& wanted = wantedScratch_;
    collectRowsInRect(visible, wanted);
    auto isWanted = [&](IndexPath p) { return std::binary_search(wanted.begin(), wanted.end(), p); };
    // Closes up the kept entries towards the front in one pass. Entries from keep onwards have
    // been moved from or recycled by the end, and the resize cuts them off.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        if (isWanted(visible_[i].path)) {
            if (keep != i) visible_[keep] = std::move(visible_[i]);
            ++keep;
        } else {
            recycle(std::move(visible_[i].cell));
        }
    }
    visible_.resize(keep);
    for (const IndexPath& p : wanted) {
        auto found =
            std::find_if(visible_.begin(), visible_.end(), [&](const Visible& v) { return v.path == p; });
        std::shared_ptr<TableViewCell> cell;
        if (found != visible_.end()) {
            cell = found->cell;
        } else {
            cell = dataSource_ ? dataSource_->cellForRowAtIndexPath(*this, p) : nullptr;
            // Without a cell the row stays blank and is not entered in visible_, so the next
            // layout asks for it again.
            if (!cell) continue;
            if (cell->superview() != this) addSubview(cell);
            // A cell from the pool may still carry the state of the row it last showed, so
            // separator, selection, highlight and editing are set anew here, without animation.
            cell->setSeparator(separatorStyle_, separatorColor_);
            cell->setSelected(selected_ && *selected_ == p, false);
            cell->setHighlighted(false, false);
            if (cell->isEditing() != editing_) cell->setEditing(editing_, false);
            visible_.push_back({p, cell});
            if (tableDelegate_) tableDelegate_->willDisplayCell(*this, *cell, p);
        }
        cell->setFrame(cellFrame(p));
        // The second condition reaches a cell that still shows the delete question after editing
        // has ended, so that the question can be taken back.
        if (editing_ || cell->isShowingDeleteConfirmation()) updateEditingControls(*cell, p);
        const bool lifted = moving_ && moving_->from == p;
        // The cell's own layer tells whether it is lifted, so the shadow is touched only when that
        // changes. It also lowers a cell that was recycled while lifted and now shows another row.
        if (lifted != (cell->layer().zPosition() == 2)) {
            cell->layer().setZPosition(lifted ? 2 : 0);
            cell->layer().setShadowOpacity(lifted ? 0.5 : 0);
            cell->layer().setShadowRadius(4);
            cell->layer().setShadowOffset({0, 2});
        }
        if (style_ == TableViewStyle::Grouped) {
            const int rows = numberOfRowsInSection(p.section);
            // A single row is tested first, as it is both the first and the last and needs a shape
            // of its own.
            cell->setGroupPosition(rows == 1           ? TableViewCellGroupPosition::Single
                                   : p.row == 0        ? TableViewCellGroupPosition::Top
                                   : p.row == rows - 1 ? TableViewCellGroupPosition::Bottom
                                                       : TableViewCellGroupPosition::Middle);
        }
    }
    // New cells were added at the end, so the order by path is restored; the lists of visible
    // cells and paths are read straight from here.
    std::sort(visible_.begin(), visible_.end(),
              [](const Visible& a, const Visible& b) { return a.path < b.path; });
    for (std::size_t i = 0; i < sections_.size(); ++i)
        placeSupplementary(sections_[i], static_cast<int>(i), visible);
    inLayout_ = false;
}

void TableView::layoutSubviews() {
    ensureLoaded();
    layoutVisibleRows();
}

void TableView::setFrame(const gfx::Rect& frame) {
    const double oldWidth = bounds().width();
    ScrollView::setFrame(frame);
    // Heights are asked for again only when the width changes, as they may depend on it. A change
    // of height merely brings other rows on screen, which the layout below handles.
    if (loaded_ && oldWidth != bounds().width()) {
        computeGeometry();
        for (const auto& v : visible_)
            v.cell->setFrame(cellFrame(v.path));
    }
    if (loaded_) layoutVisibleRows();
}

void TableView::contentOffsetDidChange() {
    layoutVisibleRows();
}

void TableView::scrollToRowAtIndexPath(IndexPath p, TableViewScrollPosition position, bool animated) {
    ensureLoaded();
    if (!validPath(p)) return;
    const gfx::Rect r = rectForRowAtIndexPath(p);
    const double h = bounds().height();
    gfx::Point offset = contentOffset();
    switch (position) {
    case TableViewScrollPosition::Top:
        offset.y = r.minY();
        break;
    case TableViewScrollPosition::Middle:
        offset.y = r.midY() - h / 2;
        break;
    case TableViewScrollPosition::Bottom:
        offset.y = r.maxY() - h;
        break;
    case TableViewScrollPosition::None:
        // With no position asked for, the scroll view decides how far to move, so the offset
        // worked out here is not used.
        scrollRectToVisible(r, animated);
        return;
    }
    // The wanted offset may lie outside the content, as when the first row is asked to the middle,
    // so it is brought back within the limits first.
    setContentOffset(clampedOffset(offset), animated);
}

void TableView::scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated) {
    if (selected_) scrollToRowAtIndexPath(*selected_, position, animated);
}

// Selects from code, without telling the delegate; userSelect is the path that does. An empty path
// clears the selection, while an invalid one leaves it as it was.
void TableView::selectRowAtIndexPath(std::optional<IndexPath> p, bool animated,
                                     TableViewScrollPosition position) {
    ensureLoaded();
    if (p && !validPath(*p)) return;
    if (selected_ && (!p || *selected_ != *p)) {
        if (auto* c = cellForRowAtIndexPath(*selected_)) c->setSelected(false, animated);
    }
    selected_ = p;
    if (!p) return;
    if (auto* c = cellForRowAtIndexPath(*p)) c->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*p, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath p, bool animated) {
    if (auto* c = cellForRowAtIndexPath(p)) c->setSelected(false, animated);
    if (selected_ && *selected_ == p) selected_.reset();
}

// Shows the touch at once but does not select yet. The path is remembered so that either a drag or
// the finished tap can take the highlight off again.
void TableView::touchDownAt(gfx::Point p) {
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
    auto path = indexPathForRowAtPoint(p);
    if (!path) return;
    if (auto* c = cellForRowAtIndexPath(*path)) {
        highlighted_ = path;
        c->setHighlighted(true, false);
    }
}

void TableView::touchCancelledByDrag() {
    if (!highlighted_) return;
    if (auto* c = cellForRowAtIndexPath(*highlighted_)) c->setHighlighted(false, false);
    highlighted_.reset();
}

void TableView::tapAt(gfx::Point p, const Touch&) {
    touchCancelledByDrag();
    if (confirming_) {
        // A tap beside the delete button takes the question back.
        confirming_.reset();
        layoutVisibleRows();
        return;
    }
    if (!allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
    auto path = indexPathForRowAtPoint(p);
    if (path) userSelect(*path);
}

void TableView::userSelect(IndexPath p) {
    // The delegate may remove or release the table from its callbacks.
    auto self = sharedFromThis();
    std::optional<IndexPath> target = p;
    if (tableDelegate_) target = tableDelegate_->willSelectRowAtIndexPath(*this, p);
    // The delegate may have named another row, refused with no row at all, or reloaded the table
    // in the callback, so the answer is checked against the current rows.
    if (!target || !validPath(*target)) return;
    if (selected_ && *selected_ != *target) {
        // Copied, because the delegate calls that follow may change the selection.
        const IndexPath old = *selected_;
        std::optional<IndexPath> toDeselect = old;
        if (tableDelegate_) toDeselect = tableDelegate_->willDeselectRowAtIndexPath(*this, old);
        if (toDeselect) {
            deselectRowAtIndexPath(*toDeselect, false);
            if (tableDelegate_) tableDelegate_->didDeselectRowAtIndexPath(*this, *toDeselect);
        }
    }
    selectRowAtIndexPath(target, false, TableViewScrollPosition::None);
    if (tableDelegate_) tableDelegate_->didSelectRowAtIndexPath(*this, *target);
}

// An open delete question and a row being moved belong to editing, so both are dropped on either
// switch. Cells on screen are updated here; those that come in later get the mode in
// layoutVisibleRows.
void TableView::setEditing(bool editing, bool animated) {
    editing_ = editing;
    confirming_.reset();
    moving_.reset();
    for (const auto& v : visible_) {
        v.cell->setEditing(editing, animated);
        updateEditingControls(*v.cell, v.path);
    }
}

// The built-in text is used both without a delegate and when the delegate gives no title.
std::string TableView::deleteConfirmationTitle(IndexPath p) {
    std::optional<std::string> title;
    if (tableDelegate_) title = tableDelegate_->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, p);
    return title.value_or("删除");
}

void TableView::updateEditingControls(TableViewCell& cell, IndexPath p) {
    // These starting values also serve to take the controls away: outside editing, or without a
    // data source, nothing replaces them. The delegate is asked for a style only if the row may be
    // edited.
    auto style = TableViewCellEditingStyle::None;
    bool reorder = false;
    if (editing_ && dataSource_) {
        if (dataSource_->canEditRowAtIndexPath(*this, p))
            style = tableDelegate_ ? tableDelegate_->editingStyleForRowAtIndexPath(*this, p)
                                   : TableViewCellEditingStyle::Delete;
        reorder = dataSource_->canMoveRowAtIndexPath(*this, p);
    }
    cell.setEditingControls(style, reorder);
    const bool confirming = editing_ && confirming_ && *confirming_ == p;
    // Also runs when the cell shows a question that is no longer open, which then closes it. The
    // title is fetched only for opening.
    if (confirming || cell.isShowingDeleteConfirmation())
        cell.setShowingDeleteConfirmation(confirming, confirming ? deleteConfirmationTitle(p) : std::string());
}

void TableView::toggleDeleteConfirmation(TableViewCell& cell) {
    const auto p = indexPathForCell(cell);
    // An insert control acts at once, since there is nothing to confirm; only the delete style
    // goes on to open or close the question.
    if (!p || !editing_ || cell.editingStyle() != TableViewCellEditingStyle::Delete) {
        if (p && editing_ && cell.editingStyle() == TableViewCellEditingStyle::Insert) {
            auto self = sharedFromThis();
            if (dataSource_) dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::Insert, *p);
        }
        return;
    }
    // One path is kept, so opening the question on one row closes it on another at the following
    // layout.
    if (confirming_ && *confirming_ == *p)
        confirming_.reset();
    else
        confirming_ = *p;
    layoutVisibleRows();
}

void TableView::confirmDelete(TableViewCell& cell) {
    // Looked up before the commit, since a reload by the data source could recycle the cell or
    // give it to another row.
    const auto p = indexPathForCell(cell);
    confirming_.reset();
    if (p) commitDeleteByUser(*p);
    // The data source may have refused: the row then simply stays.
    layoutVisibleRows();
}

bool TableView::beginMovingCell(TableViewCell& cell) {
    const auto p = indexPathForCell(cell);
    if (!p || !editing_ || !dataSource_ || !dataSource_->canMoveRowAtIndexPath(*this, *p)) return false;
    confirming_.reset();
    // The target starts as the row's own place, so letting go without a move changes nothing.
    moving_ = Move{*p, 0, p->row};
    layoutVisibleRows();
    return true;
}

// dy is the whole distance from where the row started, not the step since the last call, so it
// replaces the old value.
void TableView::moveCell(double dy) {
    if (!moving_) return;
    moving_->dy = dy;
    // The row lands where the middle of the moved cell now lies.
    const gfx::Rect from = rectForRowAtIndexPath(moving_->from);
    const Section& s = sections_[std::size_t(moving_->from.section)];
    // The end of the last row is not part of any row, so the middle is kept half a point short of
    // it. With tops 0, 44, 88 and 132, row 0 has its middle at 22; dy 50 gives 72, the first top
    // past that is 88 at index 2, and the row lands at 1.
    const double mid = std::clamp(from.midY() + dy, s.rowTops.front(), s.rowTops.back() - 0.5);
    auto it = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), mid);
    moving_->to = std::clamp(int(it - s.rowTops.begin()) - 1, 0, int(s.rowTops.size()) - 2);
    layoutVisibleRows();
}

void TableView::endMovingCell(bool cancelled) {
    if (!moving_) return;
    // Copied and cleared before the rows are laid out again, so that cellFrame gives resting
    // places and no longer follows the finger.
    const Move m = *moving_;
    moving_.reset();
    if (!cancelled && m.to != m.from.row)
        moveRowByUser(m.from, {m.from.section, m.to});
    else
        layoutVisibleRows();
}

// Walks from the touched view up to the table. A touch that began on a reorder control must stay
// with it, or the scroll view would take over the drag meant to move the row.
bool TableView::touchesShouldCancelInContentView(const View& view) const {
    for (const View* v = &view; v && v != this; v = v->superview())
        if (dynamic_cast<const TableViewCellReorderControl*>(v)) return false;
    return ScrollView::touchesShouldCancelInContentView(view);
}

// Asks the data source to carry out the edit with the style the delegate gives. True means that
// the request was passed on, not that the row is gone: the table does not remove it here.
bool TableView::commitDeleteByUser(IndexPath p) {
    if (!editing_ || !dataSource_ || !validPath(p) || !dataSource_->canEditRowAtIndexPath(*this, p))
        return false;
    const auto style = tableDelegate_ ? tableDelegate_->editingStyleForRowAtIndexPath(*this, p)
                                      : TableViewCellEditingStyle::Delete;
    if (style == TableViewCellEditingStyle::None) return false;
    auto self = sharedFromThis();
    dataSource_->commitEditingStyle(*this, style, p);
    return true;
}

bool TableView::moveRowByUser(IndexPath from, IndexPath to) {
    if (!editing_ || !dataSource_ || !validPath(from) || !validPath(to) ||
        !dataSource_->canMoveRowAtIndexPath(*this, from))
        return false;
    auto self = sharedFromThis();
    // The data source has to change its order first, because the reload below reads the rows back
    // from it.
    dataSource_->moveRowAtIndexPath(*this, from, to);
    if (selected_ && *selected_ == from) selected_ = to;
    reloadData();
    return true;
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s) {
    separatorStyle_ = s;
    // Cells in the pool are left alone, as they get the separator when layoutVisibleRows brings
    // them back.
    for (const auto& v : visible_)
        v.cell->setSeparator(separatorStyle_, separatorColor_);
}

void TableView::setSeparatorColor(gfx::Color c) {
    separatorColor_ = c;
    for (const auto& v : visible_)
        v.cell->setSeparator(separatorStyle_, separatorColor_);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The height of this view shifts all the rows, so a loaded table is worked out anew. One that
    // is not loaded picks the view up with its first reload.
    if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) reloadData();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Put first among the subviews and lowered to -1, so that it lies behind the rows.
        // layoutVisibleRows gives it the visible bounds again at each scroll step, which makes it
        // appear to stand still.
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
        backgroundView_->layer().setZPosition(-1);
    }
}

} // namespace ui
