#pragma once

#include "ui/MapAnnotationView.h"

namespace ui {

enum class MapPinColor { Red, Green, Purple };

// A pin whose tip marks the place: a drawn pin in one of three colours
// unless an image is set, standing on its point (the centre offset keeps the
// bottom edge there). With animatesDrop the pin falls into place when the
// map adds it.
class MapPinAnnotationView : public MapAnnotationView {
public:
    static constexpr double kDropDuration = 0.3;
    static constexpr const char* kDropAnimation = "MapPinDrop";

    explicit MapPinAnnotationView(std::shared_ptr<MapAnnotation> annotation = nullptr,
                                  std::string reuseIdentifier = {});

    MapPinColor pinColor() const { return pinColor_; }
    void setPinColor(MapPinColor color);
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool on) { animatesDrop_ = on; }

    void setImage(gfx::ImagePtr image) override;
    void didAddToMap() override;

    // The drawn pin of a colour (made once per colour).
    static gfx::ImagePtr pinImage(MapPinColor color);

private:
    MapPinColor pinColor_ = MapPinColor::Red;
    bool animatesDrop_ = false;
    bool ownImage_ = false;
};

} // namespace ui
