#pragma once

#include <map>
#include <memory>
#include <string>

#include "gfx/Image.h"
#include "shell/kpbaseTabItem.h"

// A tab item with pictures per state ("normal", "highlighted", "selected";
// a missing picture is kept as null) and a flag that makes its tab show a
// pressed state while touched.
class kpBarTabItem : public kpbaseTabItem {
public:
    // Control states as numbers: 0 normal, 1 highlighted, 4 selected.
    static constexpr int kStateNormal = 0;
    static constexpr int kStateHighlighted = 1;
    static constexpr int kStateSelected = 4;

    kpBarTabItem();
    // "<prefix>.png" is the normal picture; "menu_wdzx.png" the selected
    // one and, when it exists, the highlighted one.
    explicit kpBarTabItem(const std::string& imageNamePrefix);
    static std::shared_ptr<kpBarTabItem> initWithImageNamePrefix(const std::string& prefix) {
        return std::make_shared<kpBarTabItem>(prefix);
    }

    // Other states are ignored (and answer null).
    void setImage(gfx::ImagePtr image, int state);
    gfx::ImagePtr imageForState(int state) const;

    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; }

protected:
    bool highlighted_ = false;
    void loadImages(const std::string& prefix);

private:
    std::map<std::string, gfx::ImagePtr> images_{
        {"normal", nullptr}, {"highlighted", nullptr}, {"selected", nullptr}};
    static const char* stateKey(int state);
};
