/*
 * Runs a paged trade query and shows its replies in a grid. A first request or a pull on the grid
 * goes through send, which asks the page for its text, and the reply comes back to show. There the
 * rows are joined to the kept ones and handed to the grid, while the last row's position field is
 * stored for the next page's request.
 */
#include "trade/framework/SMTradeQueryView.h"

#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

SMTradeQueryView::SMTradeQueryView(const gfx::Rect& frame, std::string key, TradeGridRecipe recipe, double topInset,
                                   int gridStyle)
    : SMTradeBaseView(frame), key_(std::move(key)), recipe_(std::move(recipe)), topInset_(topInset) {
    setBackgroundColor(gfx::Color::black());
    // The height stops at 0: a 30 high frame with a 40 inset gives 0, not -10.
    grid_ = ui::View::create<KTRichTableView>(
        gfx::Rect{0, topInset_, frame.width(), std::max(0.0, frame.height() - topInset_)}, gridStyle);
    grid_->showMoreStyle(0);
    grid_->setQueryEvent([](void* page, int kind) { static_cast<SMTradeQueryView*>(page)->queryMoreType(kind); },
                         this);
    addSubview(grid_);
}

SMTradeQueryView::~SMTradeQueryView() {
    // Both callbacks hold a raw pointer to this page, and the grid is shared and may outlive it,
    // so they are detached here.
    grid_->setQueryEvent(nullptr, nullptr);
    grid_->setSelectEvent(nullptr, nullptr);
}

void SMTradeQueryView::setRowsSelectable(bool on) {
    if (on)
        grid_->setSelectEvent([](void* page, int row) { static_cast<SMTradeQueryView*>(page)->rowSelected(row); },
                              this);
    else
        grid_->setSelectEvent(nullptr, nullptr);
}

void SMTradeQueryView::setMultiSelect() {
    grid_->showMultSelected();
}

std::uint32_t SMTradeQueryView::tryTimes() const {
    return TradeNetwork::kQueryTries;
}

void SMTradeQueryView::prepareSomething() {
    send(false);
}

void SMTradeQueryView::queryMoreType(int kind) {
    if (kind == 1 && pageSize() > 0) send(true);
}

void SMTradeQueryView::send(bool more) {
    // Must come before queryText runs below, so that a first-page text reading lastPoststr() finds
    // it empty.
    if (!more) lastPoststr_.clear();
    requests().send(key_, tryTimes(), queryText(more),
                    [this, more](const ZELTCRS::List& sets) { show(sets, more); }, requestOptions());
}

TradeRequester::Options SMTradeQueryView::requestOptions() {
    TradeRequester::Options options;
    options.fullWidthBrackets = fullWidthBrackets_;
    return options;
}

void SMTradeQueryView::show(const ZELTCRS::List& sets, bool more) {
    ZELTCRS* set = trade::setAt(sets, 0);
    if (!set) return;
    replyArrived(sets);
    const TradeGridRows read(sets[0], recipe_);
    if (read.rowCount() > 0) {
        // Read from this reply's own last row; when the field is missing, the earlier position
        // stays.
        if (auto position = read.wholeField(read.rowCount() - 1, positionField_)) lastPoststr_ = std::move(*position);
    }
    const int page = pageSize();
    // With a page size of 20, 20 rows offer another pull and 19 do not; size 0 never does.
    const bool full = page > 0 && read.rowCount() >= page;
    if (!more) rows_ = std::make_shared<TradeGridRows>();
    if (more && read.rowCount() == 0) {
        // Nothing further: the kept rows stay as they were.
        grid_->showMoreStyle(0);
        return;
    }
    rows_ = TradeGridRows::joined(*rows_, read);
    if (rows_->titles().empty()) return;
    if (merge_) grid_->setStockMerge();
    grid_->showMoreStyle(full ? 1 : 0);
    grid_->fillWithRows(rows_->titles(), rows_);
    grid_->setTextAlignments(rows_->alignments());
    grid_->reloadTableView();
    queryAnswered();
}

void SMTradeQueryView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    grid_->layoutWithFrame({0, topInset_, frame.width(), std::max(0.0, frame.height() - topInset_)});
}

std::vector<int> SMTradeQueryView::markedRows() const {
    std::vector<int> marked;
    const auto& flags = grid_->getSelectedFlags();
    // Bounded by both counts: 5 flags over 3 rows can yield only rows 0 to 2.
    for (std::size_t i = 0; i < flags.size() && i < std::size_t(rows_->rowCount()); ++i)
        if (flags[i]) marked.push_back(int(i));
    return marked;
}
