#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "market/KTUITableView.h"
#include "market/StockResearchRecord.h"
#include "quote/ZELInfoDictionary.h"

// The reports of a list reply, as the research page's table shows them. A
// report's record is made from its entry when first asked for (its row
// drawn, touched) and kept, with the text fetched for it; the list itself
// holds the reply's entries, which read their cells from the answer. A
// row's height comes from its title: measured once per title and screen
// width, and kept for the row as a whole number of points. A short list
// makes its records at once and lets the reply go.
class StockResearchRecords : public KTUITableRecordSource {
public:
    StockResearchRecords() = default;
    explicit StockResearchRecords(ZELInfoList entries);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The record of report i (i < size()).
    std::shared_ptr<StockResearchRecord> operator[](std::size_t i) const;
    // How many records have been made.
    std::size_t madeCount() const { return made_.size(); }

    std::size_t count() const override { return size(); }
    KTUITableRecord record(std::size_t row) const override { return (*this)[row]; }
    double height(std::size_t row) const override;

private:
    // Titles measured, at most this many kept at once.
    static constexpr std::size_t kMostTitlesKept = 4096;
    // Lists of up to this many reports make their records at once.
    static constexpr std::size_t kMadeAtOnce = 256;

    ZELInfoList entries_; // empty once every record is made
    std::size_t size_ = 0;
    mutable std::unordered_map<std::size_t, std::shared_ptr<StockResearchRecord>> made_;
    // The rows of made_ lie within [madeFirst_, madeEnd_) (the rows drawn,
    // mostly side by side): a row outside is not looked for in it.
    mutable std::size_t madeFirst_ = 0, madeEnd_ = 0;
    // Whole points per row, 0 not yet known; made only once two rows differ
    // in height: till then the rows known are uniformRows_ rows of
    // uniformHeight_ from the first on (a long list of short titles, one
    // height for them all, keeps nothing per row).
    mutable std::vector<float> heights_;
    mutable std::size_t uniformRows_ = 0;
    mutable float uniformHeight_ = 0;
    mutable bool heightsKnown_ = false; // the heights are for heightsWidth_
    mutable double heightsWidth_ = 0;   // the screen width the heights are for
    mutable std::unordered_map<std::string, double> titleHeights_;
    mutable std::optional<ZELInfoList::KeyReader> titles_; // the titles of entries_
    mutable std::optional<std::string> lastTitle_;         // the title measured last, and its height
    mutable float lastHeight_ = 0;

    // The height of a row's title, measured or looked up.
    float titleHeight(std::size_t row) const;
};
