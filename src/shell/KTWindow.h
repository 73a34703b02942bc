#pragma once

#include "ui/Window.h"

#include <memory>

// The application's key window. Every touch that begins on it restarts the
// trade idle-lock timer of the application delegate; its hide view (black,
// the window's size) covers the screen when asked.
class KTWindow : public ui::Window {
public:
    using ui::Window::Window;

    void sendEvent(const ui::Event& event) override;
    void addHideView();
    void setHideViewVisible(bool visible);
    ui::View* hideView() const { return hideView_.get(); }

private:
    std::shared_ptr<ui::View> hideView_;
};
