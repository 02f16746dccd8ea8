#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/platform/input_source.h"
#include "engine/platform/screen.h"

struct SDL_Window;
struct SDL_TouchFingerEvent;

namespace engine {

// Window events as input: keys, the left mouse button or first touch as the pointer, every
// further finger held at the same time as a pointer of its own, the right button as the
// secondary one, focus, system pause, quit. Pointer positions are turned into drawing
// pixels with the origin at the bottom left.
class SdlInput final : public InputSource {
public:
    SdlInput(SDL_Window* window, std::function<void(int key)> onRawKey = {});
    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    void Touch(const SDL_TouchFingerEvent& touch, uint32_t type, std::vector<InputEvent>& events);

    SDL_Window* window_;
    std::function<void(int)> onRawKey_;
    // The touch held as each pointer; -1 when free. Slot 0 is the primary pointer.
    std::array<long long, InputEvent::kMaxPointers> fingers_;
};

}  // namespace engine
