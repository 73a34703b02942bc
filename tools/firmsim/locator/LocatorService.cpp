/*
 * Answers place searches, address lookups and a city list from an office list held in memory. Each
 * web request is logged first, then checked for its access key and parameters, and answered in
 * JSON. A place search takes one of three paths: a count per city for the whole country, offices
 * within a radius of a point, or offices of a named region; the last two share the paging at the
 * end. The offices stay as constructed, so the mutex guards just the request log.
 */
#include "firmsim/locator/LocatorService.h"

#include "firmsim/Server.h"
#include "foundation/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace firmsim {

namespace locator {

namespace {

using nlohmann::json;

WebReply jsonReply(const json& body) {
    return WebReply::text(body.dump(), "application/json; charset=utf-8");
}

// The error travels in the body's "status" and "message", in the same JSON form as a successful
// reply.
WebReply failure(int status, const std::string& message) {
    return jsonReply({{"status", status}, {"message", message}});
}

std::string param(const WebRequest& r, const std::string& key) {
    auto it = r.params.find(key);
    return it == r.params.end() ? std::string() : it->second;
}

// The whole text must be a finite number: "12x", "nan" and an overflowing "1e400" are refused. The
// output may be overwritten even when the result is false.
bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Fractions are cut, so "2.9" gives 2; empty, malformed or negative text gives the fallback.
long toCount(const std::string& text, long fallback) {
    double d = 0;
    if (!toNumber(text, d) || d < 0) return fallback;
    return static_cast<long>(d);
}

// Great-circle distance by the haversine formula, from degrees to metres. One degree of latitude
// along a meridian gives about 111195.
double metresBetween(double lat1, double lng1, double lat2, double lng2) {
    constexpr double kRad = M_PI / 180;
    const double dLat = (lat2 - lat1) * kRad, dLng = (lng2 - lng1) * kRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would return
    // NaN; the cap prevents that.
    return 2 * 6371008.8 * std::asin(std::min(1.0, std::sqrt(h)));
}

json officeJson(const Office& o, const std::string& dataBox) {
    return {{"name", o.name},
            {"addr", o.address},
            {"tel", o.phone},
            {"latitude", o.latitude},
            {"longitude", o.longitude},
            {"province", o.province},
            {"city", o.city},
            {"city_id", o.cityId},
            {"district", o.district},
            {"district_id", o.districtId},
            {"databox_id", std::atoi(dataBox.c_str())},
            {"ext", {{"addresstype", o.addressType}, {"weight", o.weight}}}};
}

// The filter's "databox:ID" and its sort rule ("sort_name:weight",
// "sort_rule:0|1").
struct Filter {
    // Stays empty when the filter names no databox, and placeSearch then compares that empty text
    // with its own setting.
    std::string dataBox;
    bool byWeight = false;
    bool ascending = true;
};

// Splits at "|", then at the first colon of each part; parts without a colon and unknown keys are
// skipped, and a repeated key takes its last value. "sort_name:weight|sort_rule:0" gives byWeight
// true and ascending false.
Filter readFilter(const std::string& text) {
    Filter f;
    for (const auto& part : foundation::text::split(text, "|")) {
        const auto colon = part.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = part.substr(0, colon), value = part.substr(colon + 1);
        if (key == "databox") f.dataBox = value;
        if (key == "sort_name") f.byWeight = value == "weight";
        if (key == "sort_rule") f.ascending = value != "0";
    }
    return f;
}

} // namespace

LocatorService::LocatorService() : LocatorService(demoOffices(), Options{}) {}

LocatorService::LocatorService(std::vector<Office> offices, Options options)
    : offices_(std::move(offices)), options_(std::move(options)) {}

// Runs before any check, so refused requests are logged too. The log is mutable because the const
// request methods append to it.
void LocatorService::record(const WebRequest& request) const {
    std::lock_guard lock(mutex_);
    received_.push_back(request);
}

// Returns a copy made under the lock, so the caller can walk it while new requests arrive.
std::vector<WebRequest> LocatorService::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void LocatorService::clearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

WebReply LocatorService::placeSearch(const WebRequest& request) const {
    record(request);
    if (param(request, "ak").empty()) return failure(101, "AK参数不存在");
    const Filter filter = readFilter(param(request, "filter"));
    if (filter.dataBox != options_.dataBox) return failure(2, "参数错误：databox");
    // A missing page_size gives 10, while 0 becomes 1 and 200 becomes 50.
    const long pageSize = std::clamp(toCount(param(request, "page_size"), 10), 1L, 50L);
    const long pageIndex = toCount(param(request, "page_index"), 0);
    const std::string query = param(request, "q");
    const std::string region = param(request, "region");
    const std::string location = param(request, "location");

    // The whole country: the office count of each city.
    if (location.empty() && (region == "中国" || region == "全国")) {
        // Each entry points at the first office seen of a city, which supplies the area's name and
        // id. The vector keeps the cities in office order; query and paging do not apply here.
        std::vector<std::pair<const Office*, int>> areas;
        for (const auto& o : offices_) {
            auto it = std::find_if(areas.begin(), areas.end(), [&](const auto& a) { return a.first->city == o.city; });
            if (it == areas.end())
                areas.emplace_back(&o, 1);
            else
                ++it->second;
        }
        json content = json::array();
        for (const auto& [o, count] : areas)
            content.push_back({{"area_name", o->city}, {"area_id", std::to_string(o->cityId)}, {"poi_size", count}});
        return jsonReply({{"status", 0}, {"total", areas.size()}, {"size", areas.size()}, {"type", 1},
                          {"content", content}});
    }

    struct Match {
        const Office* office;
        // Metres from the searched point, or -1 for a region match, which has no such point and
        // gets no "distance" in the reply.
        double distance;
    };
    std::vector<Match> matches;
    if (!location.empty()) {
        const auto comma = location.find(',');
        double lat = 0, lng = 0;
        // Latitude comes first. Everything after the first comma must be one number, so
        // "31.2,121.5,3" is refused.
        if (comma == std::string::npos || !toNumber(location.substr(0, comma), lat) ||
            !toNumber(location.substr(comma + 1), lng))
            return failure(2, "参数错误：location");
        const double radius = toCount(param(request, "radius"), 1000);
        for (const auto& o : offices_) {
            const double d = metresBetween(lat, lng, o.latitude, o.longitude);
            if (d <= radius && (query.empty() || o.name.find(query) != std::string::npos)) matches.push_back({&o, d});
        }
        // Nearest first, whatever sort the filter asks for; offices at equal distance keep their
        // list order.
        std::stable_sort(matches.begin(), matches.end(),
                         [](const Match& a, const Match& b) { return a.distance < b.distance; });
    } else if (!region.empty()) {
        for (const auto& o : offices_)
            if ((o.city == region || o.province == region) &&
                (query.empty() || o.name.find(query) != std::string::npos))
                matches.push_back({&o, -1});
        if (filter.byWeight)
            std::stable_sort(matches.begin(), matches.end(), [&](const Match& a, const Match& b) {
                // Both directions compare strictly, as the sort requires, so equal weights keep
                // list order either way.
                return filter.ascending ? a.office->weight < b.office->weight : a.office->weight > b.office->weight;
            });
    } else {
        return failure(2, "参数错误：region");
    }

    json content = json::array();
    // Pages count from 0: index 2 with size 10 starts at match 20. A page past the end has empty
    // content, yet "total" still counts all matches.
    const std::size_t first = static_cast<std::size_t>(pageIndex) * static_cast<std::size_t>(pageSize);
    for (std::size_t i = first; i < matches.size() && i < first + static_cast<std::size_t>(pageSize); ++i) {
        json office = officeJson(*matches[i].office, options_.dataBox);
        if (matches[i].distance >= 0) office["distance"] = static_cast<long>(std::lround(matches[i].distance));
        content.push_back(std::move(office));
    }
    return jsonReply(
        {{"status", 0}, {"total", matches.size()}, {"size", content.size()}, {"type", 2}, {"content", content}});
}

WebReply LocatorService::geocode(const WebRequest& request) const {
    record(request);
    if (param(request, "ak").empty()) return failure(101, "AK参数不存在");
    const std::string address = param(request, "address");
    if (address.empty()) return failure(2, "参数错误：address");
    for (const auto& place : demoPlaces()) {
        // The address must equal a place name exactly; part of a name finds nothing.
        if (place.name != address) continue;
        return jsonReply({{"status", 0},
                          {"result",
                           {{"location", {{"lng", place.longitude}, {"lat", place.latitude}}},
                            {"precise", 0},
                            {"confidence", 80},
                            {"level", place.level}}}});
    }
    return jsonReply({{"status", 1}, {"msg", "Internal Service Error:无相关结果"}, {"results", json::array()}});
}

// Returns two record sets, the version first, then one row per province with its cities joined by
// "|".
Reply LocatorService::cityList(const Call&) const {
    RecordSet head;
    head.column("version", FieldType::Text).row({options_.cityListVersion});
    RecordSet list;
    list.column("province", FieldType::Unicode).column("city", FieldType::Unicode);
    // A vector rather than a map, so provinces keep the order in which the offices first name
    // them.
    std::vector<std::pair<std::string, std::string>> provinces;
    for (const auto& o : offices_) {
        auto it = std::find_if(provinces.begin(), provinces.end(), [&](const auto& p) { return p.first == o.province; });
        if (it == provinces.end()) {
            provinces.emplace_back(o.province, o.city);
            continue;
        }
        // Compares whole names; a plain substring search would miss a city whose name lies inside
        // a listed one.
        const auto cities = foundation::text::split(it->second, "|");
        if (std::find(cities.begin(), cities.end(), o.city) == cities.end()) it->second += "|" + o.city;
    }
    for (const auto& [province, cities] : provinces)
        list.row({province, cities});
    return Reply::ok({head, list});
}

// The handlers keep a bare pointer to this service, and several servers may share it.
void LocatorService::install(Server& server) {
    server.web().set("/geosearch/poi", [this](const WebRequest& r) -> std::optional<WebReply> { return placeSearch(r); });
    server.web().set("/geocoder/v2", [this](const WebRequest& r) -> std::optional<WebReply> { return geocode(r); });
    server.handlers().set("400", "1", [this](const Call& call) { return cityList(call); });
}

} // namespace locator

// The service is created on the first call and never deleted, so the pointer held by the installed
// handlers stays valid until the process ends.
void installLocatorHandlers(Server& server) {
    // One service for the process's demo servers; it holds no per-server
    // state besides the log of what it received.
    static auto* service = new locator::LocatorService();
    service->install(server);
}

} // namespace firmsim
