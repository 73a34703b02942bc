/*
 * Turns a province and its cities into a storable dictionary and back, refusing an entry whose
 * province or city list has the wrong type.
 */
#include "locator/LBSCityGroup.h"

foundation::Value LBSCityGroup::toValue() const {
    foundation::Value::Array cities;
    for (const auto& c : city)
        cities.emplace_back(c);
    return foundation::Value::dictionary({{"province", province}, {"city", foundation::Value(std::move(cities))}});
}

std::optional<LBSCityGroup> LBSCityGroup::fromValue(const foundation::Value& entry) {
    const auto* province = entry["province"].stringPtr();
    const auto* cities = entry["city"].arrayPtr();
    if (!province || !cities) return std::nullopt;
    LBSCityGroup group{*province, {}};
    // A city that is not text is dropped; the rest of the group stays.
    for (const auto& c : *cities)
        if (const auto* name = c.stringPtr()) group.city.push_back(*name);
    return group;
}
