// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace engine {

// The pixel size of what the game is drawn into (window or off-screen surface), and the view
// inside it that cameras and canvases draw into. A screen whose shape lies between the
// narrowest and the widest the game is laid out for is all view; a taller or wider one keeps
// the largest centred view of the nearest of those shapes, framed by equal bands (insets).
struct Screen {
    static constexpr float kNarrowest = 4.0f / 3.0f, kWidest = 21.0f / 9.0f;

    int width = 1280;
    int height = 720;
    int insetX = 0, insetY = 0;  // each band's thickness in pixels

    // A screen of this size with its view fitted.
    static Screen Fit(int width, int height) {
        Screen s{width, height};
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
    // Of the view.
    float aspect() const {
        return viewHeight() > 0 ? static_cast<float>(viewWidth()) / static_cast<float>(viewHeight()) : 1.0f;
    }
};

}  // namespace engine
