/*
 * Shows one stock's minutes as price, average and volume lines, with a cross-hair and buttons for
 * its information-mine markers. Minutes come in through setMinData, which reads short sets at once
 * and long ones in turns of the run loop; updateResult then works out axes and margins and asks
 * for a repaint. Marker sets go through a similar listing in turns, which queues the markers
 * lacking a text, and responds takes each text and lets the next request out. A change of stock
 * stops both jobs and empties what they filled, so that nothing of the old stock is drawn under
 * the new one.
 */
#include "market/charts/kpPicCurView.h"

#include "foundation/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "market/charts/kpChartNumbers.h"
#include "market/charts/kpChartStroke.h"
#include "market/charts/kpColumnLine.h"
#include "market/charts/kpFieldVal.h"
#include "market/charts/kpMarkerRecord.h"
#include "market/kpTipView.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"
#include "quote/ZELStock.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "shell/ShellFunctions.h"
#include "ui/Button.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Shared by all charts of the process: the first one to reach showRotateHint uses the hint up for
// the others.
bool rotateHintShown = false;

std::string priceText(std::int64_t value, const kpLineGoodsInfo& info) {
    // A magnification of zero or less counts as 1, which avoids a division by zero. With 1000 and
    // a precision of 2, the value 12340 reads "12.34"; any precision other than 2 gives three
    // decimals.
    const double m = info.magnification() > 0 ? info.magnification() : 1;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, info.precision() == 2 ? "%.2f" : "%.3f", double(value) / m);
    return buffer;
}

} // namespace

kpPicCurView::kpPicCurView(const gfx::Rect& frame) : kpPicView(frame) {
    isHis = false;
    // The cross-hair moves over a kept picture of the chart.
    setKeepsDrawing(true);
    auto image = gfx::Image::named("asterisk_orange.png");
    for (std::size_t i = 0; i < kMarkerButtons; ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame({0, 0, 15, 15});
        // The tag carries the marker's place: button 3 stands for the marker at place 3, and
        // showXXLD subtracts the base again. Markers from kMarkerButtons on have no button.
        button->setTag(kMarkerButtonTag + int(i));
        if (image) button->setBackgroundImage(image, ui::ControlState::Normal);
        button->setShowsTouchWhenHighlighted(true);
        button->addTarget(this, &kpPicCurView::showXXLD, ui::ControlEvents::TouchUpInside);
        button->setHidden(true);
        addSubview(button);
        buttons_.push_back(button);
    }
    installCheckView();
}

kpPicCurView::~kpPicCurView() {
    stopMinuteReading();
    if (listingTimer_) foundation::RunLoop::main().cancel(listingTimer_);
}

void kpPicCurView::resetRotateHintForTesting() {
    rotateHintShown = false;
}

// ---- Geometry

std::int32_t kpPicCurView::slotsOfMarket(std::int32_t market) {
    switch (market) {
    case 1:
    case 2:
    case 99:
        return 240;
    case 3:
        return 330;
    case 4:
        return 270;
    case 7:
        return 215;
    case 8:
    case 9:
        return 225;
    default:
        return 300;
    }
}

void kpPicCurView::calcLineCount() {
    // There is one page more than slots, so 240 slots give 241. pos2X spreads the width over this
    // number; without a stock the former count stays.
    if (stock()) pages = slotsOfMarket(stock()->market) + 1;
}

void kpPicCurView::calcTB() {
    const gfx::Rect b = bounds();
    // The price area takes about two thirds of the height and the volume area the rest. For bounds
    // of 320 by 200, bottom is 189, q is (2 + 378) / 3 = 126, prices run from 2 to 125, volumes
    // from 127 to 188, and right is 318.
    bottom = std::int32_t(b.height() - 11);
    top = 1;
    topP = 2;
    const std::int32_t q = (topP + 2 * bottom) / 3;
    bottomP = q - 1;
    topV = q + 1;
    bottomV = bottom - 1;
    right = std::int32_t(b.width() - 2);
    const std::int32_t oldLeft = left;
    // Until there is a top price to measure, a fixed margin is used. After that the wider of the
    // highest price label and the highest volume label sets it, which is why calcMM has to run
    // first.
    if (axePrice[0] < 1 || !goodsInfo()) {
        left = 60;
    } else {
        kpFieldVal cell;
        cell.setFont(1);
        cell.setFieldsId(kpFieldVal::kPrice);
        cell.setMagnification(goodsInfo()->magnification());
        cell.setPrecision(goodsInfo()->precision());
        cell.setValue(axePrice[0]);
        const std::int32_t priceWidth = cell.getStringWidth();
        cell.setFieldsId(kpFieldVal::kLots);
        cell.setValue(auxVolume[0]);
        left = std::max(priceWidth, cell.getStringWidth()) + 2;
    }
    // Every x of the chart is reckoned from the left edge, so a changed margin moves all the
    // lines.
    if (left != oldLeft) setNeedsDisplay();
}

void kpPicCurView::calcMM() {
    if (!stock()) return;
    calcLineCount();
    // The close is the middle of the axis, and the extremes start from it, so a chart without
    // minutes still gets valid axes around it.
    const std::int32_t c = goodsInfo() ? goodsInfo()->close() : 0;
    std::int32_t max = c, min = c;
    std::int64_t volume = 0;
    if (minsResult_ && !minsResult_->empty()) {
        volume = minsResult_->front().volume;
        for (const kpMinute& m : *minsResult_) {
            max = std::max(max, m.price);
            min = std::min(min, m.price);
            max = std::max(max, m.avePrice);
            // An average of zero is left out here; it would otherwise stretch the axis down to
            // zero.
            if (m.avePrice > 0) min = std::min(min, m.avePrice);
            volume = std::max(volume, m.volume);
        }
    }
    // The axis reaches equally far above and below the close, by the larger distance rounded up to
    // a multiple of 20, at least 20. With a close of 1000, a high of 1033 and a low of 990, d is
    // 33 and becomes 40, which gives 1040, 1020, 1000, 980 and 960.
    std::int64_t d = std::max<std::int64_t>(std::int64_t(max) - c, std::int64_t(c) - min);
    d = d < 20 ? 20 : (d + 19) / 20 * 20;
    // The distance is worked out in 64 bits and capped so that it fits the 32-bit axis values.
    const std::int32_t span = std::int32_t(std::min<std::int64_t>(d, 0x3fffffff));
    axePrice = {c + span, c + span / 2, c, c - span / 2, c - span};
    // At least 2, so that the half below it is at least 1 and the scale is never zero.
    auxVolume[0] = volume < 2 ? 2 : volume;
    auxVolume[1] = auxVolume[0] >> 1;
    auxVolume[2] = 0;
}

std::int32_t kpPicCurView::getDataSize() const {
    return minsResult_ ? std::int32_t(minsResult_->size()) : 0;
}

std::int32_t kpPicCurView::pos2X(std::int32_t i) const {
    if (pages == 0) return left + 1;
    // Places index i on a straight line between the edges, with 64-bit products against overflow.
    // With left 60, right 318 and 241 pages, index 0 falls on 61 and index 120 on 45420 / 241 + 1
    // = 189.
    return std::int32_t((std::int64_t(left) * (pages - i) + std::int64_t(i) * right) / pages + 1);
}

std::int64_t kpPicCurView::getValue(std::int32_t, std::int16_t field) const {
    if (field == 3 && stock() && goodsInfo()) return goodsInfo()->close();
    return 0;
}

std::int32_t kpPicCurView::strong2Y(std::int32_t r) const {
    // Maps a strength between -10000 and 10000 onto the price area: 10000 gives topP, 0 the middle
    // and -10000 bottomP.
    return std::int32_t((std::int64_t(topP) * (r + 10000) + std::int64_t(bottomP) * (10000 - r)) / 20000);
}

// ---- Data

void kpPicCurView::setStock(std::shared_ptr<stockSelf> stock) {
    const auto& shown = kpPicView::stock();
    // Taken before the base class replaces the shown stock. A null stock counts as another one, so
    // passing null empties the chart too; the same code in the same market keeps the minutes and
    // markers.
    const bool another = !stock || !shown || stock->strCode != shown->strCode || stock->market != shown->market;
    kpPicView::setStock(std::move(stock));
    if (!another) return;
    // Another stock's minute line never stands under this one's name.
    stopMinuteReading();
    minsResult_.reset();
    lastAnswer_ = LastAnswer::None;
    // Without goods info setMinData ignores its sets, so minutes are accepted again only after the
    // new stock's info has been set.
    setGoodsInfo(nullptr);
    clearMarkers();
    for (auto& button : buttons_)
        button->setHidden(true);
    // calcMM returns early when there is no stock, so the old axes have to be emptied here.
    axePrice = {};
    auxVolume = {};
    calcMM();
    calcTB();
    setNeedsDisplay();
}

void kpPicCurView::setMinData(ZELTCRS* set) {
    // Prices cannot be scaled without a magnification; the set is then ignored and the minutes
    // already shown stay.
    if (!set || !goodsInfo() || goodsInfo()->magnification() == 0) return;
    // A reading still under way would replace these newer minutes when it finished.
    stopMinuteReading();
    const std::int32_t m = goodsInfo()->magnification();
    if (!minsResult_) minsResult_.emplace();
    minsResult_->clear();
    const int rows = set->recordsWithCells();
    minsResult_->reserve(std::size_t(std::max(rows, 0)));
    readMinutes(*set, m, 0, rows, *minsResult_);
}

void kpPicCurView::setMinData(std::shared_ptr<ZELTCRS> set) {
    if (!set || !goodsInfo() || goodsInfo()->magnification() == 0) return;
    const int rows = set->recordsWithCells();
    // Short sets are read within the call. For longer ones the former minutes stay on the chart
    // until the whole set has been read, since the points are gathered in minReading_ first.
    if (rows <= kMinutesAtOnce) {
        setMinData(set.get());
        return;
    }
    stopMinuteReading();
    // The reading shares ownership of the set and keeps its own copy of the magnification, so that
    // all slices are scaled alike even if the goods info changes between turns.
    minReading_ = std::make_unique<MinuteReading>();
    minReading_->set = std::move(set);
    minReading_->magnification = goodsInfo()->magnification();
    minReading_->rows = rows;
    minReading_->points.reserve(std::size_t(rows));
    // Scheduling fails when no shared pointer owns the view; readMinutesOn then reads the whole
    // set before returning.
    if (!readMinutesLater()) readMinutesOn();
}

// Appends one point per record from `from` up to but not including `to`. The callers rely on this:
// the number of points tells where the next slice begins.
void kpPicCurView::readMinutes(ZELTCRS& set, std::int32_t m, int from, int to, std::vector<kpMinute>& points) {
    if (from >= to) return;
    const int time = set.fieldsIndexWithName("hqtm");
    const auto times = set.wireInts(time);
    const kpNumberColumn price(set, set.fieldsIndexWithName("zjcj")), volume(set, set.fieldsIndexWithName("cjsl"));
    const kpNumberColumn average(set, set.fieldsIndexWithName("cjjj"));
    // The cursor is placed afresh for each slice, as the set is shared and may have been moved
    // between turns.
    if (from == 0) set.fetchFirst();
    else set.moveToIndex(from);
    for (int i = from; i < to; ++i) {
        kpMinute point;
        // The wire values are used where the set offers them, else the cell is converted; a set
        // without a time column leaves the time at 0.
        if (times) point.time = std::int16_t(times->at(set.currentRecord()));
        else if (time >= 0) point.time = std::int16_t(set.toIntAtIndex(time));
        point.price = price.scaled(set, m);
        point.volume = volume.integer(set);
        point.avePrice = average.scaled(set, m);
        points.push_back(point);
        set.fetchNext();
    }
}

// A turn reads slices of the set until about kTurnSeconds have passed, at
// least one slice; the rest waits for the next turn.
void kpPicCurView::readMinutesOn() {
    constexpr int kSlice = 1 << 14;
    constexpr double kTurnSeconds = 0.04;
    MinuteReading& reading = *minReading_;
    const auto began = std::chrono::steady_clock::now();
    // The points gathered so far are the progress mark: after one slice of 16384 records the next
    // turn starts at record 16384.
    int at = int(reading.points.size());
    while (at < reading.rows) {
        const int to = std::min(reading.rows, at + kSlice);
        readMinutes(*reading.set, reading.magnification, at, to, reading.points);
        at = to;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >= kTurnSeconds) break;
    }
    // When all rows are read this falls through, and the call below does nothing because its range
    // is empty.
    if (at < reading.rows && readMinutesLater()) return;
    // Not held where the loop could look: the rest is read now.
    readMinutes(*reading.set, reading.magnification, at, reading.rows, reading.points);
    // The points are moved out before the reading is destroyed, as `reading` refers into it. It is
    // gone before updateResult runs, so statusText no longer reports loading.
    minsResult_ = std::move(reading.points);
    minReading_.reset();
    updateResult();
    if (minutesShown_) minutesShown_();
}

bool kpPicCurView::readMinutesLater() {
    // The callback holds a weak pointer, so a waiting turn neither keeps the chart alive nor
    // touches one that is gone.
    std::weak_ptr<ui::View> self = weak_from_this();
    if (self.expired()) return false;
    minTimer_ = foundation::RunLoop::main().schedule(0, [self] {
        auto view = self.lock();
        if (!view) return;
        auto& chart = static_cast<kpPicCurView&>(*view);
        // This timer has fired; clearing its number keeps stopMinuteReading from cancelling it
        // later.
        chart.minTimer_ = 0;
        if (chart.minReading_) chart.readMinutesOn();
    });
    return true;
}

void kpPicCurView::stopMinuteReading() {
    if (minTimer_) foundation::RunLoop::main().cancel(minTimer_);
    minTimer_ = 0;
    minReading_.reset();
}

void kpPicCurView::updateResult() {
    // An empty result leaves axes and margins as they were; the rotation hint is tried either way.
    if (minsResult_ && !minsResult_->empty()) {
        calcMM();
        calcTB();
        setNeedsDisplay();
        // The cross-hair may stand on a minute whose values have just changed, so its observer is
        // told again.
        if (checkPos >= 0) reportCheck();
    }
    showRotateHint();
}

// ---- Markers

namespace {
constexpr int kReserveEvery = 1 << 16;
// A long set is listed a turn of the loop at a time, each turn for about
// this long; the clock is read every so many records, so a set of fewer
// is always listed whole in the call that brings it.
double listingTurnSeconds = 0.04;
constexpr int kRecordsPerLook = 4096;
} // namespace

// What a listing must remember between two turns; it exists only while a set is being listed, and
// dropping it ends the listing. lastTexts views the marker list's blocks, so the listing must be
// gone before that list is cleared.
struct kpPicCurView::MarkerListing {
    // `set` has to be declared before `record`: members are initialised in that order, and the
    // record looks up its columns in *set.
    explicit MarkerListing(std::shared_ptr<ZELTCRS> from) : set(std::move(from)), record(*set) {}
    std::shared_ptr<ZELTCRS> set;
    kpMarkerRecord record;
    int first = 0;                     // the set's record where the listing began
    int next = 0;                      // the next record to list
    std::size_t listed = 0;            // markers listed before the set
    std::optional<std::uint32_t> last; // the previous record's marker
    kpMarkerList::Texts lastTexts;
    // Per marker: the set named it already (its text is asked once a set,
    // also when an ask went out between two turns).
    std::vector<bool> named;
};

void kpPicCurView::setListingTurnSecondsForTesting(double seconds) {
    listingTurnSeconds = seconds;
}

void kpPicCurView::setXXDLData(std::shared_ptr<ZELTCRS> set) {
    if (!set || set->RecordsetInfo().value_or("") != "get xxld") return;
    // An empty set means there are no markers: the list is emptied, and placing the buttons then
    // hides them all.
    if (set->recordsWithCells() == 0) {
        clearMarkers();
        placeMarkerButtons(false, std::nullopt);
        return;
    }
    // The rest of a set still being listed gives way to the newer one.
    stopListing();
    // A cursor already on a record is left there, and the listing starts from that record, not
    // from the top.
    if (set->currentRecord() < 0) set->fetchFirst();
    listing_ = std::make_unique<MarkerListing>(set);
    listing_->first = listing_->next = set->currentRecord();
    listing_->listed = xxldArray_.size();
    // Markers listed by earlier sets count as not yet named by this one, so those whose text is
    // still missing can be asked for again.
    listing_->named.assign(xxldArray_.size(), false);
    listMarkers();
}

void kpPicCurView::listMarkers() {
    for (;;) {
        const bool whole = listSomeMarkers(listingTurnSeconds);
        // Asking after each turn lets the first texts be fetched while the rest of a long set is
        // still waiting.
        askForTexts();
        if (!listing_) return; // ended meanwhile
        if (whole) {
            listing_.reset();
            return;
        }
        std::weak_ptr<ui::View> self = weak_from_this();
        if (self.expired()) continue; // not held where the loop could look: all now
        listingTimer_ = foundation::RunLoop::main().schedule(0, [self] {
            auto view = self.lock();
            if (!view) return;
            auto& chart = static_cast<kpPicCurView&>(*view);
            chart.listingTimer_ = 0;
            if (chart.listing_) chart.listMarkers();
        });
        return;
    }
}

bool kpPicCurView::listSomeMarkers(double seconds) {
    MarkerListing& l = *listing_;
    ZELTCRS& set = *l.set;
    // Others may have moved the set's cursor since the last turn.
    if (!set.moveToIndex(l.next)) return true;
    const auto began = std::chrono::steady_clock::now();
    int sinceLook = 0;
    for (; set.currentRecord() < set.rowsAffected(); set.fetchNext()) {
        // The clock is first read when record 4097 of the turn comes up. That record is not listed
        // yet, so it becomes l.next if the turn ends here; otherwise the count restarts at 1 for
        // it.
        if (++sinceLook > kRecordsPerLook) {
            sinceLook = 1;
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
            if (spent.count() >= seconds) {
                l.next = set.currentRecord();
                return false;
            }
        }
        // Every so many records, the index makes room for as many new
        // markers in the rest of the set as there were so far: a set of
        // millions of different markers fills a table of its size, not a
        // dozen smaller ones before it.
        if (const int read = set.currentRecord() - l.first; read > 0 && read % kReserveEvery == 0) {
            // If 65536 records brought 16384 new markers and 655360 are left, room is made for
            // 163840 more.
            const std::size_t added = xxldArray_.size() - l.listed;
            const auto left = std::size_t(set.rowsAffected() - set.currentRecord());
            markerIndex_.reserve(xxldArray_.size() + std::size_t(double(left) * double(added) / read));
        }
        // A marker already listed is found by its texts alone; only a new
        // one is made. A set names its markers mostly in the order they
        // were listed (the same set at each refresh), or one of them over
        // and over: the previous record's marker and the one listed after
        // it are tried before the index.
        kpMarkerRecord& record = l.record;
        record.read(set);
        std::optional<std::uint32_t> held;
        // Both shortcuts compare texts directly and so spare the hash, which the record works out
        // only when asked.
        if (l.last && record.names(l.lastTexts))
            held = l.last;
        else if (l.last && *l.last + 1 < xxldArray_.size() && record.names(xxldArray_.texts(*l.last + 1)))
            held = *l.last + 1;
        else
            held = markerIndex_.find(record.hash(),
                                     [&](std::uint32_t place) { return record.names(xxldArray_.texts(place)); });
        // The new marker's place is the list's size before the add. The list, the index,
        // textToAsk_ and named must all grow together here, since one place number is used in all
        // of them.
        if (!held) {
            held = std::uint32_t(xxldArray_.size());
            xxldArray_.add(record.marker(set));
            markerIndex_.insert(record.hash(), *held);
            textToAsk_.push_back(false);
            l.named.push_back(false);
        }
        // The views are taken from the list rather than the record, whose buffers the next read
        // overwrites.
        if (held != l.last) l.lastTexts = xxldArray_.texts(*held);
        l.last = held;
        // A known marker whose text is still missing is asked for again (the
        // list does not take a second copy); a fetched one is left as it is.
        // However often a set names a marker, its text is asked once.
        if (l.named[*held]) continue;
        l.named[*held] = true;
        // A marker already waiting in the queue from an earlier set is not queued twice.
        if (!xxldArray_.hasContent(*held) && !textToAsk_[*held]) {
            textToAsk_[*held] = true;
            textsToAsk_.push(*held);
        }
    }
    l.next = set.currentRecord();
    return true;
}

void kpPicCurView::stopListing() {
    if (listingTimer_) foundation::RunLoop::main().cancel(listingTimer_);
    listingTimer_ = 0;
    listing_.reset();
}

void kpPicCurView::clearMarkers() {
    // First, because the listing holds views into the blocks the next line frees and place numbers
    // that would no longer exist.
    stopListing();
    xxldArray_.clear();
    markerIndex_.clear();
    textsToAsk_.clear();
    textToAsk_.clear();
    // The asks out were for markers no longer listed: they hold back none
    // of the next list's.
    textAsks_.clear();
}

void kpPicCurView::askForTexts() {
    // A request that was destroyed without an answer would otherwise hold its slot for good.
    std::erase_if(textAsks_, [](const std::weak_ptr<ZELBaseRequest>& ask) { return ask.expired(); });
    // At most kTextAsksAtOnce requests are out at a time; responds calls this again as each one
    // ends, which works the queue off.
    while (textAsks_.size() < kTextAsksAtOnce && !textsToAsk_.empty()) {
        const std::uint32_t index = textsToAsk_.pop();
        // Cleared as the marker leaves the queue, so that a later set can queue it again if this
        // request fails.
        textToAsk_[index] = false;
        if (xxldArray_.hasContent(index)) continue; // came meanwhile
        const kpMarkerList::Texts marker = xxldArray_.texts(index);
        // A request that could not be made takes no slot, and its marker waits until another set
        // names it.
        if (auto ask = askForText(std::string(marker.id), std::string(marker.date))) textAsks_.push_back(ask);
    }
}

void kpPicCurView::reqXXLD(const std::string& newsId, const std::string& date) {
    askForText(newsId, date);
}

std::shared_ptr<ZELBaseRequest> kpPicCurView::askForText(const std::string& newsId, const std::string& date) {
    if (xxldArray_.empty() || !stock()) return nullptr;
    auto request =
        ZELRequest_F10_XXLD_Content::requestWithObserver(this, stock()->strCode, stock()->market, newsId, date);
    if (request) askAboutShown(request);
    return request;
}

void kpPicCurView::takeText(ZELRequest_F10_XXLD_Content& text) {
    // A text asked while another stock was shown is dropped.
    if (!answersShown(text)) return;
    // The cast also gives null for a request that ended without a response, so a failure stops
    // here.
    auto* result = dynamic_cast<ZELResponse_F10*>(text.response.get());
    if (!result || result->infoContent.empty()) return;
    const ZELInfoDictionary& first = result->infoContent.front();
    if (!first.has("nr") || !stock()) return;
    const std::string& content = first.text("nr");
    // The list is searched because the index needs the title and time as well, which a text
    // request is not given.
    for (std::size_t place = 0; place < xxldArray_.size(); ++place) {
        const kpMarkerList::Texts marker = xxldArray_.texts(place);
        if (marker.id == text.newsID) {
            xxldArray_.setContent(place, content);
            // Reveals the buttons whose markers carry this time, now that there is a text to show.
            setXxldTime(std::string(marker.time));
            break;
        }
    }
}

std::string kpPicCurView::shownSubject(const ZELBaseRequest&) const {
    return kpStockSubject(stock().get());
}

void kpPicCurView::sendPackage() {
    if (!stock()) return;
    ZELManager::sharedZELManager().SendRequest(ZELRequest_StockFschart::requestWithObserver(
        this, stock()->strCode, stock()->market, 0, kpMissingValue));
}

void kpPicCurView::responds(ZELBaseRequest& request) {
    // Handled before the success check further down, because a failed text request must free its
    // slot as well.
    if (auto* text = dynamic_cast<ZELRequest_F10_XXLD_Content*>(&request)) {
        takeText(*text);
        // Answered or failed: the next text waiting may be asked for.
        std::erase_if(textAsks_, [&](const std::weak_ptr<ZELBaseRequest>& ask) {
            return ask.expired() || ask.lock().get() == &request;
        });
        askForTexts();
        return;
    }
    auto* minutes = dynamic_cast<ZELRequest_StockFschart*>(&request);
    if (!minutes || !request.response || !request.response->bsucess) return;
    auto* result = dynamic_cast<ZELResponse_StockFschart*>(request.response.get());
    if (!result || result->zelSet.empty() || !result->zelSet.front()) return;
    // A set whose first field has this name brings no minutes, so the chart is left as it is.
    if (result->zelSet.front()->getFieldNameAtIndex(0) == "ER_String") return;
    // The minutes are not read from the response here: setMinData fills them, and this brings
    // axes, margins and picture up to date.
    updateResult();
}

ui::Button* kpPicCurView::markerButton(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

// Moves the button of each listed marker to its minute and hides the buttons beyond the list. It
// reveals buttons whose time matches but does not hide the others, so those shown earlier stay
// visible.
void kpPicCurView::placeMarkerButtons(bool showMatching, const std::optional<std::string>& time) {
    const bool hk = stock() && stock()->market == 3;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ui::Button& button = *buttons_[i];
        if (i >= xxldArray_.size()) {
            button.setHidden(true);
            continue;
        }
        const std::string_view markerTime = xxldArray_.texts(i).time;
        const std::int32_t m = ZELLeadingInt(std::string(markerTime));
        // Turns minutes of the day into HHMM and adds one: 570 becomes 570 + 9 * 40 + 1 = 931,
        // since each full hour is worth 100 instead of 60.
        const std::int32_t hhmm = m + (m / 60) * 40 + 1;
        const std::int32_t x = pos2X(KTGoods::min2Pos(std::int16_t(hhmm), hk));
        button.setCenter({double(x), double(topP + 20)});
        if (showMatching && time && markerTime == *time) button.setHidden(false);
    }
}

void kpPicCurView::setXxldTime(const std::optional<std::string>& time) {
    if (!time) return;
    placeMarkerButtons(true, time);
    setNeedsDisplay();
}

void kpPicCurView::showXXLD(ui::Button* button) {
    if (!button || button->isHidden()) return;
    const int index = button->tag() - kMarkerButtonTag;
    if (index < 0 || std::size_t(index) >= xxldArray_.size()) return;
    // The content is null until the text has come, and a tap then shows nothing.
    if (const std::string* content = xxldArray_.content(std::size_t(index)))
        ShowMessageAlert("信息地雷", *content);
}

void kpPicCurView::doPopXXLD() {
    if (!xxldArray_.empty())
        if (const std::string* content = xxldArray_.content(0)) ShowMessageAlert("信息地雷", *content);
}

void kpPicCurView::answerCame(bool failed) {
    const LastAnswer now = failed ? LastAnswer::Failed : LastAnswer::Answered;
    // Refreshes that end like the one before cause no repaint; the state matters only for the
    // words shown in place of the lines.
    if (now == lastAnswer_) return;
    lastAnswer_ = now;
    setNeedsDisplay();
}

std::string kpPicCurView::statusText() const {
    if (!stock() || (minsResult_ && !minsResult_->empty())) return {};
    // Asked before the last answer: a long set may have been answered already while its minutes
    // are still being read, and the chart would then claim to have no data.
    if (minReading_) return kLoadingText; // the minutes come in a turn or two
    switch (lastAnswer_) {
    case LastAnswer::Failed:
        return kFailedText;
    case LastAnswer::Answered:
        // Before the first trade of the day, or an answer without rows.
        return kNoDataText;
    default:
        return kLoadingText;
    }
}

bool kpPicCurView::cleanStockInfo() {
    // Forgets the last answer and the markers; the stock, its minutes and the axes are kept.
    lastAnswer_ = LastAnswer::None;
    clearMarkers();
    for (auto& button : buttons_)
        button->setHidden(true);
    ZELManager::sharedZELManager().removeObserver(this);
    return true;
}

void kpPicCurView::onTwoTap(gfx::Point) {
    if (delegate_) delegate_->changeViewSize();
}

// ---- Layout and the rotation hint

void kpPicCurView::layoutSubviews() {
    // Before calcTB, which measures the labels of the axes worked out here to find the left
    // margin.
    calcMM();
    calcTB();
    // The cross-hair draws down to the volume area's bottom.
    if (checkView_) checkView_->setFrame({0, 0, bounds().width(), double(std::max(bottomV + 1, 0))});
    setNeedsDisplay();
    // With false the buttons only follow the new geometry; none is revealed.
    placeMarkerButtons(false, std::nullopt);
    placeRotateHint();
}

void kpPicCurView::showRotateHint() {
    if (rotateHintShown) return;
    // Set before the tip is made, so the hint is used up even when the chart is in landscape and
    // the tip is sent away at once.
    rotateHintShown = true;
    auto tip = kpTipView::initWithImageName("tip_rotate.png");
    tip->setTag(kRotateTipTag);
    addSubview(tip);
    placeRotateHint();
    // Looked up again because placeRotateHint may have removed the tip already.
    if (auto* still = dynamic_cast<kpTipView*>(viewWithTag(kRotateTipTag)))
        still->removeFromSuperview("removeRotateTip", false);
}

void kpPicCurView::placeRotateHint() {
    auto* tip = dynamic_cast<kpTipView*>(viewWithTag(kRotateTipTag));
    if (!tip) return;
    if (!isPortrait()) {
        tip->removeFromSuperview("removeRotateTip", true);
        return;
    }
    // Across the middle of the screen, at the chart's middle height.
    tip->setCenter({tip->center().x, bounds().height() / 2});
    gfx::Rect f = tip->frame();
    // The tip is centred on the screen, not the chart, so the chart's own x is taken off: a screen
    // of 320, a tip of 200 and a chart at 10 give 60 - 10 = 50.
    f.origin.x = (Settings().screenWidth - f.width()) / 2 - frame().x();
    f.origin.y = std::floor(f.origin.y);
    tip->setFrame(f);
}

// ---- Drawing

std::array<const char*, 4> kpPicCurView::timeLabels(const kpLineGoodsInfo* info) {
    // IsZS is asked first, so its hours win where IsHK holds too; a null info gets the last set.
    if (info && info->IsZS()) return {"09:15", "11:30", "13:00", "15:15"};
    if (info && info->IsHK()) return {"09:30", "12:00", "13:00", "16:00"};
    return {"09:30", "11:30", "13:00", "15:00"};
}

std::int32_t kpPicCurView::lunchX() const {
    // Here the break does not fall in the middle of the day: 12:00 is 150 minutes after 09:30, and
    // that index gives the x. Elsewhere the middle of the chart is used.
    if (goodsInfo() && goodsInfo()->IsHK()) return dataArrayIndex2Pos(HHMMToMinutes(1200) - HHMMToMinutes(930));
    return (left + right) / 2;
}

void kpPicCurView::drawTimeLabels() {
    const auto labels = timeLabels(goodsInfo().get());
    const gfx::Color color = MyColor::rgbText();
    const std::int32_t middle = lunchX();
    DrawTextAt(labels[0], left, bottomV, right <= 300 ? kAnchorHCenter : 0, color, 0);
    DrawTextAt(labels[3], right, bottomV, kAnchorRight, color, 0);
    DrawTextAt(labels[1], middle - 2, bottomV, kAnchorRight, color, 0);
    DrawTextAt(labels[2], middle + 2, bottomV, 0, color, 0);
}

void kpPicCurView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    kpPicView::drawRect(ctx, rect);
    if (!stock()) return;
    GraphicsContextScope scope(ctx);
    if (minsResult_ && !minsResult_->empty()) {
        const auto& points = *minsResult_;
        const bool smooth = Settings().systemVersion <= 0 || Settings().systemVersion >= 4;
        // However many minutes, a few per pixel column reach the paths, and
        // none past the right edge after the first there.
        const std::int32_t beyond = std::int32_t(bounds().width()) + 2;
        ctx.setLineWidth(1);
        // The average is stroked before the price, so the price line lies on top where they cross.
        kpChartStroke average(ctx, smooth), price(ctx, smooth);
        {
            kpColumnLine line(average, beyond);
            for (std::size_t i = 0; i < points.size(); ++i)
                if (!line.lineTo(pos2X(std::int32_t(i)), price2Y(points[i].avePrice))) break;
        }
        average.stroke(MyColor::rgbLine2());
        {
            kpColumnLine line(price, beyond);
            for (std::size_t i = 0; i < points.size(); ++i)
                if (!line.lineTo(pos2X(std::int32_t(i)), price2Y(points[i].price))) break;
        }
        price.stroke(MyColor::rgbLine1());

        // The volume lines of one x and colour all start at the bottom: the
        // longest up and the longest down paint what all of them paint.
        kpChartStroke rise(ctx, false), fall(ctx, false), equal(ctx, false);
        kpChartStroke* const strokes[3] = {&rise, &fall, &equal};
        // `low` is the smallest y, thus the highest point on the screen, and `high` the largest.
        // Each colour has its own entry, since minutes of different colours can share a column.
        struct Reach {
            bool any = false;
            std::int32_t low = 0, high = 0;
        } reach[3];
        std::int32_t column = 0;
        const auto flush = [&] {
            for (int c = 0; c < 3; ++c) {
                if (!reach[c].any) continue;
                strokes[c]->segment(column, bottomV - 1, column, reach[c].low);
                if (reach[c].high != reach[c].low) strokes[c]->segment(column, bottomV - 1, column, reach[c].high);
                reach[c] = {};
            }
        };
        // The first minute has none before it and is coloured against the close, the middle of the
        // axis.
        std::int32_t previous = axePrice[2];
        for (std::size_t i = 0; i < points.size(); ++i) {
            const kpMinute& m = points[i];
            if (m.volume > 0) {
                const std::int32_t x = pos2X(std::int32_t(i));
                // Lines are gathered while x stays the same and handed on when it changes; the
                // very first flush finds nothing gathered.
                if (x != column) {
                    flush();
                    if (x > beyond) break;
                    column = x;
                }
                // The colour follows the price against the previous minute: 0 rise, 1 fall, 2
                // equal, in the order of `strokes`.
                const int c = m.price > previous ? 0 : m.price < previous ? 1 : 2;
                const std::int32_t y = volumn2Y(m.volume);
                if (!reach[c].any) {
                    reach[c] = {true, y, y};
                } else {
                    reach[c].low = std::min(reach[c].low, y);
                    reach[c].high = std::max(reach[c].high, y);
                }
            }
            // Outside the volume test, so that a minute without trades still counts as the
            // previous price.
            previous = m.price;
        }
        // The last column has no successor to trigger its flush. After the break above nothing is
        // left, and this does nothing.
        flush();
        rise.stroke(MyColor::rgbRise());
        fall.stroke(MyColor::rgbFall());
        equal.stroke(MyColor::rgbEqual());
    } else {
        // Beside the side panel the chart is narrow: the words may take two
        // lines.
        DrawTextInRectWrapped(statusText(), {double(left), double((topP + bottomP) / 2 - 20), double(right - left), 40},
                              kAnchorHCenter, MyColor::rgbText(), 1);
    }
    drawTimeLabels();
}

// Needs goods info, which drawCheck has tested before calling.
void kpPicCurView::drawCheckBox(gfx::Context& ctx, std::int32_t x, const kpMinute& point) {
    const auto& info = *goodsInfo();
    // The box stands on the side away from the cross-hair. With left 60 and right 318 the middle
    // is 189: a line at 200 puts it at 60, one at 100 puts it at 228. checkBoxArea must choose the
    // same side, or the box would be painted outside the area given for it.
    const std::int32_t x0 = (left + right) / 2 < x ? left : right - 90;
    ctx.setShouldAntialias(false);
    ctx.setFillColor(gfx::Color::black().withAlpha(0.75));
    ctx.fillRect({double(x0), double(topP), 90, 100});
    ctx.setStrokeColor(MyColor::rgbBorder());
    ctx.setLineWidth(1);
    ctx.strokeRect({double(x0), double(topP), 90, 100});
    static const std::pair<const char*, std::int16_t> rows[] = {{"价格", kpFieldVal::kPrice},
                                                               {"涨跌", kpFieldVal::kChange},
                                                               {"涨幅", kpFieldVal::kChangePercent},
                                                               {"现手", kpFieldVal::kVolume},
                                                               {"时间", kpFieldVal::kTime}};
    kpFieldVal cell;
    cell.setFont(1);
    for (std::size_t i = 0; i < 5; ++i) {
        // Five rows of 20 fill the box's height of 100.
        const std::int32_t y = topP + 20 * std::int32_t(i);
        DrawTextAt(rows[i].first, x0 + 3, y, 0, MyColor::rgbText(), 1);
        cell.setKLineMinValue(point, info.close(), rows[i].second, info.precision(), info.magnification());
        cell.drawAt(x0 + 88, y, kAnchorRight);
    }
}

void kpPicCurView::drawCheck(gfx::Context& ctx) {
    // Guards the look-up further down: the position may lie past the end once a shorter set has
    // replaced the minutes.
    if (checkPos < 0 || checkPos >= getDataSize()) return;
    GraphicsContextScope scope(ctx);
    const std::int32_t x = pos2X(checkPos - first);
    ctx.setLineWidth(1);
    const gfx::Color grey = gfx::Color::white(0.5);
    DrawLine(ctx, x, topP, x, bottomP, grey);
    DrawLine(ctx, x, topV, x, bottomV, grey);
    // In portrait the values go to the observer through reportCheck, so no box is drawn.
    if (!goodsInfo() || isPortrait()) return;
    DrawLine(ctx, x, topP, x, bottomP - 1, MyColor::rgbMemo());
    DrawLine(ctx, x, topV, x, bottomV - 1, MyColor::rgbMemo());
    // Only where the strip being painted meets the box (checkAreas).
    if (ctx.clipBoundingBox().intersects(checkBoxArea(x)))
        drawCheckBox(ctx, x, (*minsResult_)[std::size_t(checkPos)]);
}

gfx::Rect kpPicCurView::checkBoxArea(std::int32_t x) const {
    const double x0 = (left + right) / 2 < x ? left : right - 90;
    // One unit wider than the 90 by 100 box on each side, to take in the outer half of its border.
    return {x0 - 1, double(topP - 1), 92, 102};
}

std::vector<gfx::Rect> kpPicCurView::checkAreas(std::int32_t index) const {
    // A position without a minute gives one tiny area in the corner, so the result is never empty.
    if (index < 0 || index >= getDataSize()) return {{0, 0, 1, 1}};
    const double x = pos2X(index - first);
    // Each strip reaches 2 to either side of the line, which is 1 wide.
    std::vector<gfx::Rect> areas = {{x - 2, double(topP), 4, double(bottomP - topP + 1)},
                                    {x - 2, double(topV), 4, double(bottomV - topV + 1)}};
    if (goodsInfo() && !isPortrait()) areas.push_back(checkBoxArea(std::int32_t(x)));
    return areas;
}

void kpPicCurView::reportCheck() {
    // The counterpart of the box in drawCheck: values are reported in portrait only.
    if (!checkObserver() || !goodsInfo() || !isPortrait()) return;
    if (checkPos < 0 || checkPos >= getDataSize()) return;
    const kpLineGoodsInfo& info = *goodsInfo();
    const kpMinute& point = (*minsResult_)[std::size_t(checkPos)];
    char time[32];
    // The time is HHMM, so 935 splits into 9 and 35 and reads 09:35.
    std::snprintf(time, sizeof time, "时间 %02d:%02d", point.time / 100, point.time % 100);
    checkObserver()->checkValueUpdated2(priceText(info.close(), info), priceText(point.price, info),
                                        priceText(info.high(), info), priceText(info.low(), info),
                                        priceText(std::int64_t(point.price) - info.close(), info), time);
}

// ---- Touches

void kpPicCurView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    // The base class moves checkPos. Comparing it with the former value keeps a finger that slides
    // within one minute from reporting the same values again.
    const std::int32_t before = checkPos;
    kpPicView::touchesBegan(touches, event);
    if (checkPos != before && checkPos >= 0) reportCheck();
}

void kpPicCurView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    const std::int32_t before = checkPos;
    kpPicView::touchesMoved(touches, event);
    if (checkPos != before && checkPos >= 0) reportCheck();
}

void kpPicCurView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    kpPicView::touchesEnded(touches, event);
    // The overlay is hidden once the base class has dealt with the end of the touch; a cancelled
    // touch is treated the same way.
    showCheckView(false);
}

void kpPicCurView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    kpPicView::touchesCancelled(touches, event);
    showCheckView(false);
}
