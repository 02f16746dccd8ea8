#pragma once
#include <functional>

#include "engine/platform/input_source.h"
#include "engine/platform/screen.h"

struct SDL_Window;

namespace engine {

// Window events as input: keys, the left mouse button or first touch as the pointer, the
// right button as the secondary one, focus, system pause, quit. Pointer positions are turned
// into drawing pixels with the origin at the bottom left.
class SdlInput final : public InputSource {
public:
    SdlInput(SDL_Window* window, std::function<void(int key)> onRawKey = {});
    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

private:
    Vec2 ToScreen(float windowX, float windowY) const;

    SDL_Window* window_;
    std::function<void(int)> onRawKey_;
    long long finger_ = -1;  // the touch that drives the pointer
};

}  // namespace engine
