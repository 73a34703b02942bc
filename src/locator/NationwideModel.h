#pragma once

#include <memory>

#include "locator/BaseModel.h"
#include "locator/GeocodingModel.h"
#include "locator/LBSNationwide.h"
#include "locator/LBSRequest.h"

// The office count of every area of the country, each area placed by the
// geocoding of its name. Hands its responders an LBSNationwideList once
// every area has its coordinate; a geocoding that fails while areas wait
// ends the wait, and the responders hear its error.
class NationwideModel final : public BaseModel, public LBSRequestDelegate, public IModelDelegate {
public:
    static constexpr const char* kModelName = "NationwideModel";

    NationwideModel();
    ~NationwideModel() override;

    void requestData();
    const LBSNationwideList& cityArray() const { return cityArray_; }
    const LBSNationwideList& identifierArray() const { return identifierArray_; }

    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override;
    // The geocoding model's answers.
    void imodelDidFinish(BaseModel& model, const std::any& data) override;
    void imodelWithError(BaseModel& model, const LBSError& error) override;

private:
    LBSNationwideList cityArray_;
    LBSNationwideList identifierArray_;
    std::shared_ptr<GeocodingModel> geocoding_;

    // Gives the area a cached coordinate; false when the cache has none.
    bool takeCachedCoordinate(LBSNationwide& area) const;
    void waitFor(const std::shared_ptr<LBSNationwide>& area);
};
