/*
 * Shows one page of news headlines at a time, cut from a list that is fetched from its first
 * record. An empty data_ means the list has to be asked for: createDataSource() then sends the
 * request, responds() turns the reply's records into headlines, and showPage() stores the page in
 * data_ and refreshes so that rows are built from it. index_, bfavorited_ and start_ say what is
 * shown and must be set before a request goes out, since shownSubject() is made from them. While
 * reloading_ is set a pull is under way, and a failed or empty reply takes start_ back to
 * oldStart_.
 */
#include "news/KTUITitleNewsController.h"

#include "foundation/DelayedCall.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "news/KTUINewsInfoController.h"
#include "news/KTUITitleNewsTableField.h"
#include "news/KTUITitleNewsTableFieldCell.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/kpTabBarController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kFavourites = "我的收藏";
// Counted in UTF-16 units, so a common Chinese character counts as one.
constexpr std::size_t kFavouriteSummaryLength = 40;

// Rounds up so that a part-filled page counts: 25 headlines give (25 + 11) / 12 = 3 pages and 24
// give 2. None give 0, so code that needs at least one page raises the result itself.
std::int32_t pagesOf(std::int32_t total) {
    return (total + KTUITitleNewsController::kPageSize - 1) / KTUITitleNewsController::kPageSize;
}

// Keeps a missing key apart from an empty value, because GetTimePast() answers "未知时间" for no date
// but "" for one it cannot read.
std::optional<std::string> textOf(const ZELInfoDictionary& record, const char* key) {
    if (!record.has(key)) return std::nullopt;
    return record.text(key);
}

// Letters and digits stay; everything else is escaped.
std::string escaped(const std::string& text) {
    std::string out;
    // Bytes are read as unsigned char because std::isalnum must not be given a negative value, and
    // so that each escape has just two hex digits: a space becomes %20.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.')
            out += char(c);
        else
            out += foundation::format("%%%02X", unsigned(c));
    }
    return out;
}

} // namespace

KTUITitleNewsController::KTUITitleNewsController(std::string title) : newsTitle_(std::move(title)) {
    setStatusBarStyle(ui::StatusBarStyle::BlackTranslucent);
}

KTUITitleNewsController::~KTUITitleNewsController() {
    // The delayed calls capture this, so they must be withdrawn before the object goes. An open
    // popover has this controller as its content's delegate and is closed at once, without
    // animation.
    foundation::cancelPreviousPerformRequests(this);
    if (popController_) popController_->dismissPopoverAnimated(false);
}

std::int32_t KTUITitleNewsController::columnCount() const {
    const auto& columns = KTNewsCenter::sharedNewsCenter().mainTitle();
    return columns ? std::int32_t(columns->size()) : 0;
}

// bfavorited_ is worked out here against the column count of the moment, so index_ should change
// only through this method. With 5 columns, 0 to 4 are columns and 5 is the favourites; with no
// columns loaded, 0 already means the favourites.
void KTUITitleNewsController::setIndex(std::int32_t index) {
    index_ = index;
    bfavorited_ = index_ >= columnCount();
}

// ---- view -------------------------------------------------------------------

void KTUITitleNewsController::loadView() {
    KTUIBaseNewsController::loadView();
    initTitleBar();
    const gfx::Rect b = view()->bounds();
    // The table starts 44 points down because the title bar takes a strip of that height in
    // layoutSubviewsForView().
    auto table = ui::View::create<ui::TableView>(gfx::Rect{b.x(), b.y() + 44, b.width(), b.height() - 44},
                                                 ui::TableViewStyle::Plain);
    table->setAutoresizesSubviews(true);
    table->setBackgroundColor(gfx::Color::black());
    table->setSeparatorColor(gfx::Color::darkGray());
    view()->addSubview(table);
    setTableView(table);
    maxPage_ = 1;
}

// Sets no frames: layoutTitle() places the children later and finds them by tag, as
// changeViewIndex() and titleSelect() also do. The tags must therefore stay distinct within the
// title bar.
void KTUITitleNewsController::initTitleBar() {
    titlebar_ = makeTitleBar();
    titlebar_->addSubview(makeBackButton());
    auto label = ui::View::create<ui::Label>();
    label->setTag(kTitleLabelTag);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setText(newsTitle_);
    titlebar_->addSubview(label);
    auto prev = makeImageButton("leftarrow.png");
    prev->setTag(kPrevTag);
    prev->addTarget(this, &KTUITitleNewsController::prevTitle, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(prev);
    auto next = makeImageButton("rightarrow.png");
    next->setTag(kNextTag);
    next->addTarget(this, &KTUITitleNewsController::nextTitle, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(next);
    auto select = makeSwitchButton();
    select->setTag(kSwitchTag);
    select->addTarget(this, &KTUITitleNewsController::titleSelect, ui::ControlEvents::TouchUpInside);
    titlebar_->addSubview(select);
    view()->addSubview(titlebar_);
}

void KTUITitleNewsController::layoutSubviewsForView(DelegatingView& view) {
    if (!titlebar_) return;
    titlebar_->setFrame({0, 0, view.bounds().width(), 44});
    layoutTitle();
}

// The arrows stand 4 points outside the ends of the centred title text.
void KTUITitleNewsController::layoutTitle() {
    if (!titlebar_ || !isViewLoaded()) return;
    const double W = view()->bounds().width();
    const auto arrow = gfx::Image::named("leftarrow.png");
    const double a = arrow ? std::floor(arrow->size().width) : 20;
    const double h = arrow ? std::floor(arrow->size().height) : 36;
    auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag));
    // The label runs from W / 4 to W - a, and f is the blank space on either side of the centred
    // text. With W = 320, a = 20 and a text 100 wide, M is 220 and f is 60: the text spans 140 to
    // 240, the left arrow ends at 136 and the right one starts at 244. A text wider than M counts
    // as M wide, which makes f 0.
    const double M = 0.75 * W - a;
    const double t = label ? std::min(gfx::measureText(label->text(), label->font()).width, std::max(M, 0.0)) : 0;
    const double f = M >= t ? (M - t) / 2 : 0;
    if (auto* v = titlebar_->viewWithTag(kPrevTag)) v->setFrame({f + W / 4 - a - 4, 4, a, h});
    if (auto* v = titlebar_->viewWithTag(kNextTag)) v->setFrame({W - a - f + 4, 4, a, h});
    if (auto* v = titlebar_->viewWithTag(kSwitchTag)) v->setFrame({W - 45, 8, 40, 30});
    if (label) label->setFrame({W / 4, 0, M, 36});
}

void KTUITitleNewsController::viewWillAppear(bool animated) {
    KTUIBaseNewsController::viewWillAppear(animated);
    if (auto* tabs = kpTabBarController::tab()) tabs->makeTabBarHidden(false);
    deselectTappedRow(animated);
}

void KTUITitleNewsController::viewDidAppear(bool animated) {
    KTUIBaseNewsController::viewDidAppear(animated);
    // Back from an article: the list is asked for again, so that the opened
    // headline loses its new marker. So is a list whose request was
    // withdrawn when the screen left (for another tab, say) before its reply,
    // and one that did not come.
    if (tableView() && (data_ || listWithdrawn_ || listFailed_)) {
        // Both flags are cleared before the new request so that they describe only its outcome.
        // data_ has to be empty before refresh(), or the rows would be rebuilt from the old page
        // instead of being asked for.
        listWithdrawn_ = false;
        listFailed_ = false;
        data_.reset();
        refresh();
    }
}

void KTUITitleNewsController::viewWillDisappear(bool animated) {
    KTUIBaseNewsController::viewWillDisappear(animated);
    foundation::cancelPreviousPerformRequests(this);
    ZELManager::sharedZELManager().removeObserver(this);
    // A request still out is noted as withdrawn, since its reply will no longer be received here.
    // The |= keeps an earlier note that viewDidAppear() has not yet acted on.
    listWithdrawn_ |= std::exchange(listAsked_, false);
    hideWait();
}

void KTUITitleNewsController::showWait() {
    if (!isViewLoaded()) return;
    // A sign already waiting is not shown a second time, only brought forward. The title bar goes
    // in front of it last, so that the back button and the arrows stay above the sign during a
    // wait.
    if (!sign_.isWaiting()) sign_.show(*view(), 0, true);
    if (auto* sign = sign_.hud()) view()->bringSubviewToFront(sign);
    if (titlebar_) view()->bringSubviewToFront(titlebar_.get());
}

void KTUITitleNewsController::hideWait() {
    sign_.hide();
}

// ---- requests and replies -----------------------------------------------------

void KTUITitleNewsController::SendRequest(std::int32_t columnId) {
    if (preReleased()) return;
    // The pages of the last list (one before any), and the page a pull
    // turned to when it lies beyond them.
    const std::int32_t pages = std::max(maxPage_, start_);
    // The request always covers the list from its top, not just the page wanted: with maxPage_ 2
    // and start_ turned to 3 it asks for 36 headlines, and showPage() cuts out the last 12.
    // Without a request object nothing is marked as asked and no sign appears.
    auto request = ZELRequest_News::requestWithObserver(this, InfolistMenuId, columnId, kPageSize * pages);
    if (!request) return;
    showWait();
    listAsked_ = true;
    askAboutShown(request);
}

// Names what is on screen, for example "3:57|2" for page 2 of the column at index 3 with id 57, or
// "*|1" for the first page of the favourites. The id of the last column stays in newsID_ while the
// favourites are shown, so it is left out there.
std::string KTUITitleNewsController::shownSubject(const ZELBaseRequest&) const {
    return (bfavorited_ ? std::string("*") : std::to_string(index_) + ":" + newsID_) + "|" + std::to_string(start_);
}

void KTUITitleNewsController::requestList() {
    if (bfavorited_) {
        showWait();
        listAsked_ = true;
        askAboutShown(ZELRequest_News_Favorited::requestWithObserver(this));
        return;
    }
    // newsID_ serves only when index_ has no entry in NewsMainTitles; otherwise the id in that
    // record wins.
    std::int32_t columnId = foundation::text::intValue(newsID_);
    if (NewsMainTitles && index_ >= 0 && std::size_t(index_) < NewsMainTitles->size())
        columnId = foundation::text::intValue((*NewsMainTitles)[std::size_t(index_)].text("id"));
    SendRequest(columnId);
}

// Fills the one data source in place from data_, or sends the request when there is no page yet
// and returns the source with the rows it has. The reply comes back through showPage(), which sets
// data_ before refreshing, so the second pass builds rows and does not ask again.
std::shared_ptr<ui::ListDataSource> KTUITitleNewsController::createDataSource() {
    if (!dataList()) setDataList(std::make_shared<KTUINewsListDataSource>());
    if (data_) {
        auto& items = dataList()->items();
        items.clear();
        for (const auto& headline : *data_) {
            auto field = std::make_shared<KTUITitleNewsTableField>(headline->briefText, headline->bNew);
            field->setTitle(headline->title);
            field->setTime(headline->time);
            items.push_back(std::move(field));
        }
    } else {
        requestList();
    }
    return dataList();
}

// Works on the whole reply, before showPage() cuts it, so read marks are brought up to date for
// headlines on other pages too. The column may be missing, in which case today's headlines all
// count as new.
KTNewsCenter::Headlines KTUITitleNewsController::columnHeadlines(const ZELInfoList& records) {
    std::shared_ptr<KTMainTitle> column;
    if (const auto& columns = KTNewsCenter::sharedNewsCenter().mainTitle();
        columns && index_ >= 0 && std::size_t(index_) < columns->size())
        column = (*columns)[std::size_t(index_)];
    // Only a look at the first page clears the column's unread count.
    if (column && start_ == 1) column->setUnread(0);
    KTNewsCenter::Headlines out;
    for (const auto& record : records) {
        auto h = std::make_shared<KTNewsTitle>();
        h->briefText = record.text("sum", KTUITitleNewsTableFieldCell::summaryShownBytes());
        h->title = record.text("title");
        h->nID = record.text("id");
        const auto date = textOf(record, "Date");
        h->date = date.value_or("");
        h->time = GetTimePast(date);
        if (IsToday(date)) {
            h->bNew = !(column && column->isRead(h->nID));
        } else {
            h->bNew = false;
            // Only a headline of today can be marked new, so the read mark of an older one has no
            // further use and is dropped.
            if (column) column->removeRead(h->nID);
        }
        h->index = index_;
        out.push_back(std::move(h));
    }
    return out;
}

KTNewsCenter::Headlines KTUITitleNewsController::favouriteHeadlines(const ZELInfoList& records) {
    KTNewsCenter::Headlines out;
    for (const auto& record : records) {
        // A record without a summary is left out, so the result can be shorter than the reply,
        // whose full length goes into total_.
        if (!record.has("sum")) continue;
        auto h = std::make_shared<KTNewsTitle>();
        h->briefText = record.text("sum", KTUITitleNewsTableFieldCell::summaryShownBytes());
        if (foundation::text::utf16Length(h->briefText) > kFavouriteSummaryLength)
            h->briefText = foundation::text::substringUtf16(h->briefText, 0, kFavouriteSummaryLength);
        h->title = record.text("title");
        h->nID = record.text("id");
        const auto date = textOf(record, "Date");
        h->date = date.value_or("");
        h->time = GetTimePast(date);
        h->bNew = false;
        h->bfavorited = true;
        h->index = index_;
        out.push_back(std::move(h));
    }
    return out;
}

void KTUITitleNewsController::responds(ZELBaseRequest& request) {
    // The list of a column or page no longer shown is dropped: the request
    // for the one shown is out.
    if (!answersShown(request)) return;
    hideWait();
    listAsked_ = false;
    listFailed_ = false;
    const auto& response = request.response;
    // The wait has ended and listFailed_ is cleared by now; listFailed() sets the flag again and
    // puts its words where the sign was.
    if (!response || !response->bsucess) return listFailed(request);
    // Only a list scrolled down is moved back to its top; a negative offset, as during a pull past
    // the top, is left alone.
    if (auto* table = tableView(); table && table->contentOffset().y > 0)
        table->setContentOffset({table->contentOffset().x, 0});

    if (auto* asked = dynamic_cast<ZELRequest_News*>(&request)) {
        auto* result = dynamic_cast<ZELResponse_News*>(response.get());
        if (!result) return;
        if (result->infolistArray.empty()) {
            emptyColumnReply();
            return;
        }
        auto all = columnHeadlines(result->infolistArray);
        total_ = std::int32_t(result->infolistArray.size());
        // The reply carries no count: only a list that ended before the size
        // asked for is known to be whole.
        totalKnown_ = total_ < asked->size;
        // If 24 were asked for and 20 came, the list is whole with 2 pages. If 24 came there are
        // also 2 pages, but totalKnown_ is false and a further page may be tried.
        maxPage_ = pagesOf(total_);
        showPage(std::move(all));
    } else if (dynamic_cast<ZELRequest_News_Favorited*>(&request)) {
        auto* result = dynamic_cast<ZELResponse_News_Favorited*>(response.get());
        if (!result) return;
        if (result->infolistArray.empty()) {
            maxPage_ = 0;
            bmoreLoading_ = false;
            data_.reset();
            // The table is reloaded directly because refresh() with data_ empty would ask for the
            // list again, and an empty list would then be requested without end.
            if (auto* table = tableView()) table->reloadData();
            if (reloading_) {
                start_ = oldStart_;
                foundation::performAfterDelay(this, "doneLoadingTableViewData", 0.1,
                                              [this] { doneLoadingTableViewData(); });
            }
            setEMTitleNewsRefreshView();
            return;
        }
        auto all = favouriteHeadlines(result->infolistArray);
        total_ = std::int32_t(result->infolistArray.size());
        totalKnown_ = total_ < kFavouritesAsked;
        maxPage_ = pagesOf(total_);
        showPage(std::move(all));
    }
}

// Shows page `start` of the list's headlines.
void KTUITitleNewsController::showPage(KTNewsCenter::Headlines all) {
    // At least one page is counted even without headlines, which keeps the range for the clamp
    // below valid.
    const std::int32_t pages = std::max<std::int32_t>(1, pagesOf(std::int32_t(all.size())));
    // A pull to a page the column turned out not to have stays where it was.
    if (reloading_ && start_ > pages) {
        start_ = oldStart_;
        showAlert("温馨提示", "抱歉,没有更多资讯", 4);
    }
    // The clamp also covers a list that has become shorter since the page was chosen. For 30
    // headlines and start_ 3, first is 24 and last is 30, so the page holds 6 rows.
    start_ = std::clamp(start_, 1, pages);
    const std::size_t first = std::size_t(start_ - 1) * kPageSize;
    const std::size_t last = std::min(all.size(), first + kPageSize);
    KTNewsCenter::Headlines page(all.begin() + std::ptrdiff_t(std::min(first, all.size())),
                                 all.begin() + std::ptrdiff_t(last));
    // A column that filled every page asked for may hold more; a pull past
    // the last page asks for one page more.
    bmoreLoading_ = start_ < maxPage_ || (!bfavorited_ && !totalKnown_);
    // The news centre gets the page before it is moved into data_. Both lists point to the same
    // headline objects, so a change made to one through data_ shows in the other.
    KTNewsCenter::sharedNewsCenter().setNewsTitle(page);
    data_ = std::move(page);
    refresh();
    setEMTitleNewsRefreshView();
}

// The list did not come: a pull ends where it began, and words take the
// place of the wait until the list is asked again.
void KTUITitleNewsController::listFailed(const ZELBaseRequest& request) {
    // Makes viewDidAppear() ask again the next time the screen is shown.
    listFailed_ = true;
    if (reloading_) {
        start_ = oldStart_;
        foundation::performAfterDelay(this, "doneLoadingTableViewData", 0.1, [this] { doneLoadingTableViewData(); });
    }
    if (!isViewLoaded()) return;
    sign_.showWords(*view(), kpWaitingSign::failureWords(request));
    if (titlebar_) view()->bringSubviewToFront(titlebar_.get());
}

void KTUITitleNewsController::emptyColumnReply() {
    // During a pull, no records means that the page turned to does not exist, so start_ goes back.
    // Otherwise the column itself has nothing to show, and the message says so.
    if (reloading_) {
        bmoreLoading_ = false;
        start_ = oldStart_;
        showAlert("温馨提示", "抱歉,没有更多资讯", 4);
        foundation::performAfterDelay(this, "doneLoadingTableViewData", 0.1, [this] { doneLoadingTableViewData(); });
    } else {
        showAlert("温馨提示", "抱歉,没有相关资讯信息", 4);
    }
    if (dataList()) dataList()->items().clear();
    if (auto* table = tableView()) table->reloadData();
    setEMTitleNewsRefreshView();
}

void KTUITitleNewsController::refresh() {
    KTUIBaseNewsController::refresh();
    // A pull is ended shortly after the refresh rather than within it. The call is made under a
    // name tied to this object, so leaving the screen can cancel it.
    if (reloading_)
        foundation::performAfterDelay(this, "doneLoadingTableViewData", 0.1, [this] { doneLoadingTableViewData(); });
}

// ---- columns ---------------------------------------------------------------------

bool KTUITitleNewsController::closePopover() {
    if (!popController_) return false;
    popController_->dismissPopoverAnimated(true);
    popController_.reset();
    return true;
}

// The positions form a ring of n + 1 places, the last being the favourites. With 5 columns, a step
// back from 0 gives -1 and then 5.
void KTUITitleNewsController::prevTitle() {
    if (closePopover()) return;
    const std::int32_t n = columnCount();
    if (n == 0) return;
    setIndex(index_ - 1);
    if (index_ < 0) setIndex(n);
    changeViewIndex(index_);
}

void KTUITitleNewsController::nextTitle() {
    if (closePopover()) return;
    const std::int32_t n = columnCount();
    if (n == 0) return;
    setIndex(index_ + 1);
    // With 5 columns, a step on from 4 reaches the favourites at 5, and the next one gives 6 and
    // wraps to 0. The wrap goes through setIndex() too, which puts bfavorited_ right again.
    if (index_ >= n + 1) setIndex(0);
    changeViewIndex(index_);
}

// Expects setIndex() to have run, since bfavorited_ decides the title here and the kind of request
// later. The old request is dropped before refresh() sends the new one; the other way round,
// removeObserver() would withdraw the new one as well.
void KTUITitleNewsController::changeViewIndex(std::int32_t index) {
    const auto& columns = KTNewsCenter::sharedNewsCenter().mainTitle();
    if (bfavorited_ || !columns || index < 0 || std::size_t(index) >= columns->size()) {
        newsTitle_ = kFavourites;
    } else {
        newsTitle_ = (*columns)[std::size_t(index)]->text();
        newsID_ = (*columns)[std::size_t(index)]->newsID();
    }
    if (titlebar_)
        if (auto* label = dynamic_cast<ui::Label*>(titlebar_->viewWithTag(kTitleLabelTag)))
            label->setText(newsTitle_);
    layoutTitle();
    // A reply still on its way belongs to the list shown before.
    ZELManager::sharedZELManager().removeObserver(this);
    listAsked_ = false;
    listFailed_ = false;
    hideWait();
    data_.reset();
    // The rows were the list shown before: the new list waits under its
    // sign without them.
    if (dataList()) dataList()->items().clear();
    start_ = 1;
    bmoreLoading_ = false;
    // An empty favourites list leaves no pages; a column asks for one at least.
    if (maxPage_ < 1) maxPage_ = 1;
    setEMTitleNewsRefreshView();
    refresh();
}

void KTUITitleNewsController::titleSelect() {
    if (closePopover()) return;
    std::vector<std::string> items;
    if (const auto& columns = KTNewsCenter::sharedNewsCenter().mainTitle())
        for (const auto& c : *columns)
            items.push_back(c->text());
    // The favourites go last so that each row number equals the index setIndex() expects, even
    // when there are no columns and they are row 0.
    items.push_back(kFavourites);
    auto content = std::make_shared<WqPopoverContentViewController>(ui::TableViewStyle::Plain);
    content->setDelegate(this);
    content->setItems(std::move(items));
    popController_ = std::make_unique<ui::PopoverController>(content);
    gfx::Rect from{view()->bounds().width() - 45, 8, 40, 30};
    if (titlebar_)
        if (auto* button = titlebar_->viewWithTag(kSwitchTag))
            from = button->convertRectTo(button->bounds(), view());
    from.size.width += 60;
    // A popover that could not be presented is dropped, or closePopover() would take the next tap
    // for one that closes it.
    if (!popController_->presentPopoverFromRect(from, *view(),
                                                ui::PopoverArrowDirection::Up | ui::PopoverArrowDirection::Down,
                                                true))
        popController_.reset();
}

bool KTUITitleNewsController::popoverTableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
    // Picking the list already shown only closes the popover, without a new request.
    if (indexPath.row != index_) {
        setIndex(indexPath.row);
        changeViewIndex(index_);
    }
    closePopover();
    return true;
}

// ---- headlines -------------------------------------------------------------------

void KTUITitleNewsController::didSelectObject(const std::shared_ptr<ui::TableItem>&, ui::IndexPath indexPath) {
    openHeadline(indexPath.row);
}

void KTUITitleNewsController::openHeadline(int row) {
    if (closePopover()) return;
    // data_ is empty while a list is awaited, and a tap then opens nothing.
    if (!data_ || row < 0 || std::size_t(row) >= data_->size()) return;
    const auto& headline = (*data_)[std::size_t(row)];
    if (!bfavorited_)
        if (const auto& columns = KTNewsCenter::sharedNewsCenter().mainTitle();
            columns && index_ >= 0 && std::size_t(index_) < columns->size())
            (*columns)[std::size_t(index_)]->addRead(headline->nID);
    // The headline is shared with the news centre's list, so its new marker goes there as well.
    // That list holds just this page, which is why the row alone serves as the article's index.
    headline->bNew = false;
    auto article = std::make_shared<KTUINewsInfoController>(headline);
    article->setIndex(row);
    if (auto* nav = navigationController()) nav->pushViewController(article, true);
}

// Here index is the page number, starting at 1, not the column's position, and size is one page,
// unlike SendRequest(), which asks for the list from its top. The escaped strings are temporaries
// that last until format() has returned.
std::string KTUITitleNewsController::makeRequestURL() const {
    if (bfavorited_)
        return foundation::format("/cy/ZIXUN/GetScZixun.aspx?tel=%s&index=%d&size=%d",
                                  escaped(ZELManager::sharedZELManager().phoneNum().value_or("")).c_str(), start_,
                                  kPageSize);
    return foundation::format("/cy/ZIXUN/ZiXunTitle.aspx?index=%d&size=%d&id=%s", start_, kPageSize,
                              escaped(newsID_).c_str());
}
