/*
 * Turns one office dictionary from a place-search reply into a plain object with typed fields. The
 * constructor pulls its values through three tolerant readers, for text, floating-point and 32-bit
 * integer values, so a missing or odd value becomes an empty text or zero and does not stop the
 * rest. The integer reader builds on the floating-point one.
 */
#include "locator/LBSStockExchange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/Format.h"

std::string LBSTextOf(const foundation::Value& dict, std::string_view key) {
    const foundation::Value& v = dict[key];
    if (auto s = v.asString()) return *s;
    if (v.isInteger()) return std::to_string(v.integerValue());
    // Fifteen significant digits keep a decimal as it was written: 39.915 gives "39.915".
    if (v.isReal()) return foundation::format("%.15g", v.realValue());
    return {};
}

double LBSDoubleOf(const foundation::Value& dict, std::string_view key) {
    const foundation::Value& v = dict[key];
    double d = 0;
    if (auto n = v.asReal())
        d = *n;
    else if (auto s = v.asString())
        d = std::strtod(s->c_str(), nullptr);
    // strtod takes the leading number, so "12.5km" gives 12.5 and "abc" gives 0; infinities and
    // NaN become 0 here.
    return std::isfinite(d) ? d : 0;
}

std::int32_t LBSIntOf(const foundation::Value& dict, std::string_view key) {
    const double d = LBSDoubleOf(dict, key);
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    // Clamping comes before the cast, which is undefined for values out of range: "-3.9" gives -3
    // and 3e9 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp(std::trunc(d), lo, hi));
}

LBSStockExchange::LBSStockExchange(const foundation::Value& office) {
    exchageName = LBSTextOf(office, "name");
    locationName = LBSTextOf(office, "addr");
    coordinate = {LBSDoubleOf(office, "latitude"), LBSDoubleOf(office, "longitude")};
    phoneNo = LBSTextOf(office, "tel");
    distance = LBSIntOf(office, "distance");
    if (const foundation::Value* ext = office.find("ext"); ext && ext->isDictionary())
        addressType = LBSIntOf(*ext, "addresstype");
    city = LBSTextOf(office, "city");
    cityId = LBSIntOf(office, "city_id");
    databoxId = LBSIntOf(office, "databox_id");
    district = LBSTextOf(office, "district");
    districtId = LBSIntOf(office, "district_id");
}

std::shared_ptr<LBSStockExchange> LBSStockExchange::withDataModel(const foundation::Value& office) {
    return std::make_shared<LBSStockExchange>(office);
}
