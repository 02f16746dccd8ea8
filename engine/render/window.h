#pragma once
#include <memory>
#include <string>

#include "engine/render/painter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// The game's resizable desktop window: drawn through SDL's accelerated renderer on a GPU,
// else by the game's software rasteriser straight into the window's surface.
class Window {
public:
    // Where the window sits when it is not fullscreen, and whether it is.
    struct Placement {
        static constexpr int kAnywhere = -1;
        int width = 1280, height = 720;
        int x = kAnywhere, y = kAnywhere;  // kAnywhere: centred on the first display
        bool fullscreen = false;
        bool operator==(const Placement&) const = default;
    };

    // Throws std::runtime_error when no window can be opened. A placement off every display
    // (a monitor since unplugged) is centred instead.
    Window(const std::string& title, Placement placement, bool vsync);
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

    void SetIcon(SDL_Surface& icon);
    // Desktop fullscreen (the display's own mode, no mode switch) on and off.
    void ToggleFullscreen();
    // The placement to remember: the windowed size and position even while fullscreen.
    Placement placement();

private:
    // Opens window_ at the placement; `density` is SDL_WINDOW_ALLOW_HIGHDPI or 0.
    void Open(const std::string& title, unsigned density);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    Placement windowed_;
};

}  // namespace engine
