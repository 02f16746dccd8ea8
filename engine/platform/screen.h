#pragma once

namespace engine {

// The pixel size of what the game is drawn into (window or off-screen surface).
struct Screen {
    int width = 1280;
    int height = 720;

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine
