#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/Modal.h"
#include "ui/Orientation.h"
#include "ui/View.h"

namespace ui {

class Renderer;
class TextInput;
class Touch;
class Window;

// Drives the toolkit as a person would, for screen tests and scripts: finds
// views, taps and drags through the window (so Window::sendEvent sees every
// touch), types into the first responder, reads and presses alerts and
// sheets, turns the device, sends the app to the background, moves the
// virtual clock, dumps the view tree and renders the screen to PNG.
class TestDriver {
public:
    // Drives window, or the application's key window when null.
    explicit TestDriver(Window* window = nullptr);
    ~TestDriver();

    Window& window() const;

    // ---- Finding (visible views only unless includeHidden)
    View* findByText(const std::string& text, bool includeHidden = false) const;
    std::vector<View*> findAllByText(const std::string& text, bool includeHidden = false) const;
    View* findByTag(int tag) const;
    View* findByClass(const std::string& className, bool includeHidden = false) const;
    std::vector<View*> findAllByClass(const std::string& className, bool includeHidden = false) const;
    template <class T>
    T* find(const std::function<bool(T&)>& pred = {}, bool includeHidden = false) const {
        T* found = nullptr;
        walk(
            [&](View& v) {
                if (found) return;
                if (auto* t = dynamic_cast<T*>(&v); t && (!pred || pred(*t))) found = t;
            },
            includeHidden);
        return found;
    }
    template <class T>
    std::vector<T*> findAll(bool includeHidden = false) const {
        std::vector<T*> out;
        walk(
            [&](View& v) {
                if (auto* t = dynamic_cast<T*>(&v)) out.push_back(t);
            },
            includeHidden);
        return out;
    }
    // A path from the window: segments separated by "/", each a subview index
    // ("2"), a class name ("NavigationBar": the first such subview) or a class
    // name with an index among the subviews of that class ("BarButtonView[1]").
    View* findByPath(const std::string& path) const;
    // Visits the tree depth first, front to back in drawing order reversed
    // (subviews after their superview).
    void walk(const std::function<void(View&)>& visit, bool includeHidden = false) const;
    // Whether view and all its ancestors are shown.
    static bool isVisible(const View& view);

    // ---- Touches
    // Taps the view's centre (or point, in the view's coordinates), once it
    // has arrived if it is drawn on its way. Returns
    // false when the view is not on screen or something else takes the touch
    // (a view that contains it, as a button holds its title, does not count
    // as something else).
    bool tap(View* view, int tapCount = 1);
    bool tapAt(View* view, gfx::Point point, int tapCount = 1);
    void tapAt(gfx::Point windowPoint, int tapCount = 1);
    void touchDown(gfx::Point windowPoint, int tapCount = 1);
    void touchMove(gfx::Point windowPoint);
    void touchUp(gfx::Point windowPoint);
    void touchCancel();
    // One finger from a to b in steps moves (window coordinates).
    void drag(gfx::Point from, gfx::Point to, int steps = 5);
    // Drags inside view by (dx, dy) from its centre: content moves by it.
    void scroll(View* view, double dx, double dy, int steps = 5);
    // Two fingers about center, from startDistance apart to endDistance.
    void pinch(gfx::Point center, double startDistance, double endDistance, int steps = 5);

    // ---- Typing into the first responder (false when none takes text)
    TextInput* firstResponderInput() const;
    bool type(const std::string& text);
    bool paste(const std::string& text);
    bool pressReturn();
    bool backspace(int times = 1);

    // ---- Alerts and sheets
    struct ModalInfo {
        ModalKind kind = ModalKind::Alert;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    // Bottom to top.
    std::vector<ModalInfo> modals() const;
    Modal* topModal() const;
    bool tapModalButton(int index);
    bool tapModalButton(const std::string& title);

    // ---- Device and clock
    void rotate(InterfaceOrientation orientation);
    void enterBackground();
    void enterForeground();
    void advance(double seconds);

    // ---- Output
    // One line per view: indentation, class, frame, tag, a scroll view's
    // offset (when not zero), texts shown, "hidden".
    std::string dumpTree(const View* root = nullptr) const;
    bool renderPng(const std::string& path, std::string* error = nullptr);
    Renderer& renderer();

private:
    Window* window_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::shared_ptr<Touch>> touches_;

    void send(const std::vector<std::shared_ptr<Touch>>& touches);
};

} // namespace ui
