// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"
#include "core/single_instance.h"

// Marks the heads-up display object.
class PlayerDash : public engine::Component {
public:
    static Kite::SingleInstance<PlayerDash> instance;
    void OnCreate() override;
    void OnDestroyed() override;
};
