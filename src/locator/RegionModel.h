#pragma once

#include <string>

#include "locator/BaseModel.h"
#include "locator/LBSRequest.h"
#include "locator/LBSStockExchange.h"

// The branch offices of one city, registered as "RegionModel.<city>". The
// offices it fetched stay and are served again; a request reaching beyond
// them asks the place search for the rest. Hands its responders an
// LBSStockExchangeList (or nothing); errors pass on unchanged.
class RegionModel final : public BaseModel, public LBSRequestDelegate {
public:
    static constexpr const char* kModelName = "RegionModel";
    static constexpr const char* kIdentifier = "regionModel";
    static constexpr std::uint32_t kMaxPageSize = 50;

    // The city's model, made on first use.
    static std::shared_ptr<RegionModel> modeWithRegionName(const std::string& regionName);

    // The offices from index on, a page of pageSize.
    void requestWithIndex(std::uint32_t index);
    // 0 is ignored; more than 50 becomes 50.
    void setPageSize(std::uint32_t size);
    std::uint32_t pageSize() const { return pageSize_; }
    const std::string& regionName() const { return regionName_; }
    void setRegionName(std::string name) { regionName_ = std::move(name); }
    const LBSStockExchangeList& stockExchangeArray() const { return stockExchangeArray_; }

    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override;

private:
    std::uint32_t pageSize_ = kMaxPageSize;
    std::uint32_t customIndex_ = 0;
    std::uint32_t requestPageSize_ = kMaxPageSize;
    LBSStockExchangeList stockExchangeArray_;
    std::string regionName_;

    LBSStockExchangeList slice(std::size_t from, std::size_t count) const;
};
