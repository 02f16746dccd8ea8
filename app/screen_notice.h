// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL_stdinc.h>

#include <string>

#include "engine/render/draw_layer.h"
#include "engine/render/text_image.h"

namespace app {

// A line the host tells the player over whatever screen is shown (where a screenshot went),
// at the bottom of the window on a dark band, for a few seconds. Drawn over the interface.
class ScreenNotice final : public engine::DrawLayer {
public:
    static constexpr Uint64 kShownMilliseconds = 4000;

    void Show(const std::string& text, Uint64 now);
    // Something is on the screen at `now`.
    bool showing(Uint64 now) const { return !text_.empty() && now < until_; }

    int layerOrder() const override { return 1000; }
    void Draw(engine::Painter& painter) override;

private:
    std::string text_;
    Uint64 until_ = 0;
    engine::TextImage image_;
};

}  // namespace app
