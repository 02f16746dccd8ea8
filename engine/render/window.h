#pragma once
#include <memory>
#include <string>

#include "engine/render/painter.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The game's resizable desktop window and its accelerated renderer.
class Window {
public:
    // Throws std::runtime_error when no window can be opened.
    Window(const std::string& title, int width, int height, bool vsync);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Painter& painter() { return *painter_; }
    void Present();
    // The display's refresh rate in Hz, 60 when unknown.
    int refreshRate() const;
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

}  // namespace engine
