#include "uihost/SdlHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/RunLoop.h"
#include "gfx/Surface.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/Renderer.h"
#include "ui/TextInput.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace ui {

struct SdlHost::Impl {
    Window& window;
    std::string title;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::unique_ptr<Renderer> renderer;
    foundation::RunLoop::TimerId timer = 0;
    std::shared_ptr<Touch> touch;
    // The second finger of a control-drag pinch, mirrored about pinchCentre.
    std::shared_ptr<Touch> pinchTouch;
    gfx::Point pinchCentre;
    gfx::Point pressPoint;
    bool open = false;
    bool sdlStarted = false;
    bool landscape = false;

    Impl(Window& w, std::string t) : window(w), title(std::move(t)) {}

    void schedule() {
        timer = foundation::RunLoop::main().schedule(1.0 / 60, [this] {
            timer = 0;
            pump();
            if (open) schedule();
        });
    }

    gfx::Point toPoints(int x, int y) const {
        const double scale = 2;
        return {x / scale, y / scale};
    }

    // Half the distance of the two fingers when a pinch starts.
    static constexpr double kPinchHalfSpan = 40;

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

    TextInput* input() const { return dynamic_cast<TextInput*>(Responder::firstResponder()); }

    void pump() {
        SDL_Event e;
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
        default:
            break;
        }
    }

    void paint() {
        if (!renderer) renderer = std::make_unique<Renderer>(window);
        if (renderer->render().empty() && texture) return;
        const gfx::Surface& s = renderer->surface();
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
    impl_->sdlWindow = SDL_CreateWindow(impl_->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        int(b.width() * 2), int(b.height() * 2), 0);
    if (impl_->sdlWindow) impl_->sdlRenderer = SDL_CreateRenderer(impl_->sdlWindow, -1, 0);
    if (!impl_->sdlWindow || !impl_->sdlRenderer) {
        if (error) *error = SDL_GetError();
        close();
        return false;
    }
    SDL_StartTextInput();
    impl_->open = true;
    impl_->window.invalidateRect(b);
    impl_->schedule();
    return true;
}

bool SdlHost::isOpen() const {
    return impl_->open;
}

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
