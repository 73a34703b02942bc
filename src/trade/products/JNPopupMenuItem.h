#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace ui {
class View;
}

// One entry of a JNPopupMenu: a title, an image or a view of its own, and
// the action a tap performs.
class JNPopupMenuItem {
public:
    using Action = std::function<void(JNPopupMenuItem& item)>;

    static constexpr double kHeight = 50;

    JNPopupMenuItem(std::string title, std::shared_ptr<const gfx::Image> image, std::shared_ptr<ui::View> customView,
                    Action action);
    static std::shared_ptr<JNPopupMenuItem> itemWithTitle(std::string title, Action action);
    static std::shared_ptr<JNPopupMenuItem> itemWithImage(std::shared_ptr<const gfx::Image> image, Action action);
    static std::shared_ptr<JNPopupMenuItem> itemWithTitle(std::string title, std::shared_ptr<const gfx::Image> image,
                                                          Action action);
    static std::shared_ptr<JNPopupMenuItem> itemWithCustomView(std::shared_ptr<ui::View> view, Action action);

    static gfx::Font fontForTitle() { return gfx::Font::boldSystem(17); }
    static gfx::Font fontForTitleWithImage() { return gfx::Font::boldSystem(12); }
    gfx::Font actualFont() const;
    gfx::Size actualSize() const;
    // Runs the action, when there is one and the item is enabled.
    void performAction();

    std::optional<gfx::Font> font;
    std::string title;
    double width = 0; // 0: computed from the contents
    bool enabled = true;
    std::shared_ptr<const gfx::Image> image;
    Action action;
    std::shared_ptr<ui::View> customView;
};
