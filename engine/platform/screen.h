#pragma once
#include <algorithm>

namespace engine {

// The screen's edges that the device covers or keeps for itself (a camera cut-out, round
// corners, a home bar), in pixels. The arena runs under them; the interface keeps out.
struct ScreenEdges {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenEdges&) const = default;
};

// The pixel size of what the game is drawn into (window or off-screen surface), and the view
// inside it that cameras and canvases draw into. A screen whose shape lies between the
// narrowest and the widest the game is laid out for is all view; a taller or wider one keeps
// the largest centred view of the nearest of those shapes, framed by equal bands (insets).
struct Screen {
    static constexpr float kNarrowest = 4.0f / 3.0f, kWidest = 21.0f / 9.0f;

    int width = 1280;
    int height = 720;
    int insetX = 0, insetY = 0;  // each band's thickness in pixels
    ScreenEdges covered{};

    // A screen of this size with its view fitted.
    static Screen Fit(int width, int height, ScreenEdges covered = {}) {
        Screen s{width, height};
        s.covered = covered;
        if (width <= 0 || height <= 0) return s;
        const float shape = static_cast<float>(width) / static_cast<float>(height);
        if (shape > kWidest) s.insetX = static_cast<int>((width - height * kWidest) / 2);
        else if (shape < kNarrowest) s.insetY = static_cast<int>((height - width / kNarrowest) / 2);
        return s;
    }

    int viewX() const { return insetX; }
    int viewY() const { return insetY; }
    int viewWidth() const { return width - 2 * insetX; }
    int viewHeight() const { return height - 2 * insetY; }
    bool framed() const { return insetX > 0 || insetY > 0; }
    // The part of the view clear of the covered edges: where the interface is laid out.
    int clearX() const { return std::max(viewX(), covered.left); }
    int clearY() const { return std::max(viewY(), covered.bottom); }
    int clearWidth() const { return std::max(0, std::min(viewX() + viewWidth(), width - covered.right) - clearX()); }
    int clearHeight() const { return std::max(0, std::min(viewY() + viewHeight(), height - covered.top) - clearY()); }
    // Of the view.
    float aspect() const {
        return viewHeight() > 0 ? static_cast<float>(viewWidth()) / static_cast<float>(viewHeight()) : 1.0f;
    }
};

}  // namespace engine
