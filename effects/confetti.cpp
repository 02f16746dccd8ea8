// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/confetti.h"

#include "core/game_behaviour.h"
#include "core/panel_state.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

// Each frame a piece switches its animation by the pause state, then, unless Stilled holds it,
// falls, spins and destroys itself once out of view.
STARWRAP_COMPONENT(Confetti);

void Confetti::Visit(engine::Fields& f) { f("speed", speed)("rotationSpeed", rotationSpeed)("screenHeight", screenHeight); }

bool Confetti::Stilled(engine::World& world) {
    const PanelState* panel = PanelState::pause(world);
    // Without a pause panel this is false even in a pause, so the pieces keep falling.
    return GameBehaviour::paused(world) && panel && !panel->PanelEnabled();
}

void Confetti::OnFrame() {
    if (!_animator) _animator = object().Get<engine::Animator>();
    if (_animator) _animator->SetEnabled(!GameBehaviour::paused(world()));
    if (Stilled(world())) return;
    float dt = world().clock().frameSeconds;
    engine::SceneObject& piece = object();
    piece.SetPosition(piece.position() - engine::Vec3{0, speed * dt, 0});
    piece.SetRelativeRotation(piece.relativeRotation() * engine::Quat::AboutZ(rotationSpeed * dt));
    // With screenHeight 5 a piece at -5 stays and one at -5.1 goes.
    if (piece.position().y < -screenHeight) world().Destroy(&piece);
}

}  // namespace Kite
