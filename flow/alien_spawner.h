// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "flow/spawner.h"

// A spawner of aliens: each one it makes takes these tunables instead of its template's, and
// comes in at a random screen edge.
class AlienSpawner : public Spawner {
public:
    int reflex = 3;
    int minSpeed = 2;
    int maxSpeed = 4;
    bool fire = true;
    float bulletsDelay = 1;
    int bulletsSpeed = 3;

    void Visit(engine::Fields& f) override;
    void OnSpawn(engine::SceneObject* clone) override;
};
