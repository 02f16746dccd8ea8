// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_behaviour.h"

namespace Kite {

// A developer's aid: steps through the sprite set "player" at one sprite a frame on its own
// renderer, after logging how many sprites the first set holds.
class _AnimationTest : public GameBehaviour {
public:
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float frame = 0;
};

}  // namespace Kite
