// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// An OpenGL driver that draws on the processor (Mesa's, on a machine without a GPU) costs far
// more than the game's own rasteriser writing the window's pixels.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, software)) return true;
    return false;
}

// Without a GPU device there is no point starting OpenGL (loading a software driver alone
// takes a good part of a start). Only Linux exposes its devices this way.
bool MayHaveGpu() {
#ifdef __linux__
    std::error_code error;
    for (const char* device : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(device, error)) return true;
    return false;
#else
    return true;
#endif
}

// At least a corner's worth of the window lies on a display, so it can be grabbed.
bool OnSomeDisplay(const Window::Placement& p) {
    if (p.x == Window::Placement::kAnywhere) return true;
    constexpr int kGrip = 64;
    SDL_Rect grip{p.x, p.y, kGrip, kGrip}, bounds, overlap;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&grip, &bounds, &overlap)) return true;
    return false;
}

// Where nothing is stored, the size comes from the display the window opens on.
void SizeFromDisplay(Window::Placement& p) {
    if (p.width != Window::Placement::kFromDisplay && p.height != Window::Placement::kFromDisplay) return;
    SDL_Rect usable{0, 0, 1280 * 4 / 3, 720 * 4 / 3};
    SDL_GetDisplayUsableBounds(0, &usable);
    Window::FirstSize(usable.w, usable.h, p.width, p.height);
}

}  // namespace

void Window::FirstSize(int usableWidth, int usableHeight, int& width, int& height) {
    width = std::min(usableWidth * 3 / 4, usableHeight * 3 / 4 * 16 / 9);
    height = width * 9 / 16;
    width = std::max(width, Placement::kMinimumWidth), height = std::max(height, Placement::kMinimumHeight);
}

Window::Window(const std::string& title, Placement placement, bool vsync) : windowed_(placement) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    if (!OnSomeDisplay(placement)) windowed_.x = windowed_.y = Placement::kAnywhere;
    SizeFromDisplay(windowed_);
    // Sprites are drawn in order, never depth-tested: a depth buffer would only be cleared
    // each frame, a full screen's worth of work for a GPU that draws on the processor.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // A window for the GPU from the start: SDL would otherwise open it again for its renderer
    // (a good part of a page's first frame on a slow phone).
    const bool gpu = MayHaveGpu();
    Open(title, SDL_WINDOW_ALLOW_HIGHDPI | (gpu ? SDL_WINDOW_OPENGL : 0));
    // Scaled and turned sprites are filtered, as the software rasteriser filters them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (gpu) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (renderer_ && DrawsOnTheProcessor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    } else if (gpu && !renderer_) {
        // No OpenGL at all: the window the software rasteriser draws in is a plain one.
        SDL_DestroyWindow(window_);
        Open(title, SDL_WINDOW_ALLOW_HIGHDPI);
    }
    if (renderer_) {
        painter_ = std::make_unique<Painter>(renderer_);
        return;
    }
    // SDL would otherwise carry the surface to the screen through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window's surface has its size in the window's own units. Where the window has more
    // pixels than that (a page on a phone's dense screen), the surface would fill only a corner:
    // the window opens again at one pixel per unit, so it is drawn whole and touched where drawn.
    int unitsWide = 0, unitsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_, &unitsWide, &unitsHigh);
    SDL_GetWindowSizeInPixels(window_, &pixelsWide, &pixelsHigh);
    if (pixelsWide != unitsWide || pixelsHigh != unitsHigh) {
        SDL_DestroyWindow(window_);
        Open(title, 0);
    }
    if (!SDL_GetWindowSurface(window_)) throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    painter_ = std::make_unique<Painter>(window_);
}

void Window::Open(const std::string& title, unsigned flags) {
    const bool anywhere = windowed_.x == Placement::kAnywhere;
    window_ = SDL_CreateWindow(title.c_str(), anywhere ? SDL_WINDOWPOS_CENTERED : windowed_.x,
                               anywhere ? SDL_WINDOWPOS_CENTERED : windowed_.y, windowed_.width, windowed_.height,
                               SDL_WINDOW_RESIZABLE | flags |
                                   (windowed_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                                   (windowed_.maximised && !windowed_.fullscreen ? SDL_WINDOW_MAXIMIZED : 0));
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, Placement::kMinimumWidth, Placement::kMinimumHeight);
}

Window::~Window() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
    else SDL_UpdateWindowSurface(window_);
}

void Window::SetDisplaySync(bool on) {
    if (renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

void Window::SetIcon(SDL_Surface& icon) { SDL_SetWindowIcon(window_, &icon); }

void Window::ToggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) placement();  // the windowed geometry, before the window covers the display
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Window::Placement Window::placement() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    windowed_.fullscreen = flags & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (windowed_.fullscreen || (flags & SDL_WINDOW_MINIMIZED)) return windowed_;
    windowed_.maximised = flags & SDL_WINDOW_MAXIMIZED;
    if (windowed_.maximised) return windowed_;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    // The position asked for at the next start is the frame's, as a window manager places it:
    // the inside's would move the window down by its title bar at every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) windowed_.x -= left, windowed_.y -= top;
    return windowed_;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace engine
