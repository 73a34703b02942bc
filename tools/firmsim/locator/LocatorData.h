#pragma once

#include <string>
#include <vector>

namespace firmsim::locator {

// The made-up branch offices of the demo firm and the places the demo
// geocoder knows. Nothing here is a real office.
struct Office {
    std::string name;
    std::string address;
    std::string phone;
    std::string province;
    std::string city;
    int cityId = 0;
    std::string district;
    int districtId = 0;
    double latitude = 0;
    double longitude = 0;
    // 1 branch office (numbered pin), 2 regional head office, 0 service point.
    int addressType = 1;
    // The data store's sort weight.
    int weight = 0;
};

struct Place {
    std::string name;
    double latitude = 0;
    double longitude = 0;
    std::string level; // "省份", "城市"
};

const std::vector<Office>& demoOffices();
const std::vector<Place>& demoPlaces();

} // namespace firmsim::locator
