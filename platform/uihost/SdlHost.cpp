/*
 * Shows a Window on the desktop through SDL and turns mouse and keyboard input into touches and
 * text edits. After open(), a timer on the main run loop calls pump() about sixty times a second;
 * it drains SDL's queue, hands the input on, then paints. Painting renders the Window to a
 * surface, uploads that to a texture and presents it. sendMouse() feeds synthetic events through
 * the same queue, and writeScreenshot() reads the frame back. The open flag gates all of this:
 * open() sets it, and a quit event or close() clears it.
 */
#include "uihost/SdlHost.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "device/Accelerometer.h"
#include "foundation/RunLoop.h"
#include "gfx/Surface.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/KeyboardNotifications.h"
#include "ui/MouseWheel.h"
#include "ui/Renderer.h"
#include "ui/TextInput.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace ui {

struct SdlHost::Impl {
    // Held by reference and not owned, so the Window has to outlive the open host.
    Window& window;
    std::string title;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::unique_ptr<Renderer> renderer;
    foundation::RunLoop::TimerId timer = 0;
    // Set from the left press until its release; the motion and wheel handling read it to tell
    // whether a finger is down.
    std::shared_ptr<Touch> touch;
    // The second finger of a control-drag pinch, mirrored about pinchCentre.
    std::shared_ptr<Touch> pinchTouch;
    gfx::Point pinchCentre;
    gfx::Point pressPoint;
    bool open = false;
    bool sdlStarted = false;
    bool landscape = false;

    Impl(Window& w, std::string t) : window(w), title(std::move(t)) {}

    // Each tick books the next only after pump() returns, so a slow frame delays ticks instead of
    // stacking them, and a quit seen while pumping ends the chain. The callback holds a bare this,
    // which is why close() must cancel a waiting timer.
    void schedule() {
        timer = foundation::RunLoop::main().schedule(1.0 / 60, [this] {
            timer = 0;
            pump();
            if (open) schedule();
        });
    }

    static constexpr double kScale = 2;
    // How far one notch of the mouse wheel scrolls, in points.
    static constexpr double kWheelStep = 40;

    // Window pixels to points: a click at pixel (300, 200) lands at (150, 100).
    gfx::Point toPoints(int x, int y) const { return {x / kScale, y / kScale}; }

    // Half the distance of the two fingers when a pinch starts.
    static constexpr double kPinchHalfSpan = 40;

    // Began creates the touches and fixes where they start; later phases move them, and are
    // dropped when no press came first. In a pinch the second finger mirrors the first: a press at
    // (100, 100) puts them at x 140 and 60, and moving the mouse 10 to the right gives 150 and 50,
    // so the span grows from 80 to 100.
    void sendTouch(TouchPhase phase, gfx::Point p, int clicks = 1, bool pinch = false) {
        if (phase == TouchPhase::Began) {
            touch = std::make_shared<Touch>();
            touch->setWindow(&window);
            touch->setTapCount(std::max(1, clicks));
            pinchTouch.reset();
            pressPoint = p;
            if (pinch) {
                pinchCentre = p;
                pinchTouch = std::make_shared<Touch>();
                pinchTouch->setWindow(&window);
                touch->setLocation({p.x + kPinchHalfSpan, p.y});
                pinchTouch->setLocation({p.x - kPinchHalfSpan, p.y});
            } else {
                touch->setLocation(p);
            }
        } else if (!touch) {
            return;
        } else if (pinchTouch) {
            const double dx = p.x - pressPoint.x, dy = p.y - pressPoint.y;
            touch->moveTo({pinchCentre.x + kPinchHalfSpan + dx, pinchCentre.y + dy});
            pinchTouch->moveTo({pinchCentre.x - kPinchHalfSpan - dx, pinchCentre.y - dy});
        } else {
            touch->moveTo(p);
        }
        Event event(EventType::Touches, foundation::RunLoop::main().now());
        // Both fingers travel in one event. Window::dispatch considers a drag only for a touch
        // that begins alone, so its drag routing leaves a pinch to the touched views.
        for (const auto& t : {touch, pinchTouch}) {
            if (!t) continue;
            t->setPhase(phase);
            t->setTimestamp(event.timestamp());
            event.addTouch(t);
        }
        Application::sharedApplication().sendEvent(event);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            touch.reset();
            pinchTouch.reset();
        }
    }

    // Null when nothing has the focus or the first responder takes no text, so callers test it. It
    // is looked up for each event because handling the one before may have moved the focus.
    TextInput* input() const { return dynamic_cast<TextInput*>(Responder::firstResponder()); }

    void pump() {
        SDL_Event e;
        // The flag is tested before each poll, so events queued behind a quit are not handled, and
        // nothing is painted after it.
        while (open && SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                open = false;
                foundation::RunLoop::main().stop();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    sendTouch(TouchPhase::Began, toPoints(e.button.x, e.button.y), e.button.clicks,
                              (SDL_GetModState() & KMOD_CTRL) != 0);
                break;
            case SDL_MOUSEMOTION:
                if (touch && (e.motion.state & SDL_BUTTON_LMASK))
                    sendTouch(TouchPhase::Moved, toPoints(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    sendTouch(TouchPhase::Ended, toPoints(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.y != 0 && !touch) {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    // A flipped wheel reports its sign reversed, so it is turned back first. One
                    // notch with y = 1 then passes -40 points.
                    const double notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    scrollByWheel(window, toPoints(x, y), -notches * kWheelStep);
                }
                break;
            case SDL_TEXTINPUT:
                if (TextInput* in = input()) in->insertText(e.text.text);
                break;
            case SDL_KEYDOWN:
                key(e.key.keysym.sym, e.key.keysym.mod);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) window.invalidateRect(window.bounds());
                break;
            default:
                break;
            }
        }
        if (open) paint();
    }

    // Handles editing keys and the host's own shortcuts. Ordinary characters arrive as
    // SDL_TEXTINPUT, so a plain v does nothing here and is not typed twice.
    void key(SDL_Keycode sym, Uint16 mod) {
        TextInput* in = input();
        switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (in) in->pressReturn();
            break;
        case SDLK_BACKSPACE:
            if (in) in->deleteBackward();
            break;
        case SDLK_v:
            if ((mod & KMOD_CTRL) && in && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                in->paste(text ? text : "");
                SDL_free(text);
            }
            break;
        case SDLK_F1:
            landscape = !landscape;
            Application::sharedApplication().rotateDevice(landscape ? InterfaceOrientation::LandscapeLeft
                                                                    : InterfaceOrientation::Portrait);
            break;
        case SDLK_F2:
            Application::sharedApplication().enterBackground();
            break;
        case SDLK_F3:
            Application::sharedApplication().enterForeground();
            break;
        case SDLK_F4:
            device::Accelerometer::shared().shake();
            break;
        default:
            break;
        }
    }

    void paint() {
        if (!renderer) renderer = std::make_unique<Renderer>(window);
        // Nothing was redrawn, so the frame on screen still stands. Without a texture it goes on
        // regardless, which lets the first frame appear and retries after a failed texture
        // creation.
        if (renderer->render().empty() && texture) return;
        const gfx::Surface& s = renderer->surface();
        int textureWidth = 0, textureHeight = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        if (texture && (textureWidth != s.pixelWidth() || textureHeight != s.pixelHeight())) {
            // The window turned with the device: the screen takes its new shape.
            SDL_DestroyTexture(texture);
            texture = nullptr;
            SDL_SetWindowSize(sdlWindow, s.pixelWidth(), s.pixelHeight());
        }
        if (!texture) {
            texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        s.pixelWidth(), s.pixelHeight());
            if (!texture) return;
        }
        SDL_UpdateTexture(texture, nullptr, s.data(), s.stride());
        SDL_RenderClear(sdlRenderer);
        SDL_RenderCopy(sdlRenderer, texture, nullptr, nullptr);
        SDL_RenderPresent(sdlRenderer);
    }
};

// Goes through SDL's queue and pumps at once, so the event is handled, after those queued earlier,
// before this returns. Points are scaled up to pixels because pump() divides them again.
void SdlHost::sendMouse(MouseAction action, gfx::Point p) {
    if (!impl_->open) return;
    SDL_Event e{};
    const int x = int(p.x * Impl::kScale), y = int(p.y * Impl::kScale);
    if (action == MouseAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(impl_->sdlWindow);
        // pump() ignores motion that does not report the left button held.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = action == MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(impl_->sdlWindow);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
    impl_->pump();
}

void SdlHost::paint() {
    if (impl_->open) impl_->paint();
}

bool SdlHost::writeScreenshot(const std::string& path, std::string* error) {
    if (!impl_->open) {
        if (error) *error = "the window is not open";
        return false;
    }
    impl_->paint();
    if (!impl_->texture) {
        if (error) *error = "nothing has been drawn";
        return false;
    }
    // The frame just shown, drawn again to read it back (a presented back
    // buffer need not keep its pixels).
    SDL_RenderClear(impl_->sdlRenderer);
    SDL_RenderCopy(impl_->sdlRenderer, impl_->texture, nullptr, nullptr);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(impl_->sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // The surface is sized in points: an output of 640 by 960 pixels makes 320 by 480 at scale 2.
    gfx::Surface shot(gfx::Size{w / Impl::kScale, h / Impl::kScale}, Impl::kScale);
    cairo_surface_t* native = shot.nativeSurface();
    // Cairo needs a flush before its pixels are written directly and a mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(native);
    if (SDL_RenderReadPixels(impl_->sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                             cairo_image_surface_get_data(native),
                             cairo_image_surface_get_stride(native)) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    cairo_surface_mark_dirty(native);
    SDL_RenderPresent(impl_->sdlRenderer);
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder to make. With ec passed in, a folder that cannot be
    // made does not throw; the result comes from writePng alone.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return shot.writePng(path, error);
}

SdlHost::SdlHost(Window& window, std::string title)
    : impl_(std::make_unique<Impl>(window, std::move(title))) {}

SdlHost::~SdlHost() {
    close();
}

bool SdlHost::open(std::string* error) {
    if (impl_->open) return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;
    const gfx::Rect b = impl_->window.bounds();
    // The factor 2 matches kScale, so toPoints() maps the window's pixels back onto the Window's
    // bounds.
    impl_->sdlWindow = SDL_CreateWindow(impl_->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        int(b.width() * 2), int(b.height() * 2), 0);
    if (impl_->sdlWindow) impl_->sdlRenderer = SDL_CreateRenderer(impl_->sdlWindow, -1, 0);
    if (!impl_->sdlWindow || !impl_->sdlRenderer) {
        // The message is copied before close(), whose own SDL calls could replace it.
        if (error) *error = SDL_GetError();
        close();
        return false;
    }
    SDL_StartTextInput();
    // In the window, views are drawn on their way when they animate, and
    // the keyboard is drawn under the pages that make room for it.
    Animation::setDrawsMotion(true);
    Keyboard::shared().setDrawsKeyboard(true);
    impl_->open = true;
    impl_->window.invalidateRect(b);
    impl_->schedule();
    return true;
}

bool SdlHost::isOpen() const {
    return impl_->open;
}

// Works after a failed open() and when called again, since each handle is tested and then cleared.
// The texture goes before the renderer it belongs to, the renderer before its window, and SDL_Quit
// comes last.
void SdlHost::close() {
    impl_->open = false;
    if (impl_->timer) foundation::RunLoop::main().cancel(impl_->timer);
    impl_->timer = 0;
    impl_->renderer.reset();
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    if (impl_->sdlRenderer) SDL_DestroyRenderer(impl_->sdlRenderer);
    if (impl_->sdlWindow) SDL_DestroyWindow(impl_->sdlWindow);
    impl_->texture = nullptr;
    impl_->sdlRenderer = nullptr;
    impl_->sdlWindow = nullptr;
    if (impl_->sdlStarted) SDL_Quit();
    impl_->sdlStarted = false;
}

} // namespace ui
