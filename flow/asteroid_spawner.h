// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "flow/spawner.h"

// A spawner of asteroids: it deals its surprise templates out to the rocks it makes, one
// after another and round again, and brings each rock in at a random screen edge.
class AsteroidSpawner : public Spawner {
public:
    // An empty entry deals a rock no surprise and still takes its turn.
    std::vector<engine::Ref<engine::SceneObject>> surprise;

    void Visit(engine::Fields& f) override;
    void OnSpawn(engine::SceneObject* clone) override;

private:
    int _surpriseIndex = 0;
};
