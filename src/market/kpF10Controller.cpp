/*
 * Shows one text column at a time for a stock, under a grid of buttons that choose the column.
 * setStock takes the column names from the menu for the stock's class, the layout makes the
 * buttons, and a tap changes nCurlm_ and calls sendPackage. An answer holds either the text itself
 * or a list, and for a list the content of its first item is asked for in a second request.
 * textSubject_ notes which stock and column the shown text belongs to, which decides when the
 * waiting text must replace it. A failure shows its words and sets up another try.
 */
#include "market/kpF10Controller.h"

#include "foundation/Date.h"
#include "foundation/DelayedCall.h"
#include "gfx/Image.h"
#include "market/kpShowGoodsController.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsInfo.h"
#include "shell/KTGoods.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

std::string todayText() {
    // The day is that of GMT+8, whatever the time zone of the device.
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format.stringFromDate(foundation::Date::now());
}

std::int32_t toInt(const std::string& text, std::int32_t fallback) {
    // stoi throws on text that does not begin with a number and on one too large for an int; both
    // give the fallback. Text after the digits is ignored, so "12ab" gives 12.
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        return used ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

constexpr const char* kAskAgainAction = "askColumnAgain";

} // namespace

kpF10Controller::kpF10Controller() = default;

kpF10Controller::~kpF10Controller() {
    foundation::cancelPreviousPerformRequests(this);
    ZELManager::sharedZELManager().removeObserver(this);
}

void kpF10Controller::viewWillDisappear(bool animated) {
    // No new try is made for a page that is leaving the screen.
    foundation::cancelPreviousPerformRequests(this, kAskAgainAction);
    kpBaseController::viewWillDisappear(animated);
}

void kpF10Controller::askAgainLater() {
    foundation::performAfterDelay(this, kAskAgainAction, retryDelay(), [this] {
        // Checked when the delay is over, not when it starts, since the user may have moved to
        // another page meanwhile. Without a stock page this one counts as current.
        const bool current =
            !goodsController_ || goodsController_->currentPage() == kpShowGoodsController::PageF10;
        if (bAppear_ && current) sendPackage();
    });
}

std::string kpF10Controller::joinedText(const ZELInfoList& entries) {
    // Each piece appended straight from its record as the list keeps it (a
    // text past the answer's allowance already cut by the kit), in one pass:
    // the text grows by doubling, and what it has to spare after the last
    // piece is let go.
    std::string text;
    // Room for the two line breaks an entry can add; the texts themselves make it grow.
    text.reserve(2 * entries.size());
    const ZELInfoList::KeyReader date(entries, "date"), content(entries, "nr");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (date.appendTo(i, text)) text.push_back('\n');
        content.appendTo(i, text);
        text.push_back('\n');
    }
    // A copy is made only when it pays: a text of 1000 bytes keeps 200 spare ones but gives back
    // 300.
    if (text.capacity() - text.size() > text.size() / 4) text.shrink_to_fit();
    return text;
}

kpF10Controller::Columns kpF10Controller::columnsForClass(std::int32_t classId) {
    // Takes the list by reference because the result points into it; a copy would be gone on
    // return. A list that is not set gives a null pointer, but the menu id is still filled in.
    auto pick = [](const std::optional<ZELInfoList>& list, std::int32_t menu) {
        return Columns{list ? &*list : nullptr, menu};
    };
    if (classId >= 104 && classId <= 107) return pick(ZQF10MainTitles, Zqf10MenuId);
    if (classId == 5) return pick(QZF10MainTitles, Qzf10MenuId);
    if (classId == 102 || classId == 103) return pick(JJF10MainTitles, Jjf10MenuId);
    return pick(F10MainTitles, F10MenuId);
}

void kpF10Controller::setStock(std::shared_ptr<stockSelf> stock) {
    // Must be worked out before the base class replaces stock_.
    const bool another = !stock || !stock_ || kpStockSubject(stock.get()) != kpStockSubject(stock_.get());
    kpBaseController::setStock(std::move(stock));
    if (!stock_) return;
    // The text was the stock's before: beside the page shown, this page
    // shows through a swipe before it asks for its own.
    if (another && textView_ && !textSubject_.empty()) {
        // With no subject, the text counts as nobody's until the next answer.
        textSubject_.clear();
        showText(kWaitingText);
    }
    pNames_.clear();
    if (const ZELInfoList* list = columnsForClass(stock_->classID).list)
        for (const auto& entry : *list)
            if (entry.has("name")) pNames_.push_back(entry.text("name"));
    // The chosen column stays across stocks while the new list has it.
    if (nCurlm_ >= nLm()) nCurlm_ = std::max(0, nLm() - 1);
    // The buttons are made from the names, so a new list needs a new layout.
    if (isViewLoaded())
        if (auto* root = dynamic_cast<DelegatingView*>(view())) layoutSubviewsForView(*root);
}

void kpF10Controller::loadView() {
    kpBaseController::loadView();
    bgView_ = ui::View::create<ui::View>();
    bgView_->setBackgroundColor(gfx::Color::clear());
    view()->addSubview(bgView_);
    textView_ = ui::View::create<ui::TextView>();
    textView_->setText(kWaitingText);
    textView_->setFont(gfx::Font::boldSystem(17));
    textView_->setTextColor(gfx::Color::whiteColor());
    textView_->setBackgroundColor(gfx::Color::clear());
    textView_->setEditable(false);
    textView_->layer().setCornerRadius(6);
    textView_->layer().setBorderWidth(2);
    textView_->layer().setMasksToBounds(true);
    bgView_->addSubview(textView_);
}

void kpF10Controller::layoutSubviewsForView(DelegatingView& root) {
    gfx::Rect r = root.bounds();
    bgView_->setFrame(r);
    // Each layout makes the buttons anew. btnActive_ points into the old ones and has to be
    // cleared along with them.
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    btnActive_ = nullptr;
    const double c = std::floor(r.width() / 4);
    for (std::int32_t i = 0; i < nLm(); ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named("f10_unselected.png"), ui::ControlState::Normal);
        button->setBackgroundImage(gfx::Image::named("f10_selected.png"), ui::ControlState::Selected);
        button->setTitle(pNames_[std::size_t(i)], ui::ControlState::Normal);
        button->titleLabel().setFont(gfx::Font::boldSystem(16));
        button->setTitleColor(gfx::Color::whiteColor(), ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::black(), ui::ControlState::Selected);
        button->setTag(i);
        button->setSelected(i == nCurlm_);
        if (i == nCurlm_) btnActive_ = button.get();
        // The action holds a plain pointer; a shared one kept inside the button would keep the
        // button alive for ever.
        ui::Button* raw = button.get();
        button->addTarget(static_cast<const void*>(this), [this, raw](ui::Control*) { btnTouchDown(*raw); },
                          ui::ControlEvents::TouchUpInside);
        // Four buttons to a row: button 5 stands in the second column of the second row.
        button->setFrame({(i % 4) * c, (i / 4) * kButtonHeight, c, kButtonHeight});
        bgView_->addSubview(button);
        buttons_.push_back(button);
    }
    // Rounds up to whole rows: 4 names take one row, 5 take two, and none leaves the full height
    // to the text.
    const double H = kButtonHeight * ((nLm() + 3) / 4);
    // Inset by the same margin on both sides, so that the border shows whole.
    textView_->setFrame({5, H, r.width() - 10, r.height() - H});
    textView_->setNeedsLayout();
    textView_->setNeedsDisplay();
}

void kpF10Controller::btnTouchDown(ui::Button& button) {
    nCurlm_ = button.tag();
    textView_->setHidden(false);
    // btnActive_ is still the button chosen before, as setBtnBG runs only after this test. A
    // second tap on the same column therefore asks for nothing.
    if (btnActive_ && button.tag() == btnActive_->tag()) return;
    setBtnBG();
    sendPackage();
}

void kpF10Controller::setBtnBG() {
    for (auto& button : buttons_) {
        button->setSelected(button->tag() == nCurlm_);
        if (button->tag() == nCurlm_) btnActive_ = button.get();
    }
}

bool kpF10Controller::showsNoInfo() const {
    return stock_ && (KTGoods::isZELZS(stock_.get()) || KTGoods::isZELBK(stock_.get()));
}

std::string kpF10Controller::shownSubject(const ZELBaseRequest&) const {
    return subjectNow();
}

std::string kpF10Controller::subjectNow() const {
    // With the column in the subject, an answer for column 0 that comes after a tap on column 2 is
    // not shown.
    return kpStockSubject(stock_.get()) + "|" + std::to_string(nCurlm_);
}

void kpF10Controller::showText(std::string text) {
    if (!textView_) return;
    textView_->setText(std::move(text));
    textView_->setNeedsLayout();
    textView_->setNeedsDisplay();
}

void kpF10Controller::showAnswerOf(const ZELBaseRequest& request, std::string text) {
    // The text is filed under the subject the request was sent with, and under the present one
    // only when the request carries none.
    textSubject_ = request.subject.value_or(subjectNow());
    showText(std::move(text));
}

void kpF10Controller::sendPackage() {
    if (!stock_) return;
    const Columns columns = columnsForClass(stock_->classID);
    std::int32_t sub = -1;
    // sub stays -1 when there is no list, when the column lies past its end or when its id is not
    // a number.
    if (columns.list && nCurlm_ >= 0 && std::size_t(nCurlm_) < columns.list->size())
        sub = toInt((*columns.list)[std::size_t(nCurlm_)].text("id"), -1);
    // This request takes the place of a waiting retry, which would otherwise ask a second time.
    foundation::cancelPreviousPerformRequests(this, kAskAgainAction);
    // Asked again, the column keeps what it shows until the answer.
    if (textView_ && !textView_->text().empty() && textSubject_ != subjectNow()) showText(kWaitingText);
    // The request is sent all the same, since its answer is what hands the refresh cycle on.
    if (showsNoInfo()) showText(kNoInfoText);
    if (auto request = ZELRequest_F10::requestWithObserver(this, columns.menuId, sub, stock_->strCode,
                                                           stock_->market, todayText()))
        askAboutShown(request);
}

void kpF10Controller::sendXXLDRequest(const std::string& id, const std::string& date) {
    if (!stock_) return;
    askAboutShown(
        ZELRequest_F10_XXLD_Content::requestWithObserver(this, stock_->strCode, stock_->market, id, date));
}

void kpF10Controller::responds(ZELBaseRequest& request) {
    auto* f10 = dynamic_cast<ZELRequest_F10*>(&request);
    auto* mine = dynamic_cast<ZELRequest_F10_XXLD_Content*>(&request);
    // The answer for another stock or another column is dropped, failed or
    // not: the request for the column shown is out and hands the refresh on.
    if ((f10 || mine) && !answersShown(request)) return;
    const auto& answer = request.response;
    if (f10 || mine) countAnswer(request);
    if (answer && answer->bsucess && (f10 || mine)) {
        if (auto* content = dynamic_cast<ZELResponse_F10*>(answer.get())) {
            if (showsNoInfo()) {
                showAnswerOf(request, kNoInfoText);
            } else {
                textView_->setHidden(false);
                jsonArray_ = content->infoContent;
                std::string text = joinedText(jsonArray_);
                // Entries without date and content leave only line breaks, which count as no
                // information.
                const bool blank = text.find_first_not_of("\n") == std::string::npos;
                showAnswerOf(request, jsonArray_.empty() || blank ? std::string(kNoInfoText) : std::move(text));
            }
        } else if (auto* items = dynamic_cast<ZELResponse_XXLD*>(answer.get()); items && f10) {
            // Only the first item of the list is fetched. The test for f10 above keeps an answer
            // to that second request from starting another.
            if (!items->infolistArray.empty()) {
                const auto& first = items->infolistArray.front();
                sendXXLDRequest(first.text("id"), first.text("date"));
                textView_->setHidden(false);
                // The cycle is not handed back yet; the answer to the content request does that.
                return;
            }
            showAnswerOf(request, kNoInfoText);
        }
    } else if (answer && !answer->bsucess && (f10 || mine)) {
        if (showsNoInfo())
            showAnswerOf(request, kNoInfoText);
        else
            showAnswerOf(request, kpWaitingSign::failureWords(request));
        askAgainLater();
    }
    // Reached after a failure too, and by a request that has no response, which leaves the text as
    // it is.
    if (goodsController_) goodsController_->resendPackage(&request, this);
}
