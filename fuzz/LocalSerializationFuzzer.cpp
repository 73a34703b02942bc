// The locator's stored models (the branch cities with their version, the
// geocoded places) read back from a damaged property list: each model takes
// what it can, answers every question about it, and writes back a
// dictionary that reads the same.
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "locator/CitysOfStockExchangeModel.h"
#include "locator/GeocodingModel.h"
#include "FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useFuzzHome("localser");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once: their files are read at creation and written when they go.
    static auto* cities = new CitysOfStockExchangeModel();
    static auto* places = new GeocodingModel();
    const auto value = foundation::propertyListFromBytes(data, size);
    std::optional<foundation::Value::Dictionary> stored;
    if (value && value->dictionaryPtr()) stored = *value->dictionaryPtr();

    cities->decoderWithLocalSerialization(stored);
    if (!stored && cities->cityArray().empty()) std::abort(); // the built-in list stands
    const auto citiesOut = cities->encoderWithLocalSerialization();
    const auto cityCount = cities->cityArray().size();
    const auto version = cities->version();
    cities->decoderWithLocalSerialization(citiesOut);
    if (cities->cityArray().size() != cityCount || cities->version() != version) std::abort();

    places->decoderWithLocalSerialization(stored);
    for (const auto& region : places->regionArray())
        (void)places->geocodingWithRegion(region);
    const auto placesOut = places->encoderWithLocalSerialization();
    places->decoderWithLocalSerialization(placesOut);
    if (places->encoderWithLocalSerialization() != placesOut) std::abort();
    return 0;
}
