// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vec2.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "core/instance_list.h"

// Copies one template in timed waves, at its own place or just outside a random screen edge,
// in the levels and difficulty grades it serves.
class Spawner : public engine::Component {
public:
    static constexpr Kite::InstanceList<Spawner, "Spawner.spawners"> spawners{};

    float delay = 0;
    engine::Ref<engine::SceneObject> source;
    int objects = 1;
    float time = 0;
    int waves = 1;
    float nextWaveDelay = 0;
    int objectsCounter = 0;
    float timer = 0;
    std::string levels;
    int difficulty = 0;
    engine::Ref<engine::Camera> cam;
    engine::Bounds screenBounds;

    // Listed only in the levels and grades it serves: the level is not over while one is.
    static void Describe(engine::ComponentType& type) { Kite::ListWhileAliveIf<Spawner, &Spawner::_Allow, spawners>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    static engine::Vec2 GetSize(const engine::SceneObject* object);
    void SetPosition(engine::SceneObject* object);
    virtual void OnAwake() {}
    virtual void OnSpawn(engine::SceneObject* /*clone*/) {}

    // The level tag ("01" … "40") of a zero-based level index.
    static std::string LevelTag(int levelIndex);
    // Whether a spawner with this level list and grade takes part in the level of this index.
    static bool Serves(const std::string& levels, int difficulty, int levelIndex);
    // Seconds from the spawner's start to its last copy.
    float Span() const;

protected:
    void VisitSpawnerFields(engine::Fields& f);

private:
    bool _Allow() const;
    void _Spawn();

    // Listed, as it serves the level being played; kept so a frame need not look.
    bool _allow = false;
};

// Places each copy at a random screen edge.
class SpawnerWithRotatingPositions : public Spawner {
public:
    void OnSpawn(engine::SceneObject* clone) override { SetPosition(clone); }
};
