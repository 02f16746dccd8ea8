// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/asteroid_spawner.h"

#include "enemies/asteroid.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

// Deals the surprise list out in turn to the copies through one index, visited as runtime state.
STARWRAP_COMPONENT(AsteroidSpawner);

void AsteroidSpawner::Visit(engine::Fields& f) {
    VisitSpawnerFields(f);
    f("surprise", surprise).Runtime("_surpriseIndex", _surpriseIndex);
}

void AsteroidSpawner::OnSpawn(engine::SceneObject* clone) {
    Asteroid* asteroid = clone->Get<Asteroid>();
    if (asteroid && _surpriseIndex < static_cast<int>(surprise.size())) {
        asteroid->surprise = surprise[_surpriseIndex];
        // With three entries the index runs 0, 1, 2, 0; a copy without an Asteroid uses up no
        // turn.
        if (++_surpriseIndex >= static_cast<int>(surprise.size())) _surpriseIndex = 0;
    }
    SetPosition(clone);
}
