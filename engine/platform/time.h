#pragma once
#include <cstdint>

namespace engine {

// Frame timing as the game reads it. The frame counter starts at 1 in the first frame.
struct Time {
    float deltaTime = 0;
    double time = 0;
    int64_t frameCount = 0;
    // Of the screen the game is shown on; 60 when there is none.
    int refreshRate = 60;
    // Wishes of the game, honoured by the windowed frame loop: -1 = as fast as the display.
    int targetFrameRate = -1;
    int vSyncCount = 1;
    // When above 0 every frame lasts exactly this long (headless runs, tests).
    double fixedDeltaTime = 0;

    void Advance(double dt) {
        deltaTime = static_cast<float>(dt);
        time += dt;
        ++frameCount;
    }
};

}  // namespace engine
