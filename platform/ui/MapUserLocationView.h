#pragma once

#include "ui/MapAnnotationView.h"

namespace ui {

// The map's own view of the device's position: a blue dot in a white ring
// inside a pale halo.
class MapUserLocationView : public MapAnnotationView {
public:
    static constexpr double kSide = 30;
    static constexpr const char* kReuseIdentifier = "MapUserLocation";

    explicit MapUserLocationView(std::shared_ptr<MapAnnotation> annotation = nullptr);
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
};

} // namespace ui
