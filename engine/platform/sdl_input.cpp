/*
 * Turns SDL's event queue into the game's InputEvents, appended in the order they arrive. Poll
 * empties the queue, sending touches through Touch, window changes through OnWindowEvent and
 * events it has no case for to the gamepad object. Positions pass through ToScreen, which yields
 * output pixels with y growing upwards. Window focus and the covered flag are merged into one
 * focus state, and ReportFocus announces only its changes. Touch and ReportFocus share the finger
 * table: the first fills and frees its slots, the second clears them all when focus goes.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {
// Letters, digits and function keys are mapped by their distance from the first of their run:
// SDLK_c is 2 past SDLK_a and becomes Key::A + 2. This needs the Key values of each run to be
// consecutive and in the same order. A key without a counterpart gives nullopt, and Poll drops it.
std::optional<Key> FromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        // SDLK_AC_BACK is the back button on Android, so it acts as Escape.
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_PAUSE: return Key::Pause;
        default: return std::nullopt;
    }
}
}  // namespace

SdlInput::SdlInput(SDL_Window* window, KeyFilter hostKeys)
    : window_(window), hostKeys_(std::move(hostKeys)), gamepads_(std::make_unique<GamepadKeys>()) {
    // -1 marks a free slot; the index of a slot is the pointer number the game sees.
    fingers_.fill(-1);
}

SdlInput::~SdlInput() = default;

void SdlInput::Touch(const SDL_TouchFingerEvent& touch, uint32_t type, std::vector<InputEvent>& events) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    InputEvent event;
    // SDL gives finger positions as fractions of the window, so they are scaled to window units
    // first: 0.5 across an 800-wide window is 400.
    event.position = ToScreen(touch.x * ww, touch.y * wh);
    auto held = std::find(fingers_.begin(), fingers_.end(), touch.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (held != fingers_.end()) return;
        // A finger put down while no finger is primary becomes the primary pointer; the
        // others take the next free number.
        auto free = std::find(fingers_.begin(), fingers_.end(), -1);
        // With every slot taken the new finger is ignored, and its later moves and release are
        // too, since they find no slot below.
        if (free == fingers_.end()) return;
        *free = touch.fingerId;
        event.type = InputEvent::Type::PointerDown;
        // Numbers are reused. With fingers in slots 0 and 1, lifting the first frees 0; the second
        // stays pointer 1, and the next finger down becomes 0.
        event.pointer = static_cast<int>(free - fingers_.begin());
    } else {
        if (held == fingers_.end()) return;
        event.pointer = static_cast<int>(held - fingers_.begin());
        event.type = type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
        if (type == SDL_FINGERUP) *held = -1;
    }
    events.push_back(event);
}

void SdlInput::ReportFocus(std::vector<InputEvent>& events) {
    // The game has focus only while the window is focused and not covered. Comparing with the last
    // reported state keeps, say, a focus loss while already covered from being announced twice.
    const bool focus = focused_ && !covered_;
    if (focus == reportedFocus_) return;
    reportedFocus_ = focus;
    // Fingers lifted while away send no release.
    if (!focus) fingers_.fill(-1);
    InputEvent e;
    e.type = focus ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost;
    events.push_back(e);
}

void SdlInput::OnWindowEvent(int event, std::vector<InputEvent>& events) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; ReportFocus(events); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; ReportFocus(events); break;
        // Visibility is only noted here; it sends no event and does not alter the reported focus.
        case SDL_WINDOWEVENT_HIDDEN: case SDL_WINDOWEVENT_MINIMIZED: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_EXPOSED: hidden_ = false; break;
        default: break;
    }
}

// On high-density displays the output has more pixels than the window has units, and SDL's y grows
// downwards. With an 800x600 window and 1600x1200 output, (100, 50) scales to (200, 100) and
// becomes (200, 1100).
Vec2 SdlInput::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    // Without a renderer, or when its size cannot be read, the window's own size is used, which
    // makes the scale 1.
    if (!renderer || SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0) dw = ww, dh = wh;
    float x = windowX * dw / static_cast<float>(ww), y = windowY * dh / static_cast<float>(wh);
    return {x, static_cast<float>(dh) - y};
}

void SdlInput::Poll(int64_t, std::vector<InputEvent>& events) {
    // Runs before the queue is read, so a change of covered_ since the last poll is reported even
    // when SDL has no window event for it.
    ReportFocus(events);
    SDL_Event e;
    auto push = [&events](InputEvent::Type type, Vec2 at = {}) {
        InputEvent event;
        event.type = type;
        event.position = at;
        events.push_back(event);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: push(InputEvent::Type::Quit); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes SDL repeat the press; dropping repeats leaves one KeyDown
                // for each real press.
                if (e.key.repeat) break;
                // The host's filter sees presses before the game does, and a press it accepts goes
                // no further. Releases are not offered to it.
                if (e.type == SDL_KEYDOWN && hostKeys_ && hostKeys_(e.key.keysym.sym, e.key.keysym.mod)) break;
                if (auto key = FromSdl(e.key.keysym.sym)) {
                    InputEvent event;
                    event.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                    event.key = *key;
                    events.push_back(event);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches come as finger events.
                if (e.button.which == SDL_TOUCH_MOUSEID || covered_) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                Vec2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // Left clicks carry their position as pointer events, while right clicks are sent
                // without one. Other buttons are ignored.
                if (e.button.button == SDL_BUTTON_LEFT)
                    push(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, at);
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    push(down ? InputEvent::Type::SecondaryDown : InputEvent::Type::SecondaryUp);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && !covered_)
                    push(InputEvent::Type::PointerMove,
                         ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                // While covered, fingers are ignored just as the mouse is, but keys and gamepad
                // events still go through.
                if (!covered_) Touch(e.tfinger, e.type, events);
                break;
            case SDL_WINDOWEVENT: OnWindowEvent(e.window.event, events); break;
            // These are sent apart from the focus events and do not touch the focus state.
            case SDL_APP_WILLENTERBACKGROUND: push(InputEvent::Type::SystemPause); break;
            case SDL_APP_DIDENTERFOREGROUND: push(InputEvent::Type::SystemResume); break;
            default: gamepads_->Take(e, events); break;
        }
    }
}

}  // namespace engine
