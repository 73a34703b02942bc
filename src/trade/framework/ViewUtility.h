#pragma once

#include <memory>

namespace ui {
class View;
class ViewController;
} // namespace ui

// Push transitions between screens and views (0.2 s, even pace): the new
// view slides in from the side the caller names. No screen uses them today.
class ViewUtility {
public:
    enum class SubType { FromRight, FromLeft, FromTop, FromBottom };
    static constexpr double kDuration = 0.2;

    // B's view is added to A's view.
    static void switchView(ui::ViewController& a, ui::ViewController& b, SubType subType);
    // The controller's view leaves its superview.
    static void backView(ui::ViewController& controller, SubType subType);
    // The view is added to the controller's view.
    static void addView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view, SubType subType);
    // The view leaves its superview.
    static void removeView(ui::ViewController& controller, ui::View& view, SubType subType);
};
