#pragma once

#include <optional>
#include <string>

#include "device/Location.h"

namespace ui {

// A mark on a map: a coordinate with a title and a subtitle. The map holds
// its marks by shared pointer and tells them apart by identity.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual device::Coordinate2D coordinate() const = 0;
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

// A mark that simply holds its values.
class MapPointAnnotation : public MapAnnotation {
public:
    MapPointAnnotation() = default;
    MapPointAnnotation(device::Coordinate2D coordinate, std::string title = {}, std::string subtitle = {})
        : coordinate_(coordinate), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

    device::Coordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(device::Coordinate2D c) { coordinate_ = c; }
    std::string title() const override { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    std::string subtitle() const override { return subtitle_; }
    void setSubtitle(std::string s) { subtitle_ = std::move(s); }

private:
    device::Coordinate2D coordinate_;
    std::string title_;
    std::string subtitle_;
};

// The device's own position on a map that shows it; no coordinate until
// the first fix.
class MapUserLocation : public MapAnnotation {
public:
    device::Coordinate2D coordinate() const override {
        return location_ ? location_->coordinate : device::Coordinate2D{};
    }
    std::string title() const override { return "我的位置"; }
    const std::optional<device::Location>& location() const { return location_; }
    void setLocation(std::optional<device::Location> location) { location_ = location; }
    bool isUpdating() const { return updating_; }
    void setUpdating(bool on) { updating_ = on; }

private:
    std::optional<device::Location> location_;
    bool updating_ = false;
};

} // namespace ui
