#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/platform/gamepad_keys.h"
#include "engine/platform/input_source.h"
#include "engine/platform/screen.h"

struct SDL_Window;
struct SDL_TouchFingerEvent;

namespace engine {

// Window events as input: keys, the left mouse button or first touch as the pointer, every
// further finger held at the same time as a pointer of its own, the right button as the
// secondary one, focus, system pause, quit, and game controllers as keys (GamepadKeys).
// Pointer positions are turned into drawing pixels with the origin at the bottom left.
class SdlInput final : public InputSource {
public:
    // Sees every key pressed before the game does (SDL key code and modifiers); a key it
    // returns true for is the host's (fullscreen, screenshot) and never reaches the game.
    using KeyFilter = std::function<bool(int key, int modifiers)>;

    explicit SdlInput(SDL_Window* window, KeyFilter hostKeys = {});
    ~SdlInput() override;
    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

    // Something of the host's lies over the whole window (a page's "turn your phone" notice):
    // for the game that is a lost focus, and no touch or click reaches it meanwhile.
    void SetCovered(bool covered) { covered_ = covered; }

    // The window lost the focus or is hidden or minimised: nothing needs drawing at speed.
    bool away() const { return !focused_ || hidden_; }
    // Hidden or minimised: nothing of a frame would be seen.
    bool hidden() const { return hidden_; }

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    void Touch(const SDL_TouchFingerEvent& touch, uint32_t type, std::vector<InputEvent>& events);
    void OnWindowEvent(int event, std::vector<InputEvent>& events);
    // Tells the game when the window's focus, a cover counted as a lost one, has changed.
    void ReportFocus(std::vector<InputEvent>& events);

    SDL_Window* window_;
    KeyFilter hostKeys_;
    std::unique_ptr<GamepadKeys> gamepads_;
    // The touch held as each pointer; -1 when free. Slot 0 is the primary pointer.
    std::array<long long, InputEvent::kMaxPointers> fingers_;
    bool focused_ = true, hidden_ = false, covered_ = false;
    bool reportedFocus_ = true;
};

}  // namespace engine
