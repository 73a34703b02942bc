#pragma once

#include <memory>
#include <string>

#include "gfx/Image.h"
#include "ui/MapAnnotation.h"
#include "ui/View.h"

namespace ui {

// The view that draws one mark on a map: its image, centred on the mark's
// point moved by centerOffset. The map places it, shows the callout of a
// selected view that allows one, and keeps views that scroll away under
// their reuse identifier for dequeueReusableAnnotationViewWithIdentifier.
//
// Touches on it travel on to the map, which selects the view on a tap.
class MapAnnotationView : public View {
public:
    explicit MapAnnotationView(std::shared_ptr<MapAnnotation> annotation = nullptr,
                               std::string reuseIdentifier = {});

    const std::shared_ptr<MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<MapAnnotation> annotation) { annotation_ = std::move(annotation); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    // Setting an image sizes the view to it (keeping its centre).
    const gfx::ImagePtr& image() const { return image_; }
    virtual void setImage(gfx::ImagePtr image);

    // Where the view's centre lies from the mark's point.
    gfx::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(gfx::Point offset);
    // Where the callout's tip lies from the middle of the view's top edge.
    gfx::Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(gfx::Point offset) { calloutOffset_ = offset; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool on) { canShowCallout_ = on; }
    // A disabled view cannot be selected by a tap.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);

    // Called before the map hands the view out again.
    virtual void prepareForReuse();
    // Called when the map adds the view for its mark.
    virtual void didAddToMap() {}

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<MapAnnotation> annotation_;
    std::string reuseIdentifier_;
    gfx::ImagePtr image_;
    gfx::Point centerOffset_;
    gfx::Point calloutOffset_;
    bool canShowCallout_ = false;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace ui
