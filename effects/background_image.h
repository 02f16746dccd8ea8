// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace Kite {

// The level's backdrop: at creation it takes the background of the stored level from
// `backgrounds` (the list wraps round) and scales itself to cover the whole view, cropping
// whichever direction overflows; `overhead` enlarges it further.
class BackgroundImage : public engine::Component {
public:
    std::vector<const engine::Sprite*> backgrounds;
    float overhead = 1;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;

private:
    // The factor that makes the sprite cover the main camera's view; 1 without a camera.
    float _CoverScale(const engine::Sprite& sprite) const;
};

}  // namespace Kite
