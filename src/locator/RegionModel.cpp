/*
 * Serves a city's offices in pages from a list that grows as needed. requestWithIndex answers from
 * the held offices when they cover the page; otherwise it queries for the shortfall, and
 * lbsRequest appends the answer and hands out the page. customIndex_ carries the page's start from
 * the request to its answer.
 */
#include "locator/RegionModel.h"

#include <algorithm>

#include "locator/LBSDataCenter.h"

std::shared_ptr<RegionModel> RegionModel::modeWithRegionName(const std::string& regionName) {
    auto model = BaseModel::modelWithName<RegionModel>(std::string(kModelName) + "." + regionName);
    model->setRegionName(regionName);
    return model;
}

void RegionModel::setPageSize(std::uint32_t size) {
    // Leaves the earlier size in place.
    if (size == 0) return;
    pageSize_ = std::min(size, kMaxPageSize);
}

LBSStockExchangeList RegionModel::slice(std::size_t from, std::size_t count) const {
    if (from >= stockExchangeArray_.size()) return {};
    // Cut to what is held: with 60 offices, 50 from index 50 gives the last 10.
    const std::size_t to = std::min(stockExchangeArray_.size(), from + count);
    return LBSStockExchangeList(stockExchangeArray_.begin() + std::ptrdiff_t(from),
                                stockExchangeArray_.begin() + std::ptrdiff_t(to));
}

void RegionModel::requestWithIndex(std::uint32_t index) {
    const std::size_t held = stockExchangeArray_.size();
    const std::size_t end = std::size_t(index) + pageSize_;
    // One query brings at most 50 offices, so a page ending further out is answered with nothing:
    // with none held and a page of 50, index 10 ends at 60.
    if (end > held + kMaxPageSize) {
        bindDidFinishData(std::any());
        return;
    }
    if (end > held) {
        // A query still under way is let go: its offices would come on top
        // of the ones this query brings.
        LBSDataCenter::defaultCenter().unbindDelegateFromAll(this);
        customIndex_ = index;
        // With 50 held, index 40 and a page of 20, the end is 60 and only 10 are asked for.
        requestPageSize_ = static_cast<std::uint32_t>(end - held);
        LBSDataCenter::defaultCenter().loadDataWithQuery("", regionName_, static_cast<std::uint32_t>(held),
                                                         requestPageSize_, kIdentifier,
                                                         std::shared_ptr<LBSRequestDelegate>(shared_from_this(), this));
        return;
    }
    bindDidFinishData(slice(index, pageSize_));
}

void RegionModel::lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) {
    if (request->error()) {
        bindDidError(*request->error());
        return;
    }
    const auto* value = std::get_if<foundation::Value>(&dataModel);
    const auto* offices = value ? value->arrayPtr() : nullptr;
    if (!offices) {
        bindDidFinishData(std::any());
        return;
    }
    for (const auto& office : *offices)
        if (office.isDictionary()) stockExchangeArray_.push_back(LBSStockExchange::withDataModel(office));
    // The count is deliberately generous, as slice trims it; in that example the page is offices
    // 40 to 59, old and new together.
    bindDidFinishData(slice(customIndex_, stockExchangeArray_.size()));
}
