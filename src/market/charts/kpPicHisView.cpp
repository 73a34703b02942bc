/*
 * Draws the candle chart of a stock: candles and moving averages in the upper part, a scrolling
 * indicator pane below, and the controls for period, indicator and zoom. sendPackage asks for the
 * stock, period and indicator now chosen; responds sorts the sets of the answer into header, bars
 * and indicator values, and updateResult then derives the visible window and the price range
 * through calcMM. The window is [first, last_) in bar numbers, and drawing, cross-hair and pane
 * work from it. Geometry comes from calcTB, which has to run before calcMM because the number of
 * bars that fit depends on left and right. The indicator values sit in one dictionary, kIndArray_,
 * shared with the moving averages and the pane.
 */
#include "market/charts/kpPicHisView.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "market/charts/kpChartNumbers.h"
#include "market/charts/kpFieldVal.h"
#include "market/charts/kpIndicators.h"
#include "market/charts/kpKlineSets.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELManager.h"
#include "quote/ZELRequestsQuote.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"
#include "shell/ShellFunctions.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Event.h"
#include "ui/Label.h"
#include "ui/Toolbar.h"
#include "ui/Touch.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Period {
    const char* title;
    std::int32_t code;
};
// The order matters: indices 0 to 3 are the minute periods, and drawCheckBox and reportCheck test
// periodIndex_ < 4 to show a time instead of a date. A new period also has to keep the table as
// long as kPeriodCount, which bounds the index in periodTitle and periodCode.
constexpr Period kPeriods[] = {{"5分", 0x101},  {"15分", 0x103}, {"30分", 0x106}, {"60分", 0x10c},
                               {"日线", 0x201}, {"周线", 0x301}, {"月线", 0x401}};

// Prices are integers scaled by the header's magnification: 12340 with magnification 1000 and
// precision 2 gives "12.34". A magnification of zero or less counts as 1, so there is no division
// by zero, and a precision other than 2 prints three decimals.
std::string priceText(std::int64_t value, const kpLineGoodsInfo& info) {
    const double m = info.magnification() > 0 ? info.magnification() : 1;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, info.precision() == 2 ? "%.2f" : "%.3f", double(value) / m);
    return buffer;
}

std::shared_ptr<ui::Button> toolButton(const char* image, int tag) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTag(tag);
    // Without its picture the button is still returned, just without a background. The two wide
    // buttons stretch the picture from its 8-point left cap so that the ends keep their shape.
    if (auto picture = gfx::Image::named(image)) {
        if (tag == kpPicHisView::kPeriodButtonTag || tag == kpPicHisView::kIndicatorButtonTag)
            picture = picture->stretchable(8, 0);
        button->setBackgroundImage(picture, ui::ControlState::Normal);
    }
    button->setShowsTouchWhenHighlighted(true);
    return button;
}

// A null text leaves the label without one; checkLabel_ starts that way and gets its text in
// reportCheck.
std::shared_ptr<ui::Label> whiteLabel(const char* text, int tag) {
    auto label = ui::View::create<ui::Label>(gfx::Rect{});
    label->setTag(tag);
    if (text) label->setText(text);
    label->setTextColor(gfx::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(*FontForType(1));
    label->setBackgroundColor(std::nullopt);
    return label;
}

// The quote row of an answer's first set: every column a field, packed
// decimals written as decimals.
ZELStock rowOf(ZELTCRS& set) {
    ZELStock row;
    row.fields.emplace();
    set.fetchFirst();
    for (int i = 0; i < set.fieldCount(); ++i)
        row.fields->push_back(ZELField{set.getFieldNameAtIndex(i), ZELColumnText(set, i)});
    return row;
}

} // namespace

// An index outside the table gives an empty title here and code 0 in periodCode, so callers need
// no check of their own.
std::string_view kpPicHisView::periodTitle(std::int32_t index) {
    if (index < 0 || index >= kPeriodCount) return {};
    return kPeriods[index].title;
}

std::int32_t kpPicHisView::periodCode(std::int32_t index) {
    if (index < 0 || index >= kPeriodCount) return 0;
    return kPeriods[index].code;
}

kpPicHisView::kpPicHisView(const gfx::Rect& frame)
    : kpPicView(frame), indMA_(std::make_unique<kpInd_MA>()), kIndArray_(std::make_shared<kpIndDictionary>()) {
    isHis = true;
    setMultipleTouchEnabled(true);
    setBackgroundColor(gfx::Color::blue());
    setKeepsDrawing(true);
    // The averages and the pane get the same kIndArray_ pointer, so a set read into it reaches
    // both, and forgetBars empties both by clearing it in place.
    indMA_->setIndCalcDelegate(this);
    indMA_->setField(kpFieldVal::kPrice);
    indMA_->setKIndArray(kIndArray_);

    periodButton_ = toolButton("blackbutton.png", kPeriodButtonTag);
    periodButton_->setTitle(std::string(periodTitle(periodIndex_)), ui::ControlState::Normal);
    periodButton_->titleLabel().setFont(*FontForType(1));
    periodButton_->addTarget(this, &kpPicHisView::changePeriod, ui::ControlEvents::TouchUpInside);
    scrollView_ = ui::View::create<kpIndScrollView>(gfx::Rect{});
    scrollView_->setOwner(this);
    scrollView_->setkIndArray(kIndArray_);
    tempIndIndex_ = scrollView_->currIndex;
    indicatorButton_ = toolButton("blackbutton.png", kIndicatorButtonTag);
    indicatorButton_->setTitle(std::string(kpIndicatorTitle(scrollView_->currIndex)), ui::ControlState::Normal);
    indicatorButton_->titleLabel().setFont(*FontForType(1));
    indicatorButton_->addTarget(this, &kpPicHisView::changeIndex, ui::ControlEvents::TouchUpInside);
    periodLabel_ = whiteLabel("周期:", kPeriodLabelTag);
    indicatorLabel_ = whiteLabel("指标:", kIndicatorLabelTag);
    zoomInButton_ = toolButton("zoomin.png", kZoomInTag);
    zoomInButton_->addTarget(this, &kpPicHisView::zoomIn, ui::ControlEvents::TouchUpInside);
    zoomOutButton_ = toolButton("zoomout.png", kZoomOutTag);
    zoomOutButton_->addTarget(this, &kpPicHisView::zoomOut, ui::ControlEvents::TouchUpInside);
    checkLabel_ = whiteLabel(nullptr, kCheckLabelTag);
    checkLabel_->setHidden(true);

    // The scroll view goes in first so that the buttons and labels added after it lie above it.
    addSubview(scrollView_);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             periodButton_, indicatorButton_, periodLabel_, indicatorLabel_, zoomInButton_, zoomOutButton_,
             checkLabel_})
        addSubview(v);
    installCheckView();
}

kpPicHisView::~kpPicHisView() {
    // The wheel holds this chart as data source and delegate, and the Done button's closure
    // captures it, so an open picker has to go before the chart does.
    closePicker();
}

// ---- Stock and header

void kpPicHisView::setStock(std::shared_ptr<stockSelf> stock) {
    // Both answers are needed before the base call: stock is moved from there, and shown has to be
    // compared while it still is the previous stock.
    const bool none = !stock;
    const auto& shown = kpPicView::stock();
    const bool another = none || !shown || shown->strCode != stock->strCode || shown->market != stock->market;
    kpPicView::setStock(std::move(stock));
    // A window of 0 to 0 makes the next calcMM start again at the newest bars, even when the same
    // stock is set once more and its bars are kept.
    first = last_ = 0;
    if (none) {
        days_ = 0;
        axePrice = {};
        auxVolume = {};
    }
    // Another stock's candles never stand under this one's name.
    if (another) forgetBars();
}

// Returns the chart to its state before any answer: with both answer flags down, statusText says
// that it is loading. The dictionary is cleared, not replaced, because the averages and the pane
// hold the same pointer.
void kpPicHisView::forgetBars() {
    klineArray_.clear();
    kIndArray_->clear();
    lastAnswerFailed_ = false;
    answeredWithoutBars_ = false;
    days_ = 0;
    clearWindow();
    redraw();
}

void kpPicHisView::clearWindow() {
    first = last_ = 0;
    axePrice = {};
    scrollView_->setLeftPos(left, 0, 0, widthPerDay_);
}

// Spreads the header to whatever formats prices. A null header sets magnification and precision to
// 0, and the pane gets a bare pointer that gives it no ownership. setHisData reads nothing until a
// header with a non-zero magnification is here.
void kpPicHisView::setgoodsInfo(std::shared_ptr<kpLineGoodsInfo> info) {
    kpPicView::setGoodsInfo(info);
    indMA_->setMagnification(info ? info->magnification() : 0);
    indMA_->setPrecision(info ? info->precision() : 0);
    scrollView_->setGoodsInfo(info.get());
    setNeedsDisplay();
}

bool kpPicHisView::cleanStockInfo() {
    ZELManager::sharedZELManager().removeObserver(this);
    return true;
}

// ---- Period and indicator

void kpPicHisView::setPeriodIndex(std::int32_t index) {
    if (index < 0 || index >= kPeriodCount) return;
    const bool another = index != periodIndex_;
    periodIndex_ = index;
    periodButton_->setTitle(std::string(periodTitle(index)), ui::ControlState::Normal);
    if (another) forgetBars();
}

std::int32_t kpPicHisView::getIndType() const {
    return scrollView_->getIndType();
}

std::int32_t kpPicHisView::getIndTypeIndex() const {
    return scrollView_ ? scrollView_->currIndex : -1;
}

void kpPicHisView::setIndTypeIndex(std::int32_t index) {
    if (index < 0 || index >= kpIndicatorPaneCount) return;
    // The pane takes the index first because updateIndex reads the button title from its
    // currIndex.
    scrollView_->setIndTypeIndex(index);
    updateIndex();
    scrollView_->loadPageWithId(index, 1);
}

void kpPicHisView::updateIndex() {
    indicatorButton_->setTitle(std::string(kpIndicatorTitle(scrollView_->currIndex)), ui::ControlState::Normal);
}

// ---- Requests and answers

void kpPicHisView::sendPackage() {
    // Without a stock there is nothing to ask for. The period and indicator placed in the request
    // are the ones shownSubject names, so a further choice that changes the answer has to go into
    // both.
    if (!stock()) return;
    auto request = ZELRequest_kline::requestWithObserver(this);
    request->strCode = stock()->strCode;
    request->market = stock()->market;
    request->klnPeriod = getPeriod();
    request->count = getCount();
    request->direct = 1;
    request->ind = getIndType();
    askAboutShown(request);
}

// Joins stock, period and indicator with bars into one text. Changing one of the three changes the
// text, which is how an answer to an earlier question is told from the current one.
std::string kpPicHisView::shownSubject(const ZELBaseRequest&) const {
    return kpStockSubject(stock().get()) + "|" + std::to_string(getPeriod()) + "|" + std::to_string(getIndType());
}

// Handles an answer in three steps: drop it if the chart has moved on, note whether it failed,
// then read its sets. Requests of another kind leave kline and result null and go straight to the
// hand-back at the end.
void kpPicHisView::responds(ZELBaseRequest& request) {
    auto* kline = dynamic_cast<ZELRequest_kline*>(&request);
    // The answer to an earlier question (another stock, period or
    // indicator) is dropped, failed or not: the request for what the chart
    // shows now is out and hands the refresh back.
    if (kline && !answersShown(*kline)) return;
    auto* result = kline ? dynamic_cast<ZELResponse_kline*>(request.response.get()) : nullptr;
    // A lost answer keeps the bars drawn; without any, the chart says so.
    const bool failed = kline && (!request.response || !request.response->bsucess);
    // The flag matters to the picture just while there are no bars, since statusText is empty
    // otherwise; hence the redraw only for days_ == 0.
    if (failed != lastAnswerFailed_ && kline) {
        lastAnswerFailed_ = failed;
        if (days_ == 0) setNeedsDisplay();
    }
    if (result && result->bsucess) {
        for (std::size_t i = 0; i < result->zelSet.size(); ++i) {
            ZELTCRS* set = result->zelSet[i].get();
            if (!set) continue;
            set->fetchFirst();
            if (set->getFieldNameAtIndex(0) == "ER_String") return;
            const std::string info = set->RecordsetInfo().value_or("");
            // The first set is the quote row and has to be read before the others: setHisData
            // needs the magnification it brings and ignores sets without it.
            if (i == 0) {
                const ZELStock row = rowOf(*set);
                setgoodsInfo(kpLineGoodsInfo::initWithObject(&row));
            } else if (info.empty() || info.find("hq.zx") != std::string::npos) {
                if (goodsController_) goodsController_->setTitleQuoteViewData(*set);
            } else {
                setHisData(set);
            }
        }
        // Runs once after all sets are in, so that calcMM sees the bars together with their
        // averages when it finds the price range.
        updateResult();
    }
    if (goodsController_) goodsController_->resendPackage(&request, hisController_);
}

// Tells whether the set's current record holds a value in that column; a null set or an empty name
// counts as no value.
bool kpPicHisView::getCorrect(ZELTCRS* set, std::string_view fieldName) {
    if (!set || fieldName.empty()) return false;
    const int column = set->fieldsIndexWithName(fieldName);
    return kpColumnInteger(*set, column) != kpMissingValue;
}

void kpPicHisView::setHisData(ZELTCRS* set) {
    if (!set || !goodsInfo() || goodsInfo()->magnification() == 0) return;
    const std::string info = set->RecordsetInfo().value_or("");
    // Sends a set to its reader by its info text: a known indicator first, then a bar set, and
    // anything else is ignored. The volume averages are read against klineArray_ as it stands, so
    // the bars have to come before them in the answer.
    if (const kpIndicatorInfo* indicator = kpIndicatorForSet(info)) {
        if (indicator->id == 1)
            readVolumeAverages(*set);
        else
            readIndicator(*set, indicator->key);
    } else if (info.find("hq.kx") != std::string::npos) {
        readBars(*set);
    }
}

void kpPicHisView::readBars(ZELTCRS& set) {
    // The set replaces the bars; one without rows leaves none.
    klineArray_ = kpReadKlineBars(set, goodsInfo()->magnification());
}

void kpPicHisView::readIndicator(ZELTCRS& set, std::string_view key) {
    (*kIndArray_)[std::string(key)] = kpReadIndicatorValues(set, goodsInfo()->magnification());
}

void kpPicHisView::readVolumeAverages(ZELTCRS& set) {
    (*kIndArray_)["VMA"] = kpReadVolumeAverages(set, klineArray_);
}

void kpPicHisView::updateResult() {
    const std::int32_t before = days_;
    // days_ follows klineArray_ here and not in readBars, so between the two calls they can
    // differ. That is why the drawing loops and the cross-hair check against the array's size as
    // well as against the window or days_.
    days_ = std::int32_t(klineArray_.size());
    // Without bars from the server the chart says so instead of waiting.
    if (const bool none = days_ == 0; none != answeredWithoutBars_) {
        answeredWithoutBars_ = none;
        setNeedsDisplay();
    }
    // An empty result clears the window and redraws only if bars were shown before; the status
    // text has already been marked for drawing above.
    if (days_ == 0) {
        // Nothing of the bars shown before stays: the chart says it has none.
        if (before > 0) {
            clearWindow();
            redraw();
        }
        return;
    }
    indMA_->setKIndArray(kIndArray_);
    scrollView_->setkIndArray(kIndArray_);
    calcMM();
    redraw();
}

// The chart and the pane are separate views, so a change of window, bars or cross-hair has to be
// redrawn in both.
void kpPicHisView::redraw() {
    setNeedsDisplay();
    scrollView_->redrawPage();
}

// ---- Geometry

void kpPicHisView::calcTB() {
    const gfx::Rect b = bounds();
    top = 1;
    bottom = std::int32_t(b.height() - 1);
    topP = top + 16;
    const std::int32_t q = 3 * (top + bottom) / 5;
    bottomP = q - 1;
    topV = q + 16;
    bottomV = bottom - (isPortrait() ? 36 : 6);
    left = getAxeWidth() + 1;
    right = std::int32_t(b.width() - 1);
    // This empties the pane's window until calcMM sets it again, so with bars present calcMM has
    // to follow, as it does in layoutSubviews.
    scrollView_->setLeftPos(left, 0, 0, widthPerDay_);
}

// The centre of a slot counted from the window's start, not of a bar number: callers pass bar -
// first. With left 51 and width 5, slot 2 lies at 51 + 10 + 2 = 63.
std::int32_t kpPicHisView::pos2X(std::int32_t i) const {
    return left + i * widthPerDay_ + widthPerDay_ / 2;
}

// The reverse of pos2X: with left 51 and width 5, x 63 gives 12 / 5 = slot 2. It returns -1 left
// of the price area but sets no upper limit, so a point right of the last bar gives a slot without
// one.
std::int32_t kpPicHisView::x2Pos(std::int32_t x) const {
    if (widthPerDay_ <= 0 || x < left) return -1;
    return (x - left) / widthPerDay_;
}

// Fixes the visible window and the price range for it. With left 51, right 319 and width 5, pages
// is 268 / 5 - 2 = 51, so 200 bars show 149 to 199. The window hangs on last_, which zooming
// therefore keeps while older bars come or go at the left.
void kpPicHisView::calcMM() {
    left = getAxeWidth() + 1;
    // As many bars as fit, less two; the zoom buttons lie over the top of
    // the price area.
    pages = std::max(0, (right - left) / widthPerDay_ - 2);
    if (last_ < 1 || last_ > days_) last_ = days_;
    first = last_ - pages;
    // Fewer bars than fit, or a window pushed past the oldest bar, starts at bar 0: 30 bars with
    // pages 51 show 0 to 29.
    if (first <= 0) {
        last_ = std::min(days_, pages);
        first = 0;
    }
    scrollView_->setLeftPos(left, first, last_, widthPerDay_);
    std::int32_t max = 0, min = 0;
    bool any = false;
    for (std::int32_t i = first; i < last_ && std::size_t(i) < klineArray_.size(); ++i) {
        const kpDay& bar = klineArray_[std::size_t(i)];
        // A low of 0 counts as missing and must not pull the range down to zero: lows of 0, 980
        // and 950 give 950. The flag any tells a minimum found from the initial 0.
        if (i == first) {
            max = bar.high;
            if (bar.low != 0) min = bar.low, any = true;
            continue;
        }
        max = std::max(max, bar.high);
        if (bar.low != 0 && (!any || bar.low < min)) min = bar.low, any = true;
    }
    // The moving averages stay inside the price area: the range takes them
    // in.
    auto ma = kIndArray_->find("MA");
    if (ma != kIndArray_->end() && !ma->second.empty()) {
        indMA_->calcMM(first, last_);
        if (indMA_->hasRange()) {
            // The averages come as 64-bit values and the axis is 32-bit, so they are clamped
            // before they are compared. An average minimum of 0 is passed over, like a low of 0.
            const auto clamp32 = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, 0, INT32_MAX)); };
            max = std::max(max, clamp32(indMA_->max()));
            const std::int32_t maMin = clamp32(indMA_->min());
            if (maMin > 0) min = any ? std::min(min, maMin) : maMin;
        }
    }
    // A flat range is widened upwards so that the five axis prices stay apart: 1000 to 1010
    // becomes 1000 to 1040, with axis prices 1040, 1030, 1020, 1010 and 1000.
    if (max - min < 40) max = min + 40;
    axePrice = {max, (min + 3 * max) / 4, (min + max) / 2, (max + 3 * min) / 4, min};
}

// ---- Zoom

void kpPicHisView::zoomIn() {
    // The width grows in steps of 2 and stops at 10 or 11, depending on whether it is even or odd.
    if (widthPerDay_ > 9) return;
    widthPerDay_ += 2;
    calcMM();
    redraw();
}

void kpPicHisView::zoomOut() {
    // Stops at a width of 1 or 2. It must not reach 0, since calcMM divides by it.
    if (widthPerDay_ < 3) return;
    widthPerDay_ -= 2;
    calcMM();
    redraw();
}

// ---- Layout

void kpPicHisView::layoutSubviews() {
    // Has to come first: every frame below is computed from the edges it sets.
    calcTB();
    // The cross-hair draws down to the pane's bottom only: below it (the
    // period and indicator buttons) nothing is repainted as it moves.
    if (checkView_) checkView_->setFrame({0, 0, bounds().width(), double(std::max(bottomV, 0))});
    const double w = bounds().width();
    const double paneHeight = std::max(0, bottomV - bottomP);
    scrollView_->setFrame({0, double(bottomP), w, paneHeight});
    // Three pages wide and exactly as high as the pane, so it scrolls sideways but not up or down.
    scrollView_->setContentSize({3 * w, paneHeight});
    scrollView_->adjustOffset();
    const bool portrait = isPortrait();
    const double y = bottomV + 3;
    periodButton_->setFrame({60, y, 60, 30});
    indicatorButton_->setFrame({220, y, 60, 30});
    periodLabel_->setFrame({10, y, 40, 30});
    indicatorLabel_->setFrame({140, y, 80, 30});
    for (ui::View* v : {static_cast<ui::View*>(periodButton_.get()), static_cast<ui::View*>(indicatorButton_.get()),
                        static_cast<ui::View*>(periodLabel_.get()), static_cast<ui::View*>(indicatorLabel_.get())})
        v->setHidden(!portrait);
    // The date label covers the place of both zoom buttons, and drawMATitle ends its row 10 points
    // left of right - 80. Moving the buttons means moving all three.
    zoomInButton_->setFrame({double(right - 80), double(topP - 13), 26, 26});
    checkLabel_->setFrame({double(right - 80), double(topP - 23), 80, 26});
    zoomOutButton_->setFrame({double(right - 30), double(topP - 13), 26, 26});
    // A new width changes how many bars fit, and calcTB has just emptied the pane's window, so
    // both are worked out again.
    if (days_ > 0) {
        calcMM();
        redraw();
    }
}

// ---- Drawing

void kpPicHisView::drawCandles(gfx::Context& ctx) {
    const std::int32_t w = widthPerDay_, half = w / 2 - 1;
    ctx.setLineWidth(1);
    ctx.setShouldAntialias(false);
    // Rising and unchanged bars: hollow red bodies and their shadows, one
    // path; falling bars: filled bodies, then their shadows.
    ctx.beginPath();
    for (int pass = 0; pass < 3; ++pass) {
        for (std::int32_t i = first; i < last_ && std::size_t(i) < klineArray_.size(); ++i) {
            const kpDay& bar = klineArray_[std::size_t(i)];
            // A bar with a price of 0 is incomplete and leaves its slot empty.
            if (bar.open == 0 || bar.high == 0 || bar.low == 0 || bar.close == 0) continue;
            const bool falling = bar.close < bar.open;
            // Pass 0 takes the rising and unchanged bars, passes 1 and 2 the falling ones.
            if (falling != (pass > 0)) continue;
            const std::int32_t x = pos2X(i - first);
            const std::int32_t yo = price2Y(bar.open), yc = price2Y(bar.close);
            const std::int32_t yh = price2Y(bar.high), yl = price2Y(bar.low);
            const std::int32_t bodyTop = std::min(yo, yc), bodyBottom = std::max(yo, yc);
            if (pass == 1) {
                // The filled bodies of the falling bars.
                if (yo != yc)
                    ctx.addRect({double(x - half), double(bodyTop), double(2 * half), double(bodyBottom - bodyTop)});
                continue;
            }
            // Open and close on the same pixel row make a dash instead of a body. A small fall can
            // end here too: pass 1 skips it and pass 2 draws the dash in the falling colour.
            if (yo == yc) {
                ctx.moveTo(x - half, yo);
                ctx.addLineTo(x + w / 2, yo);
            } else if (!falling) {
                ctx.addRect({double(x - half), double(bodyTop), double(2 * half), double(bodyBottom - bodyTop)});
            }
            // The shadows stop at the body's edges, so that no line crosses a hollow body. y grows
            // downwards, hence the high lies above the body when yh is smaller.
            if (yh < bodyTop) {
                ctx.moveTo(x, yh);
                ctx.addLineTo(x, bodyTop);
            }
            if (yl > bodyBottom) {
                ctx.moveTo(x, bodyBottom);
                ctx.addLineTo(x, yl);
            }
        }
        if (pass == 0) {
            ctx.setStrokeColor(MyColor::rgbRise());
            ctx.strokePath();
        } else if (pass == 1) {
            ctx.setFillColor(MyColor::rgbPicFall());
            ctx.setStrokeColor(MyColor::rgbPicFall());
            ctx.drawPath(gfx::PathDrawingMode::FillStroke);
        } else {
            ctx.setStrokeColor(MyColor::rgbPicFall());
            ctx.strokePath();
        }
        // Each pass starts an empty path, so that its colour does not go over the shapes of the
        // pass before.
        ctx.beginPath();
    }
}

// Empty when there are bars or no stock. A failed answer is reported ahead of an empty one, and
// until an answer comes the text is the loading one.
std::string kpPicHisView::statusText() const {
    if (days_ > 0 || !stock()) return {};
    if (lastAnswerFailed_) return kFailedText;
    return answeredWithoutBars_ ? kNoBarsText : kLoadingText;
}

void kpPicHisView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    kpPicView::drawRect(ctx, rect);
    // The text functions draw on the scope's context: the status, too.
    GraphicsContextScope scope(ctx);
    if (days_ == 0) {
        const std::string status = statusText();
        if (!status.empty())
            DrawTextInRect(status, {double(left), double((topP + bottomP) / 2 - 10), double(right - left), 20},
                           kAnchorHCenter, MyColor::rgbText(), 1);
        return;
    }
    // Averages and candles are kept inside the price area. The clip has to be lifted before the
    // title row, which lies above topP.
    ctx.saveGState();
    ctx.clipToRect({double(left), double(topP), double(right - left), double(bottomP - topP + 1)});
    indMA_->draw(ctx, first, last_);
    drawCandles(ctx);
    ctx.restoreGState();
    // While the cross-hair is on, drawCheck writes this row for the bar under it; drawing it here
    // as well would put two texts on top of each other.
    if (checkPos < 0) drawMATitle(ctx, days_ - 1);
}

void kpPicHisView::drawMATitle(gfx::Context& ctx, std::int32_t bar) {
    // Smaller where the row would run under the zoom buttons.
    indMA_->drawCheckFitting(ctx, 10, 16, bar, right - 80 - 10);
}

// The landscape box of one bar's values. The caller must have checked that there is a header. It
// stands in the half away from the cross-hair: with left 51 and right 469 the middle is 260, so x
// 300 puts it at 51 and x 200 at 379.
void kpPicHisView::drawCheckBox(gfx::Context& ctx, std::int32_t x, const kpDay& bar) {
    const auto& info = *goodsInfo();
    const std::int32_t x0 = (left + right) / 2 < x ? left : right - 90;
    ctx.setShouldAntialias(false);
    ctx.setFillColor(gfx::Color::black().withAlpha(0.75));
    ctx.fillRect({double(x0), double(topP), 90, 130});
    ctx.setStrokeColor(MyColor::rgbBorder());
    ctx.setLineWidth(1);
    ctx.strokeRect({double(x0), double(topP), 90, 130});
    static const std::pair<const char*, std::int16_t> rows[] = {
        {"最高", kpFieldVal::kHigh},  {"最低", kpFieldVal::kLow},    {"开盘", kpFieldVal::kOpen},
        {"收盘", kpFieldVal::kClose}, {"涨跌", kpFieldVal::kChange}, {"涨幅", kpFieldVal::kChangePercent}};
    kpFieldVal cell;
    cell.setFont(1);
    // Six rows of 18 points take up 108, which is where the time or date row below starts; the box
    // height of 130 leaves room for that row.
    for (std::size_t i = 0; i < 6; ++i) {
        const std::int32_t y = topP + 18 * std::int32_t(i);
        DrawTextAt(rows[i].first, x0 + 3, y, 0, MyColor::rgbText(), 1);
        cell.setKLineDayValue(bar, rows[i].second, info.precision(), info.magnification());
        cell.drawAt(x0 + 88, y, kAnchorRight);
    }
    const bool minutes = periodIndex_ < 4;
    DrawTextAt(minutes ? "时间:" : "日期:", x0 + 3, topP + 108, 0, MyColor::rgbText(), 1);
    cell.setKLineDayValue(bar, minutes ? kpFieldVal::kTime : kpFieldVal::kDate, info.precision(),
                          info.magnification());
    cell.drawAt(x0 + 88, topP + 108, kAnchorRight);
}

void kpPicHisView::drawCheck(gfx::Context& ctx) {
    if (checkPos < 0) return;
    GraphicsContextScope scope(ctx);
    // A moving cross-hair repaints a few strips (checkAreas): each piece is
    // drawn only where it meets the strip being painted.
    const gfx::Rect clip = ctx.clipBoundingBox();
    // The lines and the box need a bar in the array and a header, as both are read without further
    // checks. The title rows below are drawn even when this is false.
    const bool onBar = first <= checkPos && checkPos < days_ && !kIndArray_->empty() && goodsInfo() &&
                       std::size_t(checkPos) < klineArray_.size();
    if (onBar) {
        const std::int32_t x = pos2X(checkPos - first);
        ctx.setLineWidth(1);
        DrawLine(ctx, x, topP, x, bottomP - 1, MyColor::rgbMemo());
        DrawLine(ctx, x, topV, x, bottomV - 1, MyColor::rgbMemo());
        if (!isPortrait() && clip.intersects(checkBoxArea(x))) drawCheckBox(ctx, x, klineArray_[std::size_t(checkPos)]);
    }
    if (clip.intersects(titleArea())) drawMATitle(ctx, checkPos);
    if (clip.intersects(paneTitleArea())) scrollView_->drawCheck(ctx, 2, topV - 1, checkPos);
}

// Each title row's text ends a point above the cross-hair's lines, which
// start at topP and topV.
gfx::Rect kpPicHisView::titleArea() const {
    return {0, 0, bounds().width(), double(topP)};
}

gfx::Rect kpPicHisView::paneTitleArea() const {
    return {0, double(bottomP), bounds().width(), double(std::max(topV - bottomP, 0))};
}

// These have to cover everything drawCheck paints for the index, or parts of the old cross-hair
// would stay behind when it moves. A new piece in drawCheck needs its area here. The line strips
// are 4 wide around a line of 1.
std::vector<gfx::Rect> kpPicHisView::checkAreas(std::int32_t index) const {
    // The two title rows, the lines, and in landscape the box.
    std::vector<gfx::Rect> areas = {titleArea(), paneTitleArea()};
    if (index < first || index >= days_) return areas;
    const double x = pos2X(index - first);
    areas.push_back({x - 2, double(topP), 4, double(bottomP - topP)});
    areas.push_back({x - 2, double(topV), 4, double(bottomV - topV)});
    if (!isPortrait()) areas.push_back(checkBoxArea(std::int32_t(x)));
    return areas;
}

gfx::Rect kpPicHisView::checkBoxArea(std::int32_t x) const {
    // The same choice of side as in drawCheckBox, and the two have to agree. The area is the 90 by
    // 130 box with one point more on each side, which takes in the border stroke.
    const double x0 = (left + right) / 2 < x ? left : right - 90;
    return {x0 - 1, double(topP - 1), 92, 132};
}

// Portrait counterpart of the landscape box: the values go to the observer, and the bar's time or
// date to the label over the chart. Without an observer the label is still shown.
void kpPicHisView::reportCheck() {
    if (!isPortrait() || !goodsInfo() || checkPos < first || checkPos >= days_ ||
        std::size_t(checkPos) >= klineArray_.size())
        return;
    const kpDay& bar = klineArray_[std::size_t(checkPos)];
    const kpLineGoodsInfo& info = *goodsInfo();
    // The order is previous close, close, high, low and change. The change is subtracted in 64
    // bits so that it cannot overflow.
    if (checkObserver())
        checkObserver()->checkValueUpdated(priceText(bar.yestodayClose, info), priceText(bar.close, info),
                                           priceText(bar.high, info), priceText(bar.low, info),
                                           priceText(std::int64_t(bar.close) - bar.yestodayClose, info));
    kpFieldVal cell;
    cell.setKLineDayValue(bar, periodIndex_ < 4 ? kpFieldVal::kTime : kpFieldVal::kDate, info.precision(),
                          info.magnification());
    checkLabel_->setText(cell.getString());
    showCheckLabel(true);
}

void kpPicHisView::showCheckLabel(bool shown) {
    // The bar's date stands where the zoom buttons are: they step aside
    // while a finger holds the cross-hair (and cannot press them anyway).
    checkLabel_->setHidden(!shown);
    zoomInButton_->setHidden(shown);
    zoomOutButton_->setHidden(shown);
}

// ---- Touches

void kpPicHisView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    // The base call comes first because checkPos is read after it. The redraw then takes the
    // newest bar's title row off the chart, since drawRect leaves it out while the cross-hair is
    // on.
    kpPicView::touchesBegan(touches, event);
    scrollView_->setCheckPos(checkPos);
    redraw();
    if (checkPos >= 0) reportCheck();
}

void kpPicHisView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    // Two fingers zoom and leave the cross-hair alone. A distance of 0 means that no pinch has
    // been measured yet. Each change of more than 20 points is one zoom step and the new starting
    // point: from 100, a move to 121 zooms in, and going back to 100 zooms out.
    if (touches.size() == 2) {
        const gfx::Point a = touches[0]->locationInView(this), b = touches[1]->locationInView(this);
        const float d = PointDistance(float(a.x), float(a.y), float(b.x), float(b.y));
        if (initialDistance_ == 0) {
            initialDistance_ = d;
        } else if (d - initialDistance_ > 20) {
            zoomIn();
            initialDistance_ = d;
        } else if (initialDistance_ - d > 20) {
            zoomOut();
            initialDistance_ = d;
        }
        return;
    }
    const std::int32_t before = checkPos;
    kpPicView::touchesMoved(touches, event);
    // Reports only when the finger reaches another bar, not on every move within the same one.
    if (checkPos != before && checkPos >= 0) reportCheck();
}

void kpPicHisView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    kpPicView::touchesEnded(touches, event);
    // Each pinch is measured from where it starts.
    initialDistance_ = 0;
    scrollView_->setCheckPos(-1);
    showCheckLabel(false);
    redraw();
}

void kpPicHisView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    kpPicView::touchesCancelled(touches, event);
    initialDistance_ = 0;
    scrollView_->setCheckPos(checkPos);
    showCheckLabel(false);
    redraw();
}

// ---- Pickers

void kpPicHisView::showPicker(int tag) {
    // A picker still open is closed first. The temporary choices then start from what is shown, so
    // Done without turning the wheel changes nothing.
    closePicker();
    tempPeriodIndex_ = periodIndex_;
    tempIndIndex_ = scrollView_->currIndex;
    const double width = bounds().width();
    sheet_ = std::make_shared<ui::ActionSheet>(tag == kPeriodPicker ? "选择周期" : "选择指标", nullptr,
                                               std::nullopt, std::nullopt);
    auto toolbar = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, width, 44});
    toolbar->setBarStyle(ui::BarStyle::Black);
    auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, this,
                                                    [this, tag](ui::BarButtonItem*) { datePickerDoneClick(tag); });
    done->setTag(tag);
    toolbar->setItems({std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace), done});
    toolbar->sizeToFit();
    sheet_->addSubview(toolbar);
    pickerView_ = ui::View::create<ui::PickerView>(gfx::Rect{0, 44, width, ui::PickerView::kDefaultHeight});
    pickerView_->setTag(tag);
    pickerView_->setShowsSelectionIndicator(true);
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    pickerView_->selectRow(tag == kPeriodPicker ? periodIndex_ : scrollView_->currIndex, 0, false);
    sheet_->addSubview(pickerView_);
    // The sheet goes into the view two levels up if there is one, else into the parent, else into
    // the chart itself.
    ui::View* host = superview() && superview()->superview() ? superview()->superview()
                     : superview()                           ? superview()
                                                             : this;
    sheet_->showInView(*host);
    // The toolbar and the wheel, at the bottom of the screen.
    sheet_->setBounds({0, 0, width, 44 + ui::PickerView::kDefaultHeight});
}

// Can be called with no picker open. The wheel is detached before the animated dismissal, so that
// it does not call back into the chart from then on.
void kpPicHisView::closePicker() {
    if (pickerView_) {
        pickerView_->setDataSource(nullptr);
        pickerView_->setDelegate(nullptr);
    }
    if (sheet_ && sheet_->isVisible()) sheet_->dismissWithClickedButtonIndex(0, true);
    sheet_.reset();
    pickerView_.reset();
}

void kpPicHisView::datePickerDoneClick(int tag) {
    // Drops the sheet and the wheel, so the choice has to come from the temporary indices and the
    // kind of picker from tag, not from the wheel.
    closePicker();
    if (tag == kPeriodPicker) {
        setPeriodIndex(tempPeriodIndex_);
    } else {
        // Unlike a new period, a new indicator keeps the candles drawn while its values are
        // fetched.
        scrollView_->setCurrIndex(tempIndIndex_);
        updateIndex();
        scrollView_->loadPageWithId(scrollView_->currIndex, 1);
    }
    // Asks again after either kind of choice, even when the same entry was confirmed.
    requestNew();
}

int kpPicHisView::numberOfRowsInComponent(ui::PickerView& picker, int) {
    return picker.tag() == kPeriodPicker ? kPeriodCount : kpIndicatorPaneCount;
}

std::optional<std::string> kpPicHisView::titleForRow(ui::PickerView& picker, int row, int) {
    return std::string(picker.tag() == kPeriodPicker ? periodTitle(row) : kpIndicatorTitle(row));
}

// The wheel's choice is only remembered here; it takes effect in datePickerDoneClick, and a sheet
// closed in another way leaves the chart as it was.
void kpPicHisView::didSelectRow(ui::PickerView& picker, int row, int) {
    if (picker.tag() == kPeriodPicker)
        tempPeriodIndex_ = row;
    else
        tempIndIndex_ = row;
}
