// SPDX-License-Identifier: GPL-3.0-or-later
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
        // A width and height of kFromDisplay ask for the first window's size (FirstSize).
        static constexpr int kFromDisplay = 0;
        // The smallest window that still shows the arena and the interface legibly.
        static constexpr int kMinimumWidth = 320, kMinimumHeight = 200;
        int width = 1280, height = 720;
        // The outer corner, the frame's under a window manager, as the manager places it.
        int x = kAnywhere, y = kAnywhere;  // kAnywhere: centred on the first display
        bool fullscreen = false;
        bool maximised = false;  // the size and position are then those it comes back to
        bool operator==(const Placement&) const = default;
    };
    // A first window's size for a display's usable area (its size less panels and docks, in
    // the window system's units, so HiDPI screens are counted as the desktop counts them):
    // three quarters of it at 16:9, never below the minimum.
    static void FirstSize(int usableWidth, int usableHeight, int& width, int& height);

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
    // Opens window_ at the placement; `flags` are SDL_WINDOW_ALLOW_HIGHDPI, SDL_WINDOW_OPENGL
    // or neither.
    void Open(const std::string& title, unsigned flags);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    Placement windowed_;
};

}  // namespace engine
