// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/spawner.h"

#include <algorithm>
#include <cctype>

#include "core/camera_helpers.h"
#include "core/game_behaviour.h"
#include "core/report_once.h"
#include "engine/platform/log.h"
#include "engine/scene/data_check.h"
#include "flow/authored.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "flow/game.h"
#include "flow/level_manager.h"

// Copies a template into the world in timed waves, on the levels it is meant for. Whether it works
// at all is settled once on creation; after that each unpaused frame either runs the timer down or
// makes one copy and sets the next wait. When its waves are used up it destroys its own object,
// which Game relies on, since a level is not over while a listed spawner remains. A helper places
// objects just beyond a screen edge, and a data rule reports bad level lists and missing
// templates.
STARWRAP_COMPONENT(Spawner);
STARWRAP_COMPONENT(SpawnerWithRotatingPositions);

namespace {
// A level list is two-digit level numbers, 01 to 40, with any separator or none.
std::string LevelsProblem(const std::string& levels) {
    for (size_t i = 0; i < levels.size();) {
        // The cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(levels[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < levels.size() && std::isdigit(static_cast<unsigned char>(levels[end]))) ++end;
        std::string run = levels.substr(i, end - i);
        // A run is read in pairs: "0712" means levels 7 and 12, while "712" cannot be split and is
        // reported.
        if (run.size() % 2 != 0) return "\"" + run + "\" is not a run of two-digit level numbers";
        for (size_t k = 0; k < run.size(); k += 2) {
            int level = std::stoi(run.substr(k, 2));
            if (level < 1 || level > LevelManager::LEVEL_COUNT)
                return "level " + run.substr(k, 2) + " is not one of 01 to " + std::to_string(LevelManager::LEVEL_COUNT);
        }
        i = end;
    }
    return {};
}

[[maybe_unused]] const bool checked = engine::DataCheck::AddRule([](engine::World& world, std::vector<std::string>& problems) {
    ForEachAuthored<Spawner>(world, [&](const Spawner& spawner, const std::string& where) {
        if (std::string problem = LevelsProblem(spawner.levels); !problem.empty())
            problems.push_back(where + ": " + spawner.type().name() + ".levels \"" + spawner.levels + "\": " + problem);
        if (!spawner.source)
            problems.push_back(where + ": " + spawner.type().name() + ".source names no template; it would copy nothing");
    });
});
}  // namespace

void Spawner::VisitSpawnerFields(engine::Fields& f) {
    f("delay", delay)("source", source)("objects", objects)("time", time)("waves", waves)(
        "nextWaveDelay", nextWaveDelay)("levels", levels)("difficulty", difficulty)("cam", cam);
    f.Runtime("objectsCounter", objectsCounter).Runtime("timer", timer);
}

void Spawner::Visit(engine::Fields& f) { VisitSpawnerFields(f); }

void Spawner::OnCreate() {
    if (!cam) cam = engine::Camera::Primary(world());
    if (cam) screenBounds = Kite::CameraHelpers::OrthographicBounds(cam.get());
    // A spawner outside this list stays in the scene but does nothing, and Game, which looks at
    // the same list, does not wait for it.
    _allow = spawners(world()).Contains(this);
    if (!_allow) return;
    objectsCounter = objects;
    timer = delay;
    OnAwake();
}

// Turns the index into the form used in level lists: index 6 gives "07" and index 11 gives "12".
std::string Spawner::LevelTag(int levelIndex) {
    int level = levelIndex + 1;
    return (level <= 9 ? "0" : "") + std::to_string(level);
}

bool Spawner::Serves(const std::string& levels, int difficulty, int levelIndex) {
    // A difficulty below 1 fits every level. Otherwise it must match the table: index 7 has
    // difficulty 3, so a spawner set to 2 is left out there.
    if (difficulty >= 1 && Game::difficulty[levelIndex] != difficulty) return false;
    if (levels.empty()) return true;
    return levels.find(LevelTag(levelIndex)) != std::string::npos;
}

bool Spawner::_Allow() const { return Serves(levels, difficulty, LevelManager::StoredLevelIndex(world())); }

// Seconds from the start to the last copy, not counting the rounding to whole frames. With delay
// 2, 3 objects, time 1, 2 waves and nextWaveDelay 5 the copies come at 2, 3, 4, 9, 10 and 11, and
// the sum is 2 + 4 + 5 = 11. As waves counts down during the run, the full span can only be had
// before the first wave ends.
float Spawner::Span() const {
    if (objects <= 0 || waves <= 0) return 0;
    return delay + static_cast<float>(waves) * static_cast<float>(objects - 1) * time +
           static_cast<float>(waves - 1) * nextWaveDelay;
}

void Spawner::OnFrame() {
    if (Kite::GameBehaviour::paused(world()) || !_allow) return;
    _Spawn();
}

void Spawner::_Spawn() {
    // Checked before the timer, so after the last copy the spawner goes on its next unpaused frame
    // instead of sitting out nextWaveDelay.
    if (objects <= 0 || waves <= 0) {
        world().Destroy(&object());
        return;
    }
    if (timer > 0) {
        timer -= world().clock().frameSeconds;
        return;
    }
    if (source) {
        engine::SceneObject* copy = world().Copy(*source);
        copy->SetPosition(object().position());
        // Called once the copy stands at the spawner's position, so an override can still move it.
        OnSpawn(copy);
    } else if (Kite::ReportOnce::First(world(), this, "no source")) {
        engine::Log::Warning(object().Path() + ": the spawner's source names no template; its waves bring nothing");
    }
    // Counts on even without a source, so such a spawner still finishes and does not hold up the
    // level. With 3 objects there are two waits of time, then one of nextWaveDelay.
    if (--objectsCounter > 0) {
        timer = time;
    } else {
        --waves;
        objectsCounter = objects;
        timer = nextWaveDelay;
    }
}

engine::Vec2 Spawner::GetSize(const engine::SceneObject* object) {
    auto* renderer = object ? object->Get<engine::SpriteRenderer>() : nullptr;
    // Without a sprite the size is zero, and SetPosition then puts the object's centre right on
    // the screen edge.
    if (!renderer || !renderer->sprite) return {};
    return renderer->sprite->worldSize();
}

void Spawner::SetPosition(engine::SceneObject* object) {
    if (!object) return;
    engine::Vec2 size = GetSize(object);
    float w = size.x, h = size.y;
    float Ex = screenBounds.size.x / 2, Ey = screenBounds.size.y / 2;
    engine::Random& random = world().random();
    float x = 0, y = 0;
    switch (random.WholeBetween(0, 4)) {
        // With half extents 8 and 5 and an object 2 by 1, x lies between -7 and 7 and y is 5.5:
        // the whole width fits the screen and the lower side just touches its top.
        case 0: x = random.RealBetween(w / 2 - Ex, Ex - w / 2), y = Ey + h / 2; break;
        case 1: x = random.RealBetween(w / 2 - Ex, Ex - w / 2), y = -Ey - h / 2; break;
        case 2: y = random.RealBetween(h / 2 - Ey, Ey - h / 2), x = -Ex - w / 2; break;
        default: y = random.RealBetween(h / 2 - Ey, Ey - h / 2), x = Ex + w / 2; break;
    }
    // The edges were worked out around the origin, so the camera's present position is added. The
    // screen size is the one taken in OnCreate.
    engine::Vec3 camera = cam ? cam->object().position() : engine::Vec3{};
    object->SetPosition({x + camera.x, y + camera.y, 0});
}
