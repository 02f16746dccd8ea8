#include "player/player_dash.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/statics.h"

STARWRAP_COMPONENT(PlayerDash);

PlayerDash* PlayerDash::instance = nullptr;

namespace {
[[maybe_unused]] const bool reset = engine::Statics::Add("PlayerDash.instance", [] { PlayerDash::instance = nullptr; });
}

void PlayerDash::OnCreate() { instance = this; }

void PlayerDash::OnDestroyed() {
    if (instance == this) instance = nullptr;
}
