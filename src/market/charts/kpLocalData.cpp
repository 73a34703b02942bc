/*
 * Keeps the intraday data of a few stocks in the shared array of ZELManager and merges later
 * replies into it. requestSince reads a stock's entry for the last minute and largest volume to
 * ask from; updataCurData then adds the rows after that minute. The array holds entries of a base
 * type, so the lookups cast each one and pass over those that aren't a kpLocalData.
 */
#include "market/charts/kpLocalData.h"

#include "kit/ZELTCRS.h"
#include "market/charts/kpChartNumbers.h"

#include <algorithm>

namespace {

// Rows are copied by column index, so names and types must match in the same order; a column
// without a description counts as different.
bool sameColumns(const ZELTCRS& a, const ZELTCRS& b) {
    if (a.fieldCount() != b.fieldCount()) return false;
    for (int i = 0; i < a.fieldCount(); ++i) {
        const auto fa = a.fieldDescAtIndex(i), fb = b.fieldDescAtIndex(i);
        if (!fa || !fb || fa->fieldName() != fb->fieldName() || fa->fieldType() != fb->fieldType()) return false;
    }
    return true;
}

// Appends the given set's current record to the held set, column by column.
void appendCurrentRecord(ZELTCRS& held, const ZELTCRS& given) {
    held.newEmptyRecord();
    const int index = held.rowsAffected() - 1;
    for (int c = 0; c < given.fieldCount(); ++c)
        if (auto cell = given.fieldValueAtIndex(c)) held.replaceFiledValue(*cell, c, index);
}

std::int16_t timeOfCurrent(const ZELTCRS& set) {
    return std::int16_t(set.toIntWithFieldName("hqtm"));
}

} // namespace

bool kpLocalData::isEqualStock(const stockSelf* stock) const {
    return stock && stock_ && stock->strCode == stock_->strCode && stock->market == stock_->market;
}

std::int16_t kpLocalData::getLastTime() const {
    // fetchLast moves the held set's cursor even though this method is const, so its position
    // can't be relied on afterwards.
    if (!curData_ || !curData_->fetchLast()) return 0;
    return timeOfCurrent(*curData_);
}

std::int64_t kpLocalData::getMaxVolume() const {
    return maxVolume_ > 0 ? maxVolume_ : kpMissingValue;
}

void kpLocalData::setMaxVolume(std::int64_t volume) {
    maxVolume_ = std::max(maxVolume_, volume);
}

bool kpLocalData::updataGoodsInfo(const std::shared_ptr<kpLineGoodsInfo>& info) {
    if (!info) return false;
    if (!goodsInfo_) {
        // The object itself is kept, so later updates write into the one the caller handed over.
        goodsInfo_ = info;
        return true;
    }
    goodsInfo_->setClose(info->close());
    goodsInfo_->setPrice(info->price());
    goodsInfo_->setHigh(std::max(goodsInfo_->high(), info->high()));
    // A low of 0 is a header without one, not a price.
    if (info->low() > 0)
        goodsInfo_->setLow(goodsInfo_->low() > 0 ? std::min(goodsInfo_->low(), info->low()) : info->low());
    return true;
}

bool kpLocalData::updataCurData(const std::shared_ptr<ZELTCRS>& set) {
    if (!set) return true;
    if (!curData_) {
        curData_ = set;
        return true;
    }
    // Checked before the columns, so a reply without cells never discards the held minutes.
    if (set->recordsWithCells() == 0) return true;
    if (!sameColumns(*curData_, *set)) {
        curData_.reset();
        return false;
    }
    // Read once before the loop, since appending moves the last minute on. With 1030 held, a reply
    // of 1030 and 1031 adds just 1031 and leaves the held 1030 row as it was.
    const std::int16_t last = getLastTime();
    set->fetchFirst();
    do {
        if (timeOfCurrent(*set) > last) appendCurrentRecord(*curData_, *set);
    } while (set->fetchNext());
    return true;
}

void kpLocalData::setXXLDData(const std::shared_ptr<ZELTCRS>& set) {
    if (!set || set->RecordsetInfo().value_or("") != "get xxld") return;
    // A set with other columns replaces the held markers, where updataCurData drops the minutes
    // and reports failure.
    if (!xxldData_ || !sameColumns(*xxldData_, *set)) {
        xxldData_ = set;
        return;
    }
    if (!set->fetchFirstWithCells()) return;
    do {
        appendCurrentRecord(*xxldData_, *set);
    } while (set->fetchNext());
}

// ---- The cache

std::shared_ptr<kpLocalData> kpLocalData::entryFor(const stockSelf& stock) {
    for (const auto& e : ZELManager::sharedZELManager().stockDataArray())
        if (auto entry = std::dynamic_pointer_cast<kpLocalData>(e); entry && entry->isEqualStock(&stock))
            return entry;
    return nullptr;
}

std::shared_ptr<kpLocalData> kpLocalData::makeEntry(std::shared_ptr<stockSelf> stock) {
    auto& entries = ZELManager::sharedZELManager().stockDataArray();
    // The stock's old entry goes first so that renewing it doesn't push out another: with A and B
    // held, making A again leaves one entry, and B stays.
    if (stock) dropEntry(*stock);
    while (entries.size() >= kMaxEntries)
        entries.erase(entries.begin());
    auto entry = std::make_shared<kpLocalData>();
    entry->setStock(std::move(stock));
    entries.push_back(entry);
    return entry;
}

void kpLocalData::dropEntry(const stockSelf& stock) {
    std::erase_if(ZELManager::sharedZELManager().stockDataArray(), [&](const auto& e) {
        auto entry = std::dynamic_pointer_cast<kpLocalData>(e);
        return entry && entry->isEqualStock(&stock);
    });
}

void kpLocalData::clearEntries() {
    ZELManager::sharedZELManager().stockDataArray().clear();
}

kpLocalData::Since kpLocalData::requestSince(const stockSelf& stock) {
    auto entry = entryFor(stock);
    // An entry without minutes also asks for the whole day, even if it already has a largest
    // volume.
    if (!entry || !entry->getCurData()) return {0, kpMissingValue};
    return {entry->getLastTime(), entry->getMaxVolume()};
}
