/*
 * Shows a stock's deal ticks one page at a time and turns a pull on the list into a request for
 * the page before or after. A pull moves offset_ and calls sendPackage; responds puts the new rows
 * in the table, passes the quote on to the header and the side panel, and hands the refresh cycle
 * back to the stock page. offset_ is the page asked for and lastTickOffset_ the last page that had
 * ticks, to which a failed pull or a page past the end returns. reloading_ is set from a pull
 * until its loading state ends, and no other pull starts meanwhile.
 */
#include "market/kpBargainController.h"

#include "foundation/DelayedCall.h"
#include "market/RukRefreshTableHeaderView.h"
#include "market/detail/kpQuotePankouView.h"
#include "market/kpBargainCellView.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"

namespace {

constexpr const char* kCellId = "kpBargainCell";
constexpr int kCellViewTag = 100;

// The fields of a set's first row; nothing when it is an error set.
std::optional<std::vector<ZELField>> firstRowFields(ZELTCRS& set) {
    // An error set is known by the name of its first column. A set without columns is not an
    // error: it gives an empty list, and readQuote goes on with it.
    set.fetchFirst();
    if (set.fieldCount() > 0 && set.getFieldNameAtIndex(0) == "ER_String") return std::nullopt;
    std::vector<ZELField> fields;
    for (int i = 0; i < set.fieldCount(); ++i) fields.push_back({set.getFieldNameAtIndex(i), ZELColumnText(set, i)});
    return fields;
}

} // namespace

kpBargainController::kpBargainController() = default;

kpBargainController::~kpBargainController() {
    // The delayed end of loading captures this as a plain pointer, so it must not fire after the
    // controller is gone.
    foundation::cancelPreviousPerformRequests(this);
    ZELManager::sharedZELManager().removeObserver(this);
    // The table is shared with the view tree and may outlive this object, so its pointers back to
    // it are cleared.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

bool kpBargainController::isPortrait() const {
    // Without a stock page the layout is the portrait one.
    return goodsController_ ? goodsController_->isPortrait() : true;
}

void kpBargainController::setStock(std::shared_ptr<stockSelf> stock) {
    // Compared before the base class takes the new stock. A null on either side counts as a
    // different stock. Even when code and market match, the new object is stored, but rows, panel
    // and failure words stay.
    const bool same = stock && stock_ && stock->strCode == stock_->strCode && stock->market == stock_->market;
    kpBaseController::setStock(std::move(stock));
    if (same) return;
    // offset_ stays while this returns to 0, so a new stock with too few ticks can step back: at
    // offset 40 an empty answer leads to a request for offset 0.
    lastTickOffset_ = 0;
    failureSign_.hide();
    // The landscape panel's figures were another stock's: dashes until this
    // stock's answer comes.
    if (pankouView_) {
        pankouView_->setStock(stock_);
        pankouView_->setQuoteResult(nullptr);
        pankouView_->setNeedsDisplay();
    }
    if (resultArray_.empty()) return;
    resultArray_.clear();
    if (tableView_) tableView_->reloadData();
}

void kpBargainController::loadView() {
    kpBaseController::loadView();
    ui::View* root = view();
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Plain);
    tableView_->setAutoresizesSubviews(true);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    root->addSubview(tableView_);
    root->setBackgroundColor(gfx::Color::clear());
    pankouView_ = ui::View::create<kpQuotePankouView>();
    pankouView_->setBackgroundColor(gfx::Color::clear());
    // The stock may have been set before the view was loaded, when there was no panel to tell.
    pankouView_->setStock(stock_);
    root->addSubview(pankouView_);
}

void kpBargainController::layoutSubviewsForView(DelegatingView& root) {
    gfx::Rect r = root.bounds();
    if (isPortrait()) {
        pankouView_->setHidden(true);
        tableView_->setFrame(r);
    } else {
        // Sideways the panel takes 120 points on the right, with one point free on each side. At a
        // width of 480 the list gets 360 and the panel runs from 361 to 479.
        const double w = r.width() - kPanelWidth;
        tableView_->setFrame({0, r.y(), w, r.height()});
        pankouView_->setHidden(false);
        pankouView_->setFrame({w + 1, r.y(), kPanelWidth - 2, r.height()});
        pankouView_->layer().setBorderWidth(1);
        pankouView_->layer().setBorderColor(MyColor::rgbBorder());
        pankouView_->layer().setCornerRadius(0);
        pankouView_->setNeedsDisplay();
    }
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->layer().setBorderWidth(1);
    tableView_->layer().setBorderColor(MyColor::rgbBorder());
    tableView_->layer().setCornerRadius(2);
    tableView_->layer().setMasksToBounds(true);
    failureSign_.layout(root);
}

void kpBargainController::sendPackage() {
    if (!stock_) return;
    if (pankouView_) pankouView_->setStock(stock_);
    // Asks for total_ rows starting at offset_, so both must be set before the call.
    askAboutShown(ZELRequest_StockCJMX::requestWithObserver(this, stock_->strCode, stock_->market, total_, offset_));
}

std::string kpBargainController::shownSubject(const ZELBaseRequest&) const {
    // The offset is part of the subject, so a late answer for offset 20 no longer matches once a
    // pull has moved on to 40.
    return kpStockSubject(stock_.get()) + "|" + std::to_string(offset_);
}

void kpBargainController::responds(ZELBaseRequest& request) {
    auto* cjmx = dynamic_cast<ZELRequest_StockCJMX*>(&request);
    // The answer for another stock or page is dropped: the request for the
    // one shown is out and hands the cycle on.
    if (!cjmx || !answersShown(request)) return;
    auto* answer = dynamic_cast<ZELResponse_StockCJMX*>(request.response.get());
    if (!answer || !answer->bsucess) {
        answerFailed(request);
        // A lost reply still hands the cycle back, so that the page goes on
        // refreshing.
        if (goodsController_) goodsController_->resendPackage(&request, this);
        return;
    }
    failureSign_.hide();
    // An answer without a row list is treated like one with an empty list.
    auto rows = answer->fieldArray.value_or(std::vector<std::shared_ptr<ZELStock>>{});
    if (!rows.empty()) {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const ZELStock& row = **it;
            // Drops the first row whose first field reads 00:00. The loop must stop there, because
            // the erase makes its iterator invalid.
            if (row.fields && !row.fields->empty() && row.fields->front().value == "00:00") {
                rows.erase(it);
                break;
            }
        }
        resultArray_ = std::move(rows);
        lastTickOffset_ = cjmx->offset;
        updateData();
        // The loading state ends a tenth of a second after the rows are in. reloading_ stays true
        // until then, so a release of the list in between starts no second load.
        if (reloading_)
            foundation::performAfterDelay(this, "doneLoading", 0.1, [this] { dataSourceDidFinishLoadingNewData(); });
    } else if (stepBackAfterEmptyPage()) {
        // A new request is already out, and its answer will hand the cycle on.
        return;
    }
    if (answer->zelArray.size() > 1 && goodsController_ && !readQuote(answer->zelArray)) return;
    if (goodsController_) goodsController_->resendPackage(&request, this);
}

// The caller makes sure that there are at least two sets and a stock page. Nothing is shown before
// both sets are read, so a false result leaves header and panel as they were.
bool kpBargainController::readQuote(const std::vector<std::shared_ptr<ZELTCRS>>& sets) {
    if (!sets[0] || !sets[1]) return false;
    auto quote = firstRowFields(*sets[0]);
    if (!quote) return false;
    auto header = std::make_shared<ZELStock>();
    header->fields = *quote;
    // The two records trade fields: these four go from the quote to the panel, and zhd and zdf go
    // from the second set to the header. Copies are kept because the header's list grows below,
    // which could leave pointers into it invalid.
    std::vector<ZELField> kept;
    for (const char* name : {"zrsp", "zdcj", "zgcj", "zjcj"})
        if (const ZELField* f = header->fieldNamed(name)) kept.push_back(*f);
    // Stays 0 when the field is absent or has no value, and atoll also gives 0 for text that does
    // not begin with a number.
    std::int64_t lastupd = 0;
    if (const ZELField* f = header->fieldNamed("lastupd"); f && f->value) lastupd = std::atoll(f->value->c_str());
    auto levels = firstRowFields(*sets[1]);
    if (!levels) return false;
    auto panel = std::make_shared<ZELStock>();
    panel->fields = *levels;
    for (const char* name : {"zhd", "zdf"})
        if (const ZELField* f = panel->fieldNamed(name)) header->fields->push_back(*f);
    for (auto& f : kept) panel->fields->push_back(f);
    goodsController_->setTitleQuoteViewData(header, lastupd);
    if (pankouView_) {
        pankouView_->setQuoteResult(panel);
        pankouView_->setNeedsDisplay();
    }
    return true;
}

// A failed page ends its pull where it began, and a failure with nothing on
// screen says so; the refresh asks again.
void kpBargainController::answerFailed(ZELBaseRequest& request) {
    // Remembered first, because ending the load clears reloading_ and the test below still needs
    // to know.
    const bool pulled = reloading_;
    if (pulled) {
        // A pull from offset 40 to 60 that fails returns to 40, so the next refresh asks for the
        // page still on screen.
        offset_ = lastTickOffset_;
        dataSourceDidFinishLoadingNewData();
    }
    // A plain refresh that fails while rows are shown stays silent; the old ticks remain.
    if ((pulled || resultArray_.empty()) && isViewLoaded() && tableView_)
        failureSign_.showWords(*view(), kpWaitingSign::failureWords(request));
}

// A page without ticks (a pull past the last page, or a new stock with fewer
// ticks than the offset) keeps the rows shown, ends the loading state and
// steps the offset back to the last page that had ticks. With nothing on
// screen that page is asked for at once; true then.
bool kpBargainController::stepBackAfterEmptyPage() {
    if (reloading_)
        foundation::performAfterDelay(this, "doneLoading", 0.1, [this] { dataSourceDidFinishLoadingNewData(); });
    // At offset 0 there is nothing to step back to. Without this test a stock with no ticks at all
    // would be asked for again on each empty answer, without pause.
    if (offset_ <= lastTickOffset_) return false;
    offset_ = lastTickOffset_;
    // With rows on screen the step back is enough: after a pull from 40 to 60 the offset is 40
    // again, and the caller hands on the cycle as usual.
    if (!resultArray_.empty()) return false;
    sendPackage();
    return true;
}

void kpBargainController::updateData() {
    if (!tableView_) return;
    // The reload comes first, as makePageViews reads the table's content height.
    tableView_->reloadData();
    makePageViews();
}

void kpBargainController::makePageViews() {
    const std::size_t n = resultArray_.size();
    // The pull views are made from 13 rows on in portrait and from 11 sideways. With fewer rows,
    // views made earlier are left where they are.
    if (!(isPortrait() ? n > 12 : n >= 11)) return;
    const double w = tableView_->bounds().width();
    const double H = tableView_->contentSize().height;
    if (!refreshHeaderView_) {
        // Lies just above the first row, from -65 to 0, and scrolls with the list, so it comes
        // into sight only when the list is pulled down.
        refreshHeaderView_ = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, -kPullDistance, w, kPullDistance});
        refreshHeaderView_->setAutoresizingMask(ui::AutoresizingMask::None);
        refreshHeaderView_->setBackgroundColor(gfx::Color::black());
        tableView_->addSubview(refreshHeaderView_);
    }
    if (!refreshBottomView_) {
        refreshBottomView_ = ui::View::create<RukRefreshTableHeaderView>(gfx::Rect{0, H, w, kPullDistance});
        refreshBottomView_->setAutoresizingMask(ui::AutoresizingMask::None);
        refreshBottomView_->setBackgroundColor(gfx::Color::black());
        tableView_->addSubview(refreshBottomView_);
    }
    // Moved at each reload, since the content height changes with the number of rows. With a
    // height of 500 the centre is at 532, so the view begins about where the rows end.
    refreshBottomView_->setCenter({tableView_->contentOffset().x + w / 2, H + 32});
}

void kpBargainController::prev_page() {
    pageFlag_ = 1;
    // Never goes below 0: 40 becomes 20, 20 becomes 0, and a pull on the first page asks for that
    // page again.
    offset_ = offset_ < 1 ? 0 : std::max(0, offset_ - total_);
    sendPackage();
}

void kpBargainController::next_page() {
    pageFlag_ = 2;
    // There is no upper limit here; stepBackAfterEmptyPage corrects a step past the last page.
    offset_ += total_;
    sendPackage();
}

// ---- Table

int kpBargainController::numberOfRowsInSection(ui::TableView&, int) {
    return int(resultArray_.size());
}

std::shared_ptr<ui::TableViewCell> kpBargainController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellId);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(gfx::Color::clear());
        cell->contentView().setBackgroundColor(gfx::Color::clear());
        auto view = ui::View::create<kpBargainCellView>();
        view->setTag(kCellViewTag);
        cell->contentView().addSubview(view);
    }
    // A reused cell still holds the row view put in when it was made, so the view is found by its
    // tag and only its data is replaced.
    if (auto* view = dynamic_cast<kpBargainCellView*>(cell->contentView().viewWithTag(kCellViewTag))) {
        view->setFrame({0, 0, 300, kRowHeight});
        view->setIsZS(KTGoods::isZELZS(stock_.get()));
        const int row = indexPath.row;
        // A row outside the list gets null, so that a reused cell does not keep an earlier tick.
        view->setDataInfo(row >= 0 && row < int(resultArray_.size()) ? resultArray_[std::size_t(row)] : nullptr);
    }
    return cell;
}

// ---- Paging by pulling

void kpBargainController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    const double H = scrollView.contentSize().height;
    const double V = scrollView.bounds().height();
    // With the list at its top, both views are centred again on the visible width.
    if (y == 0) {
        const double cx = scrollView.contentOffset().x + scrollView.bounds().width() / 2;
        if (refreshHeaderView_) refreshHeaderView_->setCenter({cx, -32});
        if (refreshBottomView_) refreshBottomView_->setCenter({cx, H + 32});
    }
    // The views change state only under the finger; during a load they must stay in Loading.
    if (!scrollView.isDragging() || reloading_) return;
    if (auto* top = refreshHeaderView_.get()) {
        // The state follows the finger both ways: at -70 the view turns to Pulling, and back at
        // -40 to Normal. Exactly -65 changes nothing.
        if (top->state() == RukRefreshTableHeaderView::Pulling && y > -kPullDistance && y < 0)
            top->setState(RukRefreshTableHeaderView::Normal);
        else if (top->state() == RukRefreshTableHeaderView::Normal && y < -kPullDistance)
            top->setState(RukRefreshTableHeaderView::Pulling);
    }
    // The same for the lower end of the visible part. With content of 500 in a view of 400,
    // Pulling begins past y 165, where that end passes 565.
    if (auto* bottom = refreshBottomView_.get()) {
        if (bottom->state() == RukRefreshTableHeaderView::Pulling && y + V > H && y + V < H + kPullDistance)
            bottom->setState(RukRefreshTableHeaderView::Normal);
        else if (bottom->state() == RukRefreshTableHeaderView::Normal && y + V > H + kPullDistance)
            bottom->setState(RukRefreshTableHeaderView::Pulling);
    }
}

void kpBargainController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (reloading_) return;
    const double y = scrollView.contentOffset().y;
    const double H = scrollView.contentSize().height;
    const double V = scrollView.bounds().height();
    // The distance at release decides, not the state of the pull views, which may not have been
    // made yet.
    if (y <= -kPullDistance)
        startLoad(true);
    else if (y + V >= H + kPullDistance)
        startLoad(false);
}

void kpBargainController::startLoad(bool previous) {
    // Set before the request goes out, because the handling of its answer reads it to end the
    // pull.
    reloading_ = true;
    if (previous)
        prev_page();
    else
        next_page();
    if (auto* v = (previous ? refreshHeaderView_ : refreshBottomView_).get())
        v->setState(RukRefreshTableHeaderView::Loading);
    // Holds 60 points open at the pulled end, so that the loading view stays in sight until
    // dataSourceDidFinishLoadingNewData removes the inset.
    gfx::EdgeInsets inset = tableView_->contentInset();
    (previous ? inset.top : inset.bottom) = 60;
    tableView_->setContentInset(inset);
}

void kpBargainController::dataSourceDidFinishLoadingNewData() {
    // Cleared even when there is no table, so that pulls are accepted again.
    reloading_ = false;
    if (!tableView_) return;
    tableView_->setContentInset({});
    for (auto* v : {refreshHeaderView_.get(), refreshBottomView_.get()})
        if (v) v->setState(RukRefreshTableHeaderView::Normal);
    // Back to the top, so that a new page is read from its first row.
    tableView_->setContentOffset({0, 0});
}
