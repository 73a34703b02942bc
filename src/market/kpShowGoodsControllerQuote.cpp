// The detail page's own requests (intraday 31000/1, current quote 31000/40),
// the reading of their answers, the intraday cache and the header feed.
#include "market/kpShowGoodsController.h"

#include "foundation/Format.h"
#include "market/charts/kpLineGoodsInfo.h"
#include "market/charts/kpLocalData.h"
#include "market/detail/kpPicCurController.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/TradingSession.h"

namespace {

// An answer's set tells of a failure through its first column: the name "ER_String" there means an
// error set and not data. A set without columns does not count as an error.
bool startsWithError(const ZELTCRS& set) {
    return set.fieldCount() > 0 && set.getFieldNameAtIndex(0) == "ER_String";
}

} // namespace

// Reads the last six decimal digits as HHMMSS and drops whatever stands before them: 123093005 %
// 1000000 is 93005, which gives "09:30:05".
std::string kpShowGoodsController::timeText(std::int64_t lastupd) {
    std::int64_t t = lastupd % 1000000;
    // The remainder takes the sign of lastupd. Flipping it after the modulo, not before, also
    // keeps the smallest int64 value from overflowing.
    if (t < 0) t = -t;
    return foundation::format("%02d:%02d:%02d", int(t / 10000), int((t % 10000) / 100), int(t % 100));
}

// Copies the record the set stands on, in column order, so callers place the set with fetchFirst()
// before they come here.
std::shared_ptr<ZELStock> kpShowGoodsController::rowOfRecord(const ZELTCRS& set) {
    auto row = std::make_shared<ZELStock>();
    row->fields.emplace();
    row->fields->reserve(std::size_t(set.fieldCount()));
    for (int i = 0; i < set.fieldCount(); ++i)
        row->fields->push_back(ZELField{set.getFieldNameAtIndex(i), ZELColumnText(set, i)});
    return row;
}

// ---- Sending

void kpShowGoodsController::sendPackage() {
    // Without a stock nothing is sent, and a refresh already waiting is left alone, because this
    // return comes before cancelRefresh().
    if (!stock_) return;
    cancelRefresh();
    switch (currentPage()) {
    case PageIntraday:
        sendIntraday();
        break;
    case PageKline:
    case PageTicks:
        // These pages send for themselves, and only once they hold a stock. Their finished
        // requests are taken back through resendPackage().
        if (auto* page = pageController(currentPage()); page && page->stock()) page->sendPackage();
        break;
    case PageF10:
        askAboutShown(ZELRequest_StockCurData::requestWithObserver(this, stock_->strCode, stock_->market));
        break;
    default:
        break;
    }
}

// Draws the cached minutes before the request goes out. The goods info is set ahead of the
// minutes, and updateResult() comes last, when both are in place.
void kpShowGoodsController::feedChartFromCache(kpLocalData& entry) {
    auto* cur = curController();
    if (!cur) return;
    cur->setStock(stock_);
    // view() is called for its effect, so that the view is loaded before curView() is used.
    if (!cur->isViewLoaded()) cur->view();
    kpPicCurView* chart = cur->curView();
    chart->setGoodsInfo(entry.getGoodsInfo());
    // The entry's highest volume is known already; a hook left by another
    // stock's answer must not take this reading's.
    chart->setMinutesShown(nullptr);
    chart->setMinData(entry.getCurData());
    chart->updateResult();
}

// With no cache entry, time 0 and kWholeDayVolume go out. An entry replaces both with its own last
// time and highest volume. isNotCacheTime_ records the choice made here, and readIntraday()
// follows it when the answer comes.
void kpShowGoodsController::sendIntraday() {
    std::int32_t time = 0;
    std::int64_t maxVolume = kWholeDayVolume;
    if (IsOutsideOpeningAuction()) {
        isNotCacheTime_ = false;
        if (auto entry = kpLocalData::entryFor(*stock_)) {
            feedChartFromCache(*entry);
            time = entry->getLastTime();
            maxVolume = entry->getMaxVolume();
        }
    } else {
        // During the opening auction the cached entries are thrown away, and readIntraday() will
        // show the minutes without storing them.
        isNotCacheTime_ = true;
        kpLocalData::clearEntries();
    }
    askAboutShown(
        ZELRequest_StockFschart::requestWithObserver(this, stock_->strCode, stock_->market, time, maxVolume));
}

std::string kpShowGoodsController::shownSubject(const ZELBaseRequest&) const {
    return kpStockSubject(stock_.get());
}

// ---- Answers

void kpShowGoodsController::responds(ZELBaseRequest& request) {
    // An answer for the stock shown before is dropped: the request for this
    // one is out and hands the refresh on.
    if (!answersShown(request)) return;
    // A request may end without a response object, so the pointer is tested before its success
    // flag is read.
    const bool answered = request.response && request.response->bsucess;
    if (dynamic_cast<ZELRequest_StockFschart*>(&request)) {
        auto* answer = answered ? dynamic_cast<ZELResponse_StockFschart*>(request.response.get()) : nullptr;
        // A set the server marks as an error ends the reading there.
        const bool read = answered && (!answer || answer->zelSet.empty() || readIntraday(*answer));
        // A chart without minutes says what became of them.
        if (auto* cur = curController(); cur && cur->isViewLoaded()) cur->curView()->answerCame(!read);
        // An error set stops here and does not reach the base class. A request that got no
        // successful answer goes on to it below.
        if (answered && !read) return;
    } else if (answered && dynamic_cast<ZELRequest_StockCurData*>(&request)) {
        readCurData(request);
    }
    kpBaseController::responds(request);
}

void kpShowGoodsController::readCurData(ZELBaseRequest& request) {
    auto* answer = dynamic_cast<ZELResponse_StockCurData*>(request.response.get());
    if (answer && answer->zelResult) setTitleQuoteViewData(*answer->zelResult);
}

// The position of a set decides its meaning: 0 is the quote, 1 the minutes, 2 the book, and later
// ones go to setXXDLData(). The order matters, since the quote read first supplies the goods info
// for the minutes and four fields for the book. On false, what earlier sets have already put on
// screen stays.
bool kpShowGoodsController::readIntraday(ZELResponse_StockFschart& answer) {
    auto& sets = answer.zelSet;
    auto quote = std::make_shared<ZELStock>();
    auto book = std::make_shared<ZELStock>();
    quote->fields.emplace();
    book->fields.emplace();
    std::vector<ZELField> kept; // zrsp, zgcj, zdcj, zjcj of the quote
    auto* cur = curController();

    for (std::size_t i = 0; i < sets.size(); ++i) {
        // A null set is passed over but keeps its place, so the sets after it do not change their
        // meaning.
        if (!sets[i]) continue;
        ZELTCRS& set = *sets[i];
        set.fetchFirst();
        if (i <= 2 && startsWithError(set)) return false;
        if (i == 0) {
            quote = rowOfRecord(set);
            for (const char* id : {"zrsp", "zgcj", "zdcj", "zjcj"})
                if (const ZELField* f = quote->fieldNamed(id)) kept.push_back(*f);
            titleQuoteView_->setQuoteResult(quote);
            if (set.fieldsIndexWithName("lastupd") >= 0) {
                const std::string text = set.toStringWithFieldName("lastupd");
                titleQuoteView_->setTime(timeText(std::strtoll(text.c_str(), nullptr, 10)));
            }
        } else if (i == 1) {
            // Without a chart controller the minutes are skipped, but the loop goes on to the
            // book, whose zhd and zdf the quote row still needs.
            if (!cur) continue;
            auto info = kpLineGoodsInfo::initWithObject(quote.get());
            if (!cur->isViewLoaded()) cur->view();
            kpPicCurView* chart = cur->curView();
            if (isNotCacheTime_) {
                cur->setStock(stock_);
                chart->setGoodsInfo(info);
                chart->setMinutesShown(nullptr);
                chart->setMinData(sets[i]);
                chart->updateResult();
            } else {
                // The request asked from the entry's last time on, so the new minutes go into the
                // entry first and the chart is fed from the entry, not from this set alone.
                auto entry = kpLocalData::entryFor(*stock_);
                if (!entry) entry = kpLocalData::makeEntry(stock_);
                entry->updataGoodsInfo(info);
                if (!entry->updataCurData(sets[i])) {
                    // Minutes of another layout: show these and ask for the
                    // whole day next time.
                    kpLocalData::dropEntry(*stock_);
                    cur->setStock(stock_);
                    chart->setGoodsInfo(info);
                    chart->setMinutesShown(nullptr);
                    chart->setMinData(sets[i]);
                    chart->updateResult();
                    continue;
                }
                cur->setStock(stock_);
                chart->setGoodsInfo(entry->getGoodsInfo());
                // Minutes read over several turns give the day's highest
                // volume once they are shown.
                chart->setMinutesShown([kept = std::weak_ptr<kpLocalData>(entry), chart] {
                    if (auto shown = kept.lock()) shown->setMaxVolume(chart->getMaxVolume());
                });
                // The hook is in place before the minutes are handed over, so a reading that ends
                // later finds it. It holds the entry weakly: if the entry is gone by then, nothing
                // is stored.
                chart->setMinData(entry->getCurData());
                chart->updateResult();
                // Minutes that were read in one go need no hook, and their highest volume is
                // stored at once.
                if (!chart->readingMinutes()) entry->setMaxVolume(chart->getMaxVolume());
            }
        } else if (i == 2) {
            for (int c = 0; c < set.fieldCount(); ++c)
                book->fields->push_back(ZELField{set.getFieldNameAtIndex(c), ZELColumnText(set, c)});
            // The two rows complete each other: zhd and zdf go from the book into the quote row
            // the header was given, ahead of the closing updateResult().
            for (const char* id : {"zhd", "zdf"})
                if (const ZELField* f = book->fieldNamed(id)) quote->fields->push_back(*f);
            // The outer loop sets the order in which the quote's fields join the book, whatever
            // their order in kept.
            for (const char* id : {"zrsp", "zdcj", "zgcj", "zjcj"})
                for (const auto& f : kept)
                    if (f.textId == id) book->fields->push_back(f);
            if (cur) {
                cur->setStockPanArray(book);
                cur->updateResult();
            }
        } else if (cur && cur->isViewLoaded()) {
            cur->curView()->setXXDLData(sets[i]);
        }
    }
    titleQuoteView_->updateResult();
    return true;
}

// ---- Refresh hand-back and header

void kpShowGoodsController::resendPackage(ZELBaseRequest* request, ui::ViewController* controller) {
    if (!request || !controller) return;
    const std::int32_t page = pageOfController(controller);
    // Only the page now shown may hand the refresh on. The base class is called directly, so the
    // page's request does not pass through the intraday and quote reading of responds() above.
    if (page >= 1 && page == currentPage()) kpBaseController::responds(*request);
}

// Takes a raw answer set. One with no rows or with an error leaves the header as it was.
void kpShowGoodsController::setTitleQuoteViewData(ZELTCRS& set) {
    if (set.rowsAffected() < 1) return;
    set.fetchFirst();
    if (startsWithError(set)) return;
    auto row = rowOfRecord(set);
    const std::string text = set.fieldsIndexWithName("lastupd") >= 0 ? set.toStringWithFieldName("lastupd") : "";
    // The header view is touched only once the screen is loaded; before that the row is dropped.
    if (!isViewLoaded()) return;
    titleQuoteView_->setQuoteResult(row);
    titleQuoteView_->setTime(timeText(std::strtoll(text.c_str(), nullptr, 10)));
    titleQuoteView_->updateResult();
}

// For callers that already hold a finished row. The time has the same digits as lastupd and goes
// through timeText() too.
void kpShowGoodsController::setTitleQuoteViewData(std::shared_ptr<ZELStock> row, std::int64_t time) {
    if (!isViewLoaded()) return;
    titleQuoteView_->setQuoteResult(std::move(row));
    titleQuoteView_->setTime(timeText(time));
    titleQuoteView_->updateResult();
}
