#pragma once

#include <cstdint>
#include <string>

#include "kit/ZELRequestObserver.h"
#include "locator/BaseModel.h"
#include "locator/LBSCityGroup.h"
#include "locator/LocalSerialization.h"

// The provinces and cities that have branch offices, from the firm's
// server (400/1) and kept in "CitysOfStockExchangeModel.plist" with their
// version. Until a reply brings a newer version the stored list (or, on a
// first start, the built-in list of version "1.0.0") stands.
//
// Hands its responders an LBSCityList; a list that could not be had (no
// connection, an error set, a reply that cannot be read, a transport
// failure, no reply in the answer wait) is told as an error in
// kLBSServerErrorDomain, and the list held stays.
class CitysOfStockExchangeModel final : public BaseModel,
                                        public LocalSerializationProtocal,
                                        public ZELRequestObserver {
public:
    static constexpr const char* kModelName = "CitysOfStockExchangeModel";
    static constexpr const char* kRequestKey = "CitysOfStockExchangeRequest";
    static constexpr const char* kDefaultVersion = "1.0.0";

    CitysOfStockExchangeModel();
    ~CitysOfStockExchangeModel() override;

    // Asks the firm's server for the list (3 tries).
    void requestData();
    // A request for the list is under way.
    bool isAsking() const { return asking_; }
    const std::string& version() const { return version_; }
    void setVersion(std::string version) { version_ = std::move(version); }
    const LBSCityList& cityArray() const { return cityArray_; }

    // The built-in list: 30 provinces, 90 cities.
    static LBSCityList defaultCityList();

    // ---- LocalSerializationProtocal
    std::string filenameWithLocalSerialization() const override { return kModelName; }
    foundation::Value::Dictionary encoderWithLocalSerialization() const override;
    void decoderWithLocalSerialization(const std::optional<foundation::Value::Dictionary>& stored) override;
    std::string serializationClassName() const override { return kModelName; }

    // ---- ZELRequestObserver
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override { return false; }
    std::optional<bool> requestCompressForIndentifier(const std::string& identifier) override { return true; }
    void stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) override;
    void respondWithError(const ZELError& error, const std::string& identifier) override;

private:
    void fail(int code, std::string message);

    LBSCityList cityArray_;
    std::string version_;
    bool asking_ = false;
    // The request's wait ended; its reply or failure follows at once, or
    // (a time-out) nothing does.
    bool unanswered_ = false;
    std::uint64_t unansweredCheck_ = 0;
    // Whether the list held may be written to the file.
    bool storable_ = true;
};
