// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

// The back key leaves the game from the screen that carries this (the home screen).
class Exit : public engine::Component {
public:
    void OnAfterFrame() override;
};
