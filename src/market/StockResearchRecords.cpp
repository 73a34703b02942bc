#include "market/StockResearchRecords.h"

#include <algorithm>
#include <cmath>

#include "ui/Screen.h"

StockResearchRecords::StockResearchRecords(ZELInfoList entries) : entries_(std::move(entries)), size_(entries_.size()) {
    if (size_ > kMadeAtOnce) return;
    for (std::size_t i = 0; i < size_; ++i)
        (*this)[i];
    entries_.clear();
}

std::shared_ptr<StockResearchRecord> StockResearchRecords::operator[](std::size_t i) const {
    auto& record = made_[i];
    if (record) return record;
    madeFirst_ = made_.size() == 1 ? i : std::min(madeFirst_, i);
    madeEnd_ = made_.size() == 1 ? i + 1 : std::max(madeEnd_, i + 1);
    const ZELInfoDictionary item = entries_[i];
    record = std::make_shared<StockResearchRecord>();
    record->rid = item.text("id");
    record->title = item.text("title", StockResearchRecord::titleShownBytes());
    record->date = item.text("Date");
    record->level = item.text("pj");
    record->source = item.text("pjjg");
    if (item.has("sum")) record->sum = item.text("sum");
    return record;
}

double StockResearchRecords::height(std::size_t row) const {
    if (row >= madeFirst_ && row < madeEnd_)
        if (auto it = made_.find(row); it != made_.end()) return it->second->calcHeight();
    // A table asks the rows' heights from the first row on: the screen's
    // width (turned, the phone gives another) is looked at there.
    if (row == 0 || !heightsKnown_) {
        const double screenWidth = ui::Screen::mainScreen().applicationFrame().width();
        if (screenWidth != heightsWidth_ || !heightsKnown_) {
            heights_.clear();
            uniformRows_ = 0;
            heightsWidth_ = screenWidth;
            heightsKnown_ = true;
            titleHeights_.clear();
            lastTitle_.reset();
        }
    }
    if (heights_.empty()) {
        if (row < uniformRows_) return uniformHeight_;
        const float height = titleHeight(row);
        if (uniformRows_ == 0 || height == uniformHeight_) {
            // The next row in order extends the rows alike; one further on
            // is measured again when asked.
            if (row == uniformRows_) {
                uniformHeight_ = height;
                // And so do the rows after it of the same title.
                uniformRows_ += std::max<std::size_t>(titles_->alikeFrom(row), 1);
            }
            return height;
        }
        heights_.assign(size_, 0.0f);
        std::fill_n(heights_.begin(), uniformRows_, uniformHeight_);
        return heights_[row] = height;
    }
    float& kept = heights_[row];
    if (kept != 0) return kept;
    return kept = titleHeight(row);
}

float StockResearchRecords::titleHeight(std::size_t row) const {
    // The title's column looked up once for the list (again in a copy).
    if (!titles_ || !titles_->reads(entries_)) titles_.emplace(entries_, "title");
    std::string title;
    titles_->appendTo(row, title, StockResearchRecord::titleShownBytes());
    // Rows after rows of the same title, as long lists often have, take its
    // height without looking it up.
    if (lastTitle_ && title == *lastTitle_) return lastHeight_;
    auto it = titleHeights_.find(title);
    if (it == titleHeights_.end()) {
        if (titleHeights_.size() >= kMostTitlesKept) titleHeights_.clear();
        const double height = std::floor(StockResearchRecord::heightFor(title, heightsWidth_));
        it = titleHeights_.emplace(title, height).first;
    }
    lastTitle_ = std::move(title);
    lastHeight_ = float(it->second);
    return lastHeight_;
}
