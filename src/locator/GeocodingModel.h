#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/Location.h"
#include "locator/BaseModel.h"
#include "locator/GeocodingData.h"
#include "locator/LBSRequest.h"
#include "locator/LocalSerialization.h"

// Place names turned into coordinates by the map vendor's geocoder, kept in
// "GeocodingModel.plist" (key "regionCoordinate": name -> {"latitude",
// "longitude"}). A known name is answered at once, in the same call. Hands
// its responders a GeocodingData.
class GeocodingModel final : public BaseModel, public LBSRequestDelegate, public LocalSerializationProtocal {
public:
    static constexpr const char* kModelName = "GeocodingModel";

    GeocodingModel();
    ~GeocodingModel() override;

    void requestWithRegion(const std::string& region);
    // The cached position of a place name.
    std::optional<device::Location> geocodingWithRegion(const std::string& region) const;
    std::vector<std::string> regionArray() const;

    void lbsRequest(const std::shared_ptr<LBSRequest>& request, const LBSDataModel& dataModel) override;

    // ---- LocalSerializationProtocal
    std::string filenameWithLocalSerialization() const override { return kModelName; }
    foundation::Value::Dictionary encoderWithLocalSerialization() const override;
    void decoderWithLocalSerialization(const std::optional<foundation::Value::Dictionary>& stored) override;
    std::string serializationClassName() const override { return kModelName; }

private:
    foundation::Value::Dictionary regionCoordinateDic_;
};
