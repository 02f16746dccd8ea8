// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/alien_spawner.h"

#include "enemies/alien.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

// Copies the spawner's own tunables onto each alien it makes, over whatever the template authored,
// and then positions the copy.
STARWRAP_COMPONENT(AlienSpawner);

void AlienSpawner::Visit(engine::Fields& f) {
    VisitSpawnerFields(f);
    f("reflex", reflex)("minSpeed", minSpeed)("maxSpeed", maxSpeed)("fire", fire)("bulletsDelay", bulletsDelay)(
        "bulletsSpeed", bulletsSpeed);
}

void AlienSpawner::OnSpawn(engine::SceneObject* clone) {
    if (Alien* alien = clone->Get<Alien>()) {
        alien->minSpeed = minSpeed;
        alien->maxSpeed = maxSpeed;
        alien->reflex = reflex;
        alien->fire = fire;
        alien->bulletsDelay = bulletsDelay;
        alien->bulletsSpeed = bulletsSpeed;
    }
    // Outside the test, so a copy without an Alien still gets its position.
    SetPosition(clone);
}
