#pragma once
#include <memory>
#include <string>

#include "engine/render/painter.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The game's resizable desktop window: drawn through SDL's accelerated renderer on a GPU,
// else by the game's software rasteriser straight into the window's surface.
class Window {
public:
    // Throws std::runtime_error when no window can be opened.
    Window(const std::string& title, int width, int height, bool vsync);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Painter& painter() { return *painter_; }
    void Present();
    // Waits for the display's refresh when presenting; a window without a GPU never waits.
    void SetDisplaySync(bool on);
    // The display's refresh rate in Hz, 60 when unknown.
    int refreshRate() const;
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

}  // namespace engine
