// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/pause_helper.h"

#include "core/game_behaviour.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"

// Sets the animator's enabled state from the pause flag every frame, which overrides a change made
// elsewhere; without an animator it does nothing.
STARWRAP_COMPONENT(PauseHelper);

void PauseHelper::OnCreate() { _animator = object().Get<engine::Animator>(); }

void PauseHelper::OnFrame() {
    if (_animator) _animator->SetEnabled(!Kite::GameBehaviour::paused(world()));
}
