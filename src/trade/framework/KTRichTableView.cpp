/*
 * Shows rows of text as a table inside a sideways scroll view and, in the locked style, a second
 * table at the left for the locked texts. The fill methods only store the rows, set the titles and
 * clear the ticks. reloadTableView then measures the columns, lays out the frames and reloads the
 * tables, whose callbacks build cells from the stored rows and widths, so measuring has to come
 * before layout. A row's texts are numbered with the locked ones first and the scrolling ones
 * after them. Vertical offset, selection and highlight are copied between the two tables, and
 * syncing_ keeps a copied scroll or highlight from being copied back.
 */
#include "trade/framework/KTRichTableView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gfx/Image.h"
#include "gfx/Text.h"
#include "market/RukRefreshTableHeaderView.h"
#include "shell/MyColor.h"
#include "shell/TextFilling.h"
#include "trade/framework/KTRichGridTexts.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTextBounds.h"
#include "trade/framework/KTRichTitleBar.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace {

const gfx::Color kGridBackground = gfx::Color::rgb255(46, 46, 46);
const gfx::Color kGridSeparator = gfx::Color::rgb255(39, 39, 39);
constexpr const char* kMainCellId = "KTRichMainCell";
constexpr const char* kLockCellId = "KTRichLockCell";
// Added once to each measured text, and also the least width a column starts from.
constexpr double kPad = 10;
constexpr double kLockExtra = 8;

// Widths are right only while this is the font the cells draw their fields in. The static inside
// the function makes the font at first use, not during start-up.
const gfx::Font& measureFont() {
    static const gfx::Font font = gfx::Font::boldSystem(16);
    return font;
}

// Both tables come from here so that their rows have one height; copying a vertical offset from
// one to the other lines the rows up only because of that. The grid is passed as a raw pointer,
// which the destructor clears again.
std::shared_ptr<ui::TableView> makeTable(const gfx::Rect& frame, KTRichTableView* grid) {
    auto table = ui::View::create<ui::TableView>(frame, ui::TableViewStyle::Plain);
    table->setBackgroundColor(kGridBackground);
    table->setSeparatorColor(kGridSeparator);
    table->setRowHeight(KTRichRowCell::kRowHeight);
    table->setShowsHorizontalScrollIndicator(false);
    table->setAlwaysBounceVertical(true);
    table->setDataSource(grid);
    table->setDelegate(grid);
    return table;
}

// A cell shows no more of a text than a screen could: its first
// kLongestShownText bytes (whole characters).
void keepShown(std::string& text) {
    if (text.size() <= kLongestShownText) return;
    // In UTF-8 a byte of the form 10xxxxxx continues a character. If a three-byte character starts
    // one byte before the limit, text[cut] is its second byte, so cut steps back once and the
    // whole character is dropped. The early return above makes sure text[cut] exists.
    std::size_t cut = kLongestShownText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    text.resize(cut);
}

} // namespace

KTRichTableView::KTRichTableView(const gfx::Rect& frame, int style) : ui::View(frame), tableStyle_(style) {
    // Both lists keep kMaxFields entries for the grid's whole life: setTextAlignments copies into
    // them and cells are handed pointers into them. Until alignments are set, fields are
    // right-aligned (2).
    fieldTextAlignment_.assign(kMaxFields, 2);
    titleAlignment_.assign(kMaxFields, 2);
    initUIWithStyle();
}

KTRichTableView::~KTRichTableView() {
    // Tables and cells are shared objects that hold plain pointers back to the grid. If another
    // owner kept one of them longer, its next callback would reach a destroyed grid, so the links
    // are cut first. The lock table is null outside the locked style.
    for (auto* table : {tableView_.get(), lockTableView_.get()}) {
        if (!table) continue;
        for (auto* cell : table->visibleCells())
            if (auto* row = dynamic_cast<KTRichRowCell*>(cell)) row->detachFromGrid();
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    scrollView_->setDelegate(nullptr);
}

// Splits scrolling between two views: the outer scroll view moves sideways, while the table inside
// it is as wide as its columns and moves up and down. The title bars are not added as subviews
// here; the tables get them as section headers.
void KTRichTableView::initUIWithStyle() {
    const gfx::Rect area{0, 0, bounds().width(), bounds().height()};
    tableView_ = makeTable(area, this);
    scrollView_ = ui::View::create<ui::ScrollView>(area);
    scrollView_->setBackgroundColor(kGridBackground);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setClipsToBounds(true);
    scrollView_->setDelaysContentTouches(false);
    scrollView_->setDelegate(this);
    scrollView_->addSubview(tableView_);
    addSubview(scrollView_);

    titleBar_ = ui::View::create<KTRichTitleBar>(gfx::Rect{0, 0, area.width(), KTRichTitleBar::kHeight});
    leftFlag_ = ui::View::create<ui::ImageView>(gfx::Image::named("swordLeft.png"));
    rightFlag_ = ui::View::create<ui::ImageView>(gfx::Image::named("swordRight.png"));
    // The markers stay hidden until placeFlags finds columns wider than the view. As subviews of
    // the title bar they move with the content, so their frames are in content coordinates.
    for (auto* flag : {leftFlag_.get(), rightFlag_.get()}) {
        flag->setContentMode(ui::ContentMode::Center);
        flag->setHidden(true);
    }
    titleBar_->addSubview(leftFlag_);
    titleBar_->addSubview(rightFlag_);

    // Only this style creates the lock table, its title bar and the divider; elsewhere they stay
    // null, which is why shared code tests lockTableView_. Their zero widths last until
    // computeWidths and layoutTables run.
    if (tableStyle_ == kStyleLocked) {
        lockTitleBar_ = ui::View::create<KTRichTitleBar>(gfx::Rect{0, 0, 0, KTRichTitleBar::kHeight});
        lockTableView_ = makeTable({0, 0, 0, area.height()}, this);
        lockTableView_->setShowsVerticalScrollIndicator(false);
        divider_ = ui::View::create<ui::View>(gfx::Rect{0, 0, 1, KTRichTitleBar::kHeight});
        divider_->setBackgroundColor(gfx::Color::black());
        divider_->setTag(kDividerTag);
        lockTitleBar_->addSubview(divider_);
        addSubview(lockTableView_);
    }
}

// ---- Set-up ------------------------------------------------------------------------

void KTRichTableView::showMultSelected() {
    // The tables are not reloaded here, and the room for the mark is added by computeWidths, so
    // the marks need a reloadTableView to appear properly.
    showMultSelected_ = true;
    std::fill(selectedFlags_.begin(), selectedFlags_.end(), 0);
}

void KTRichTableView::setTextAlignments(const std::vector<std::uint8_t>& alignments) {
    setTextAlignments(alignments.data(), int(alignments.size()));
}

// One list serves both the cells and the titles.
void KTRichTableView::setTextAlignments(const std::uint8_t* alignments, int fieldCount) {
    setTextAlignments(alignments, alignments, fieldCount);
}

void KTRichTableView::setTextAlignments(const std::uint8_t* alignments, const std::uint8_t* titleAlignments,
                                        int fieldCount) {
    // Fields past the count become left-aligned (0), not the constructor's right-aligned default.
    // Passing {1, 2} centres field 0, right-aligns field 1 and left-aligns the rest. A null list
    // leaves its whole side left-aligned.
    const int n = std::clamp(fieldCount, 0, kMaxFields);
    std::fill(fieldTextAlignment_.begin(), fieldTextAlignment_.end(), 0);
    std::fill(titleAlignment_.begin(), titleAlignment_.end(), 0);
    if (alignments) std::copy(alignments, alignments + n, fieldTextAlignment_.begin());
    if (titleAlignments) std::copy(titleAlignments, titleAlignments + n, titleAlignment_.begin());
    if (tableStyle_ == kStyleLocked) {
        lockTitleBar_->setTitleAlignments(titleAlignment_);
        // Alignments are numbered over locked and scrolling fields together, while the scrolling
        // bar counts from its own first title. With two locked fields its title 0 takes entry 2.
        // The min keeps the iterator inside the list.
        const auto from = titleAlignment_.begin() + std::min(lockMergeNums_, kMaxFields);
        titleBar_->setTitleAlignments(std::vector<std::uint8_t>(from, titleAlignment_.end()));
    } else {
        titleBar_->setTitleAlignments(titleAlignment_);
    }
}

// The delegate is not owned; it is handed back as the event's first argument. The event is called
// only when both are set, so clearing either one silences it. The query and sort events work the
// same way.
void KTRichTableView::setSelectEvent(SelectEvent event, void* delegate) {
    selectEvent_ = std::move(event);
    selectDelegate_ = delegate;
}

void KTRichTableView::setQueryEvent(QueryEvent event, void* delegate) {
    queryEvent_ = std::move(event);
    queryDelegate_ = delegate;
}

void KTRichTableView::setSortEvent(SortEvent event, void* delegate) {
    sortEvent_ = std::move(event);
    sortDelegate_ = delegate;
}

// ---- Data --------------------------------------------------------------------------

void KTRichTableView::fillWithData(std::vector<std::string> titles, std::vector<std::vector<std::string>> values) {
    fillWithData(std::move(titles), std::move(values), {});
}

void KTRichTableView::fillWithData(std::vector<std::string> titles, std::vector<std::vector<std::string>> values,
                                   std::vector<std::vector<gfx::Color>> colors) {
    if (titles.empty() && values.empty()) return;
    fillWithRows(std::move(titles), std::make_shared<KTRichGridTexts>(std::move(values), std::move(colors)));
}

// Takes shared ownership of the rows without copying them. Nothing is measured or redrawn here, so
// reloadTableView has to follow before widths and cells match the new rows. A call with neither
// titles nor rows leaves the previous content in place.
void KTRichTableView::fillWithRows(std::vector<std::string> titles, std::shared_ptr<const KTRichGridRows> rows) {
    if (titles.empty() && (!rows || rows->rowCount() == 0)) return;
    // Read before titles is moved from below.
    const std::size_t titleCount = titles.size();
    rows_ = std::move(rows);
    lockCount_ = 0;
    // -1 means no limit: a row then shows all its texts after the locked ones.
    scrollLimit_ = -1;
    if (tableStyle_ == kStyleLocked) {
        // Each row's first m texts are its locked ones; scrolling texts
        // beyond the titles are dropped.
        const std::size_t m = std::size_t(lockMergeNums_);
        lockCount_ = lockMergeNums_;
        // With 6 titles and 2 locked texts the limit is 4, so a row of 8 texts shows 2 locked and
        // 4 scrolling ones and drops the last 2. If the titles do not outnumber the locked texts,
        // no limit is set.
        if (titleCount > m) scrollLimit_ = int(titleCount - m);
        std::vector<std::string> lockTitle;
        // The locked texts share one column, so only the first title heads it. With titles Name,
        // Code, Price, Change and two locked texts, the lock bar shows Name, the scrolling bar
        // shows Price and Change, and Code is not shown.
        if (!titles.empty()) lockTitle.push_back(titles.front());
        std::vector<std::string> scrolling;
        if (titleCount > m) scrolling.assign(titles.begin() + std::ptrdiff_t(m), titles.end());
        lockTitleBar_->setTitles(std::move(lockTitle), 0, this);
        titleBar_->setTitles(std::move(scrolling), barStyle_, this);
    } else {
        titleBar_->setTitles(std::move(titles), barStyle_, this);
    }
    // Has to come after rows_ is replaced, as it is sized by the new row count. Ticks do not carry
    // over from one fill to the next.
    selectedFlags_.assign(std::size_t(rowCount()), 0);
    // The markers stay the bar's last subviews.
    titleBar_->bringSubviewToFront(leftFlag_.get());
    titleBar_->bringSubviewToFront(rightFlag_.get());
}

// A row may hold fewer texts than are locked; it then has no scrolling texts at all. Outside the
// locked style lockCount_ is 0.
int KTRichTableView::lockedCount(int row) const {
    return std::min(lockCount_, rows_->textCount(row));
}

int KTRichTableView::scrollingCount(int row) const {
    const int n = rows_->textCount(row) - lockedCount(row);
    return scrollLimit_ >= 0 ? std::min(n, scrollLimit_) : n;
}

// Clears and refills the strings in out instead of replacing them, so their storage serves again
// from cell to cell while scrolling.
void KTRichTableView::scrollingTexts(int row, std::vector<std::string>& out) const {
    const int from = lockedCount(row);
    out.resize(std::size_t(scrollingCount(row)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].clear();
        rows_->appendText(row, from + int(i), out[i], kLongestShownText);
        keepShown(out[i]);
    }
}

// Whether the measuring font draws every digit at one width, also next to
// the number punctuation: then a number's width depends only on where its
// digits stand, and "12.35" measures as "00.00".
constexpr const char* kNumberChars = "0123456789.,:-+%/ ";

// Whether the line holds only such characters (looked up, not searched:
// a long column asks it of every text).
bool isNumberLine(std::string_view line) {
    // Built once, at the first call. The cast to unsigned char matters, since a byte above 127
    // could otherwise give a negative index. An empty line counts as a number line.
    static const auto table = [] {
        std::array<bool, 256> is{};
        for (const char* c = kNumberChars; *c; ++c) is[static_cast<unsigned char>(*c)] = true;
        return is;
    }();
    for (char c : line)
        if (!table[static_cast<unsigned char>(c)]) return false;
    return true;
}

// Measures a pattern that sets digits beside each other and beside punctuation, then the same
// pattern in each other digit; for 7 it is "77.77-7%7,7:7/7+7". One differing width turns the
// number shortcuts off. The answer is worked out once and kept.
bool digitsAreTabular() {
    static const bool tabular = [] {
        const gfx::Font& font = measureFont();
        const double zeros = gfx::measureText("00.00-0%0,0:0/0+0", font).width;
        for (char d = '1'; d <= '9'; ++d) {
            std::string text = "00.00-0%0,0:0/0+0";
            for (char& c : text)
                if (c == '0') c = d;
            if (gfx::measureText(text, font).width != zeros) return false;
        }
        return true;
    }();
    return tabular;
}

// With tabular digits, 1 to 9 are turned into 0 before the lookup, so "12.35" and "98.76" share
// the entry "00.00" and only the first of them is measured. The result has no padding.
double KTRichTableView::textWidth(std::string_view text) {
    if (text.empty()) return 0;
    std::string key(text);
    if (digitsAreTabular() && isNumberLine(key))
        for (char& c : key)
            if (c >= '1' && c <= '9') c = '0';
    if (auto it = widthCache_.find(key); it != widthCache_.end()) return it->second;
    // Bounds the memory used. Dropping the entries costs only new measuring, never a different
    // width.
    if (widthCache_.size() > 8192) widthCache_.clear();
    // Only texts not found in the cache count against the reload's allowance; widestValue checks
    // the sum and computeWidths resets it.
    measuredBytes_ += key.size();
    const double width = gfx::measureText(key, measureFont()).width;
    widthCache_.emplace(std::move(key), width);
    return width;
}

// Returns the padded width of one scrolling column, or of all locked texts together when field is
// negative, and never less than atLeast. A first pass measures short numbers at once and lists
// other texts by bound; a second measures from the list only while a bound could still win. This
// relies on a bound never being below the drawn width.
double KTRichTableView::widestValue(int field, double atLeast) {
    // Every text with the bound of its widest line, widest bound first;
    // measure down the list until no bound can beat the widest measured.
    // Past the reload's measuring allowance the texts left are taken at
    // their close bounds: never narrower than they draw.
    const auto& bounds = KTRichTextBounds::shared();
    // Visits the non-empty lines only: "a\n\nb" gives "a" and "b". The number code below counts on
    // never seeing an empty line.
    auto eachLine = [](std::string_view text, auto&& visit) {
        while (true) {
            // Searched by hand: most texts are a few bytes.
            std::size_t end = 0;
            while (end < text.size() && text[end] != '\n') ++end;
            if (end == text.size()) end = std::string_view::npos;
            const std::string_view line = text.substr(0, end);
            if (!line.empty()) visit(line);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    };
    auto measuring = [this] { return measuredBytes_ < kMeasuredBytesPerReload; };
    candidates_.clear();
    // Already includes the padding, so bounds and measured widths are compared with it only after
    // kPad is added.
    double widest = atLeast;
    // A number's width is its digits' places when the digits are tabular:
    // measured at once (its measure is cached by those places). Other lines
    // wait as candidates by their bound.
    const bool tabular = digitsAreTabular();
    // The places of the short numbers measured in this column (a number of
    // the same places measures the same, so cannot widen it again): each
    // number's characters, its digits as '0', in a word, by a few bits of it.
    std::array<std::uint64_t, 64> measuredPlaces{};
    auto placesOf = [](std::string_view line) {
        // Packs the line with its first character in the lowest byte: "12.5" becomes "00.0", which
        // is 0x302E3030. Lines of more than 8 bytes must not come here, as the shift would reach
        // 64. No number character is a zero byte, so lines of different length give different
        // words and 0 can stand for an empty slot.
        std::uint64_t places = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i] >= '1' && line[i] <= '9' ? '0' : line[i];
            places |= std::uint64_t(static_cast<unsigned char>(c)) << (8 * i);
        }
        return places;
    };
    auto measureNumber = [&](std::string_view line) {
        if (line.size() <= sizeof(std::uint64_t)) {
            const std::uint64_t places = placesOf(line);
            // The top 6 bits of the product pick one of the 64 slots. Two patterns that share a
            // slot push each other out, which costs another textWidth call but cannot change the
            // result, because the whole word is compared.
            std::uint64_t& slot = measuredPlaces[(places * 0x9E3779B97F4A7C15ull) >> 58];
            if (slot == places) return;
            slot = places;
        }
        widest = std::max(widest, textWidth(line) + kPad);
    };
    auto consider = [&](int row, int index) {
        // A text becomes at most one candidate, under the largest bound among its waiting lines.
        // If its lines were all handled as numbers, bound stays -1 and it is not listed. Once the
        // allowance is used up, numbers wait as candidates too.
        text_.clear();
        rows_->appendText(row, index, text_, kLongestShownText);
        keepShown(text_);
        double bound = -1;
        eachLine(text_, [&](std::string_view line) {
            if (tabular && line.size() <= 32 && isNumberLine(line) && measuring()) {
                // Most numbers of a long column are no wider than the
                // widest measured already: their bound tells so unmeasured.
                if (bounds.ofNumber(line.size()) + kPad > widest) measureNumber(line);
            } else {
                bound = std::max(bound, bounds.of(line));
            }
        });
        // A text no wider than the widest so far cannot widen the column.
        if (bound >= 0 && bound + kPad > widest) candidates_.push_back({bound, row, index});
    };
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        // The row's counts as lockedCount and scrollingCount give them, the
        // row read once.
        const int texts = rows_->textCount(r);
        const int locked = std::min(lockCount_, texts);
        if (field < 0) {
            // The locked texts are stacked in one column, so all of them compete for its width.
            for (int k = 0; k < locked; ++k) consider(r, k);
        } else if (field < (scrollLimit_ >= 0 ? std::min(texts - locked, scrollLimit_) : texts - locked)) {
            // Scrolling field f is text locked + f of the row: with two locked texts, field 0 is
            // text 2.
            consider(r, locked + field);
        }
    }
    const auto lower = [](const WidthCandidate& a, const WidthCandidate& b) { return a.bound < b.bound; };
    // A heap gives the largest bound first without sorting the whole list, since the loop below
    // can stop early. Say the bounds are 90, 70 and 60: if the first measures 65, widest is 75; 70
    // + 10 still beats that and measures 68, giving 78; 60 + 10 does not, so the third text is
    // never measured.
    std::make_heap(candidates_.begin(), candidates_.end(), lower);
    for (auto end = candidates_.end(); end != candidates_.begin(); --end) {
        if (candidates_.front().bound + kPad <= widest) break;
        // Moves the largest candidate to the end of the shrinking range, where next picks it up.
        // The list itself is not resized in this loop, so the reference stays valid.
        std::pop_heap(candidates_.begin(), end, lower);
        const WidthCandidate& next = *(end - 1);
        // Read again because a candidate keeps only its bound, row and index; it has to be cut as
        // in the first pass or the bound would not belong to it.
        text_.clear();
        rows_->appendText(next.row, next.index, text_, kLongestShownText);
        keepShown(text_);
        // Decided once per text, so all its lines are treated alike even if the allowance runs out
        // between them.
        const bool measure = measuring();
        eachLine(text_, [&](std::string_view line) {
            const double bound = bounds.of(line);
            if (bound + kPad <= widest) return;
            widest = std::max(widest, (measure ? textWidth(line) : std::min(bound, bounds.closeOf(line))) + kPad);
        });
    }
    return widest;
}

// Sets widths_ and lockWidth_, and passes them to the title bars so that titles stand over their
// columns. The number of columns comes from the first row; the titles decide only when that row
// gives none.
void KTRichTableView::computeWidths() {
    // One allowance covers all columns of this run, so the leftmost ones use it first.
    measuredBytes_ = 0;
    int fieldCount = 0;
    if (rowCount() > 0 && scrollingCount(0) > 0) fieldCount = scrollingCount(0);
    else if (showsTitleBar()) fieldCount = titleBar_->getFieldCount();
    widths_.assign(std::size_t(fieldCount), kPad);
    for (int i = 0; i < fieldCount; ++i) {
        const double title = std::max(titleBar_->getTitleWidthWithIndex(i), kPad);
        widths_[std::size_t(i)] = widestValue(i, title);
    }
    // The mark stands in the leftmost column. In the locked style that is the locked one, which
    // gets its extra width below.
    if (tableStyle_ != kStyleLocked && showMultSelected_ && !widths_.empty())
        widths_[0] += KTRichRowCell::kCheckMarkWidth;
    titleBar_->reloadTitleBarWithWith(widths_);

    lockWidth_ = 0;
    if (tableStyle_ == kStyleLocked) {
        double w = widestValue(-1, std::max(lockTitleBar_->getTitleWidthWithIndex(0), kPad));
        if (showMultSelected_) w += KTRichRowCell::kCheckMarkWidth;
        // The locked column is there to name the figures' rows: it never
        // takes their room. A text wider than its share ends in "…" (a
        // name over its code) or wraps onto the cell's second line.
        lockWidth_ = std::min(w + kLockExtra, lockedRoom());
        // One width only, however many texts are locked, since they are stacked in a single
        // column.
        lockWidths_.assign(1, lockWidth_);
        lockTitleBar_->reloadTitleBarWithWith(lockWidths_);
    }
}

// Infinity lets the natural width through the min in computeWidths while the grid has no size.
double KTRichTableView::lockedRoom() const {
    const double g = bounds().width();
    // Not laid out yet: the next layout measures again.
    if (g <= 0) return std::numeric_limits<double>::infinity();
    return std::floor(g * kLockedShare);
}

// Expects fresh widths from computeWidths. In a frame 320 wide with a locked column of 100 and
// columns totalling 400, the scroll view starts at 100 and is 220 wide, the table is 400, and it
// can scroll by 180. Columns totalling 150 leave the table at 220, with nothing to scroll.
void KTRichTableView::layoutTables(const gfx::Rect& frame) {
    const double g = frame.width();
    const double h = frame.height();
    const double l = lockWidth_;
    double total = 0;
    for (double w : widths_) total += w;
    if (widths_.empty()) total = g - l;
    const double mainWidth = total > g - l ? total : g - l;
    tableView_->setFrame({0, 0, mainWidth, h});
    scrollView_->setFrame({l, 0, std::max(0.0, g - l), h});
    scrollView_->setContentSize({mainWidth, h});
    // Narrower columns or a wider frame can leave the old offset past the new end, which would
    // show empty space at the right.
    if (scrollView_->contentOffset().x > scrollView_->maximumContentOffset().x)
        scrollView_->setContentOffset(scrollView_->maximumContentOffset());
    tableView_->reloadData();
    if (lockTableView_) {
        lockTableView_->setFrame({0, 0, l, h});
        lockTableView_->reloadData();
        divider_->setFrame({l - 1, 0, 1, KTRichTitleBar::kHeight});
        // Set after the lock table's new frame and reload, so that its rows stand level with the
        // main table's again.
        lockTableView_->setContentOffset({0, tableView_->contentOffset().y});
    }
    placeFlags(false);
    // The bottom pull view sits at the content's height, which the reload may have changed, so the
    // current style is applied again to move it.
    showMoreStyle(moreStyle_);
}

// Forgets the selected row, unlike layoutWithFrame, which keeps it. This is the call to make after
// a fill.
void KTRichTableView::reloadTableView() {
    selectedIndex_ = -1;
    computeWidths();
    layoutTables(frame());
}

void KTRichTableView::layoutWithFrame(const gfx::Rect& newFrame) {
    // Comes first because computeWidths reads the grid's bounds to cap the locked column.
    setFrame(newFrame);
    computeWidths();
    layoutTables(newFrame);
    // The rows may have been replaced by fewer since the selection was made, hence the range
    // check.
    if (selectedIndex_ >= 0 && selectedIndex_ < rowCount()) selectInBoth(selectedIndex_);
}

// ---- Markers and pull views ----------------------------------------------------------

void KTRichTableView::refreshLeftRightFlag() {
    placeFlags(false);
}

// Works in content coordinates. With 400 of content, 220 visible and an offset of 100, the left
// marker stands at 100, the right one at 300, and titles are kept left of 300. At offset 180 the
// end is reached and the right marker goes. The scrolling argument changes only the left marker's
// width.
void KTRichTableView::placeFlags(bool scrolling) {
    const double visible = scrollView_->bounds().width();
    const double content = scrollView_->contentSize().width;
    if (content <= visible || !showsTitleBar()) {
        leftFlag_->setHidden(true);
        rightFlag_->setHidden(true);
        titleBar_->keepTitlesLeftOf(-1);
        return;
    }
    const double offset = scrollView_->contentOffset().x;
    if (offset != 0) {
        leftFlag_->setFrame({offset, 0, scrolling ? 20.0 : 15.0, KTRichTitleBar::kHeight});
        leftFlag_->setHidden(false);
    } else {
        leftFlag_->setHidden(true);
    }
    if (offset < content - visible) {
        rightFlag_->setFrame({offset + visible - 20, 0, 20, KTRichTitleBar::kHeight});
        rightFlag_->setHidden(false);
        titleBar_->keepTitlesLeftOf(offset + visible - 20);
    } else {
        rightFlag_->setHidden(true);
        titleBar_->keepTitlesLeftOf(-1);
    }
}

// 0 hides both pull views, 2 shows both, and other values show only the bottom one. The views are
// made when first needed and then hidden, not removed; the pull code therefore tests isHidden as
// well as null. The style is kept so that layoutTables can apply it again.
void KTRichTableView::showMoreStyle(int style) {
    moreStyle_ = style;
    if (style == 0) {
        if (refreshBottomView_) refreshBottomView_->setHidden(true);
        if (refreshHeaderView_) refreshHeaderView_->setHidden(true);
        return;
    }
    auto make = [this]() {
        auto view = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, 0, scrollView_->bounds().width(),
                                                                          kPullDistance});
        view->setBackgroundColor(kGridBackground);
        view->setState(RukRefreshTableHeaderView::Normal);
        // Inside the table the view moves up and down with the rows; its real position comes from
        // placePullViews.
        tableView_->addSubview(view);
        return view;
    };
    if (!refreshBottomView_) refreshBottomView_ = make();
    refreshBottomView_->setHidden(false);
    if (style == 2) {
        if (!refreshHeaderView_) refreshHeaderView_ = make();
        refreshHeaderView_->setHidden(false);
    } else if (refreshHeaderView_) {
        refreshHeaderView_->setHidden(true);
    }
    placePullViews();
}

// The table can be wider than the screen, so the views are shifted by the sideways offset to stay
// in the visible part. They lie just outside the rows, below the last one and above the top, and
// show only when the table is pulled past its end.
void KTRichTableView::placePullViews() {
    const double x = scrollView_->contentOffset().x;
    const double w = scrollView_->bounds().width();
    const double contentHeight = tableView_->contentSize().height;
    if (refreshBottomView_) refreshBottomView_->setFrame({x, contentHeight, w, kPullDistance});
    if (refreshHeaderView_) refreshHeaderView_->setFrame({x, -kPullDistance, w, kPullDistance});
}

// y + b is the content position at the bottom edge of the view. With 1000 of content and 400 in
// view, the bottom view turns to Pulling once y is past 600 + kPullDistance. Exactly at the pull
// distance neither view changes state, so a finger resting there does not make it flicker.
void KTRichTableView::followPull(ui::ScrollView& dragged) {
    const double y = std::floor(dragged.contentOffset().y);
    const double c = std::floor(tableView_->contentSize().height);
    const double b = std::floor(tableView_->bounds().height());
    if (refreshBottomView_ && !refreshBottomView_->isHidden()) {
        const auto state = refreshBottomView_->state();
        if (state == RukRefreshTableHeaderView::Pulling && y + b > c && y + b < c + kPullDistance)
            refreshBottomView_->setState(RukRefreshTableHeaderView::Normal);
        else if (state == RukRefreshTableHeaderView::Normal && y + b > c + kPullDistance)
            refreshBottomView_->setState(RukRefreshTableHeaderView::Pulling);
    }
    if (refreshHeaderView_ && !refreshHeaderView_->isHidden()) {
        const auto state = refreshHeaderView_->state();
        if (state == RukRefreshTableHeaderView::Pulling && y >= -(kPullDistance - 1) && y < 0)
            refreshHeaderView_->setState(RukRefreshTableHeaderView::Normal);
        else if (state == RukRefreshTableHeaderView::Normal && y <= -(kPullDistance + 1))
            refreshHeaderView_->setState(RukRefreshTableHeaderView::Pulling);
    }
}

// ---- Scrolling ---------------------------------------------------------------------

void KTRichTableView::scrollViewDidScroll(ui::ScrollView& scrolled) {
    // Setting the other table's offset below can call back into this method; without syncing_ the
    // two tables would keep answering each other.
    if (tableStyle_ == kStyleNoTitle || syncing_) return;
    syncing_ = true;
    if (&scrolled == scrollView_.get()) {
        placeFlags(true);
        placePullViews();
    } else {
        // The two tables move together up and down.
        ui::TableView* other = &scrolled == tableView_.get() ? lockTableView_.get() : tableView_.get();
        // Only the vertical offset is copied. Without a lock table there is no other table to
        // move.
        if (other && other != &scrolled) other->setContentOffset({other->contentOffset().x, scrolled.contentOffset().y});
        // Offsets set by code, as in the line above, must not arm a pull; only a finger's drag
        // does.
        if (scrolled.isDragging()) followPull(scrolled);
    }
    syncing_ = false;
}

void KTRichTableView::scrollViewDidEndDragging(ui::ScrollView& scrolled, bool) {
    if (&scrolled == scrollView_.get()) return;
    const double y = std::floor(scrolled.contentOffset().y);
    const double c = std::floor(tableView_->contentSize().height);
    const double b = std::floor(tableView_->bounds().height());
    // Both answers are taken before the states are reset below, since the reset wipes the Pulling
    // state they depend on.
    const bool more = refreshBottomView_ && !refreshBottomView_->isHidden() &&
                      refreshBottomView_->state() == RukRefreshTableHeaderView::Pulling && y + b >= c + kPullDistance;
    const bool refresh = refreshHeaderView_ && !refreshHeaderView_->isHidden() &&
                         refreshHeaderView_->state() == RukRefreshTableHeaderView::Pulling &&
                         y <= -(kPullDistance + 1);
    // The pull views stand down when the finger lifts; the page answers by
    // querying and refilling.
    if (refreshBottomView_) refreshBottomView_->setState(RukRefreshTableHeaderView::Normal);
    if (refreshHeaderView_) refreshHeaderView_->setState(RukRefreshTableHeaderView::Normal);
    // Sends 1 for more rows at the bottom and 0 for a refresh at the top. It runs after the reset,
    // so a handler that refills the grid at once finds the pull views at rest.
    if (more && queryEvent_ && queryDelegate_) queryEvent_(queryDelegate_, 1);
    if (refresh && queryEvent_ && queryDelegate_) queryEvent_(queryDelegate_, 0);
}

// ---- Table -------------------------------------------------------------------------

int KTRichTableView::numberOfRowsInSection(ui::TableView&, int) {
    return rowCount();
}

std::optional<double> KTRichTableView::heightForHeaderInSection(ui::TableView&, int) {
    return showsTitleBar() ? KTRichTitleBar::kHeight : 0.0;
}

std::shared_ptr<ui::View> KTRichTableView::viewForHeaderInSection(ui::TableView& table, int) {
    if (!showsTitleBar()) return nullptr;
    // Each table gets its own bar, and the same object each time, so titles and widths set on the
    // bar show without making a new header.
    if (&table == lockTableView_.get()) return lockTitleBar_;
    return titleBar_;
}

gfx::Color KTRichTableView::ruleColor(const std::vector<std::string>& row) const {
    const int titles = titleBar_->getFieldCount();
    if (colorIndex_ < 1 || colorIndex_ >= titles) return gfx::Color::whiteColor();
    // colorIndex_ counts the locked fields too, while the row passed in holds only the scrolling
    // texts. With two locked fields, index 3 means text 1 here.
    const int index = tableStyle_ == kStyleLocked ? colorIndex_ - lockMergeNums_ : colorIndex_;
    if (index < 0 || index >= int(row.size())) return gfx::Color::whiteColor();
    // Reads the leading number and stops at the first character that does not fit: "+1.25%" gives
    // 1.25 and the rise colour, "-0.30" the fall colour, and "--" gives 0, so white. Only the sign
    // matters.
    const double value = std::strtod(row[std::size_t(index)].c_str(), nullptr);
    if (value > 0) return MyColor::rgbRise();
    if (value < 0) return MyColor::rgbFall();
    return gfx::Color::whiteColor();
}

std::shared_ptr<ui::TableViewCell> KTRichTableView::cellForRowAtIndexPath(ui::TableView& table,
                                                                          ui::IndexPath indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= rowCount()) return nullptr;
    const std::size_t r = std::size_t(row);
    const bool locked = &table == lockTableView_.get();
    // Separate identifiers keep the tables from sharing cells: whether a cell belongs to the
    // locked column is fixed when it is constructed.
    const char* id = locked ? kLockCellId : kMainCellId;
    auto reused = std::dynamic_pointer_cast<KTRichRowCell>(table.dequeueReusableCellWithIdentifier(id));
    std::shared_ptr<KTRichRowCell> cell = reused;
    if (locked) {
        const int n = lockedCount(row);
        // cellTexts_ is working space shared by the cells of both tables; its content holds only
        // until the next cell is built.
        cellTexts_.resize(std::size_t(n));
        for (int k = 0; k < n; ++k) {
            cellTexts_[std::size_t(k)].clear();
            rows_->appendText(row, k, cellTexts_[std::size_t(k)], kLongestShownText);
            keepShown(cellTexts_[std::size_t(k)]);
        }
        const auto& texts = cellTexts_;
        if (!cell) cell = std::make_shared<KTRichRowCell>(id, texts, this, true, showMultSelected_);
        // Set on new and reused cells alike, as a reused one may date from before the marks were
        // turned on.
        cell->setShowSelected(showMultSelected_);
        cell->setAlignments(fieldTextAlignment_.data(), lockMergeNums_);
        // Two or more locked texts are stacked in the one column; a single one is shown as an
        // ordinary field.
        if (lockMergeNums_ >= 2) cell->setCellMergeData(texts, lockWidths_, gfx::Color::whiteColor());
        else cell->setCellData(texts, lockWidths_, gfx::Color::whiteColor());
    } else {
        scrollingTexts(row, cellTexts_);
        const auto& texts = cellTexts_;
        // Outside the locked style this is the leftmost table, so its cells take the head role and
        // carry the check marks.
        const bool head = tableStyle_ != kStyleLocked;
        if (!cell) cell = std::make_shared<KTRichRowCell>(id, texts, this, head, showMultSelected_ && head);
        cell->setShowSelected(showMultSelected_ && head);
        // Skips the locked fields' alignments. The count below is cut to what remains after them,
        // so the cell does not read past the list's kMaxFields entries.
        const int from = tableStyle_ == kStyleLocked ? std::min(lockMergeNums_, kMaxFields) : 0;
        cell->setAlignments(fieldTextAlignment_.data() + from,
                            std::min(titleBar_->getFieldCount(), kMaxFields - from));
        if (rows_->hasColors(row)) {
            // The row's colours, cut as its texts were.
            cellColors_.resize(texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i) cellColors_[i] = rows_->color(row, lockCount_ + int(i));
            cell->setCellData(texts, widths_, cellColors_);
        } else {
            // Without colours of its own the whole row takes one colour, chosen by the sign of a
            // single field.
            cell->setCellData(texts, widths_, ruleColor(texts));
        }
    }
    // A reused cell still has the mark of its former row, so the flag is set each time. A row
    // beyond the flag list shows as unticked.
    if (cell->showsCheckMark()) cell->setCellSelected(r < selectedFlags_.size() ? selectedFlags_[r] : 0);
    return cell;
}

ui::TableView& KTRichTableView::checkTable() const {
    return tableStyle_ == kStyleLocked ? *lockTableView_ : *tableView_;
}

// Selects without animation or scrolling, so the call does not move the rows the user is looking
// at.
void KTRichTableView::selectInBoth(int row) {
    const ui::IndexPath path{0, row};
    tableView_->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
    if (lockTableView_) lockTableView_->selectRowAtIndexPath(path, false, ui::TableViewScrollPosition::None);
}

void KTRichTableView::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= rowCount()) return;
    if (tableStyle_ == kStyleLocked) {
        ui::TableView* other = &table == tableView_.get() ? lockTableView_.get() : tableView_.get();
        // The two halves of a row are separate cells, so the table that was not tapped has to be
        // told.
        other->selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::None);
    }
    if (showMultSelected_ && std::size_t(row) < selectedFlags_.size()) {
        auto& flag = selectedFlags_[std::size_t(row)];
        // Each selection flips the tick, so choosing the same row twice leaves it unticked.
        flag = flag ? 0 : 1;
        // The cell may be null when the row is not on screen; the flag is kept and shown when the
        // cell is next built.
        if (auto* cell = dynamic_cast<KTRichRowCell*>(checkTable().cellForRowAtIndexPath(indexPath)))
            cell->setCellSelected(flag);
    }
    // Stored before the event, so that a handler which reloads the grid has the last word on the
    // selection.
    selectedIndex_ = row;
    if (selectEvent_ && selectDelegate_) selectEvent_(selectDelegate_, row);
}

// Carries a press from one half of a row to the other. Highlighting the other cell can lead back
// here, and syncing_ ends that loop. A source that is in no table, or has no index path there, is
// ignored.
void KTRichTableView::setRowHighlight(bool highlighted, KTRichRowCell* source) {
    if (tableStyle_ != kStyleLocked || syncing_ || !source) return;
    ui::TableView* sourceTable = source->tableView();
    if (!sourceTable) return;
    const auto path = sourceTable->indexPathForCell(*source);
    if (!path) return;
    ui::TableView* other = sourceTable == tableView_.get() ? lockTableView_.get() : tableView_.get();
    syncing_ = true;
    if (auto* cell = other->cellForRowAtIndexPath(*path)) cell->setHighlighted(highlighted, false);
    syncing_ = false;
}

// The grid does not reorder its rows; the receiver of the event has to sort them and fill the grid
// again.
void KTRichTableView::sortByIndex(int index, int sortType) {
    if (sortEvent_ && sortDelegate_) sortEvent_(sortDelegate_, index, sortType);
}

// ---- Queries -----------------------------------------------------------------------

KTRichRowCell* KTRichTableView::getSelectedCell() const {
    // Returns the main table's cell, which in the locked style holds only the scrolling texts. The
    // result is null when there are no rows, nothing is selected, or the table has no cell for the
    // selected row.
    if (rowCount() == 0) return nullptr;
    const auto path = tableView_->indexPathForSelectedRow();
    if (!path) return nullptr;
    return dynamic_cast<KTRichRowCell*>(tableView_->cellForRowAtIndexPath(*path));
}

gfx::Point KTRichTableView::getTableViewOffset() const {
    return tableView_->contentOffset();
}

std::optional<std::vector<std::string>> KTRichTableView::getRowData(int row) const {
    if (row < 0 || row >= rowCount()) return std::nullopt;
    std::vector<std::string> whole;
    const int n = lockedCount(row) + scrollingCount(row);
    whole.reserve(std::size_t(n));
    // Locked texts come first, then the scrolling ones up to the title limit. They are asked for
    // without the kLongestShownText limit, so a value can be longer here than in its cell.
    for (int i = 0; i < n; ++i) whole.push_back(rows_->text(row, i));
    return whole;
}

// Does nothing while check marks are off. It changes the ticks but neither the selected row nor
// calls the select event, and reloads only the table that carries the marks.
void KTRichTableView::setFlagAllSelected(bool selected) {
    if (!showMultSelected_) return;
    std::fill(selectedFlags_.begin(), selectedFlags_.end(), selected ? 1 : 0);
    checkTable().reloadData();
}

// Moves the selection in both tables and remembers the row, without flipping its tick or calling
// the select event itself.
void KTRichTableView::setSelectedRowHighlight(int row) {
    if (row < 0 || row >= rowCount()) return;
    selectInBoth(row);
    selectedIndex_ = row;
}
