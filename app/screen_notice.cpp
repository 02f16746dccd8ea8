// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_notice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/painter.h"

namespace app {

void ScreenNotice::Show(const std::string& text, Uint64 now) {
    text_ = text;
    until_ = now + kShownMilliseconds;
}

void ScreenNotice::Draw(engine::Painter& painter) {
    if (!showing(SDL_GetTicks64())) return;
    // Readable on a phone-sized window and a 4K one alike.
    int size = std::clamp(painter.height() / 32, 14, 48);
    // A long path in a narrow window is set smaller rather than cut at the sides.
    const float room = static_cast<float>(painter.width()) * 0.96f;
    const float wide = engine::TextImage::Measure(text_, nullptr, size).x;
    if (wide > room) size = std::max(8, static_cast<int>(static_cast<float>(size) * room / wide));
    if (!image_.Update(text_, nullptr, size, engine::TextImage::Align::Center)) return;
    const engine::Vec2 text = image_.size();
    const float margin = static_cast<float>(size) / 2, band = text.y + 2 * margin;
    const float width = static_cast<float>(painter.width());
    painter.FillQuad({engine::Vec2{0, 0}, {width, 0}, {width, band}, {0, band}}, {0, 0, 0, 0.7f});
    // Whole pixels, so the text is copied texel for texel and stays sharp.
    const float left = std::floor((width - text.x) / 2), bottom = std::floor(margin);
    painter.DrawImage(image_.image(), {engine::Vec2{left, bottom}, {left + text.x, bottom}, {left + text.x, bottom + text.y},
                                       {left, bottom + text.y}},
                      {1, 1, 1, 1});
}

}  // namespace app
