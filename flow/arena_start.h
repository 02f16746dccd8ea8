// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

// Starts the free-flight arena the way a level starts, without a level to finish: the ship
// is reset (its intro coast) and the screen fades in.
class ArenaStart final : public engine::Component {
public:
    void OnFirstFrame() override;
};
