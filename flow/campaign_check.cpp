// SPDX-License-Identifier: GPL-3.0-or-later
// The data check's campaign rules: every level of the shipped level list is a scene that can
// be played to its end. Its waves are out in good time, it copies nothing that would keep it
// open for ever, and it has a controller, faders and (when it has a boss stage) a boss; only
// the last level closes with the final sequence.

#include <algorithm>

#include "core/game_behaviour.h"
#include "core/instantiator.h"
#include "effects/faders.h"
#include "enemies/alien.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/missile.h"
#include "engine/scene/data_check.h"
#include "flow/authored.h"
#include "flow/bosses_instantiater.h"
#include "flow/final_sequence.h"
#include "flow/game.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"
#include "player/stranded_pilot.h"

namespace {
// A level's waves must all be out within four minutes, so that it can end within six.
constexpr float LONGEST_WAVES = 240;

struct LevelParts {
    std::vector<const Spawner*> spawners;
    const BossesInstantiater* bosses = nullptr;
    bool game = false, faders = false, finale = false;
    // Templates already walked: instantiators may bring each other in.
    std::vector<const engine::SceneObject*> walked;
};

// The scene's trees and the templates its instantiators bring in with it.
void Collect(engine::SceneObject& root, LevelParts& parts) {
    engine::World::ForEachIn(root, [&](engine::SceneObject& o) {
        for (const Spawner* spawner : o.GetAll<Spawner>()) parts.spawners.push_back(spawner);
        if (auto* bosses = o.Get<BossesInstantiater>()) parts.bosses = bosses;
        parts.game = parts.game || o.Get<Game>();
        parts.faders = parts.faders || o.Get<Kite::Faders>();
        parts.finale = parts.finale || o.Get<FinalSequence>();
        if (auto* instantiator = o.Get<Kite::Instantiator>())
            for (auto* list : {&instantiator->instantiate, &instantiator->instantiateOnce})
                for (auto& copy : *list)
                    if (copy && std::find(parts.walked.begin(), parts.walked.end(), copy.get()) == parts.walked.end()) {
                        parts.walked.push_back(copy.get());
                        Collect(*copy, parts);
                    }
    });
}

// What the level's end waits for; such an object must be destroyable.
const Kite::GameBehaviour* Holder(const engine::SceneObject& o) {
    if (auto* rock = o.Get<Asteroid>()) return rock;
    if (auto* alien = o.Get<Alien>()) return alien;
    if (auto* missile = o.Get<Missile>()) return missile;
    if (auto* boss = o.Get<Boss>()) return boss;
    return o.Get<StrandedPilot>();
}

// Why copies of this template could keep a level open for ever; empty when they cannot.
std::string EndlessCopy(engine::SceneObject& source) {
    std::string why;
    engine::World::ForEachIn(source, [&](engine::SceneObject& o) {
        if (!why.empty()) return;
        if (o.Get<Spawner>()) why = "copies a spawner (\"" + o.name() + "\"), so its waves may never run out";
        else if (const Kite::GameBehaviour* holder = Holder(o); holder && holder->collisionData.invincible)
            why = "copies an invincible \"" + o.name() + "\" that the level's end would wait for";
    });
    return why;
}

void CheckSpawner(const Spawner& spawner, const std::string& where, std::vector<std::string>& problems) {
    std::string at = where + " " + spawner.object().Path() + ": " + spawner.type().name();
    if (float span = spawner.Span(); span > LONGEST_WAVES)
        problems.push_back(at + ": its last copy comes " + std::to_string(static_cast<int>(span)) +
                           " s in; a level's waves must be out within " + std::to_string(static_cast<int>(LONGEST_WAVES)) + " s");
    if (spawner.source)
        if (std::string why = EndlessCopy(*spawner.source); !why.empty()) problems.push_back(at + ".source " + why);
}

void CheckBoss(const BossesInstantiater& bosses, int index, const std::string& where, std::vector<std::string>& problems) {
    size_t entry = static_cast<size_t>(index / 5);
    std::string at = where + " " + bosses.object().Path() + ": BossesInstantiater.bosses/" + std::to_string(entry);
    if (entry >= bosses.bosses.size() || !bosses.bosses[entry]) {
        problems.push_back(at + ": no boss for the group of level " + std::to_string(index + 1));
        return;
    }
    const Boss* boss = bosses.bosses[entry]->Get<Boss>();
    if (!boss) problems.push_back(at + ": \"" + bosses.bosses[entry]->name() + "\" has no Boss");
    else if (boss->collisionData.invincible) problems.push_back(at + ": the boss is invincible; the level could never end");
}

void CheckLevel(engine::World& world, int index, int count, const std::string& name, std::vector<std::string>& problems) {
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    try {
        roots = engine::SceneLoader(world).LoadScene(name);
    } catch (const engine::LoadError&) {
        return;  // the loading check names the fault
    }
    LevelParts parts;
    for (auto& root : roots) Collect(*root, parts);
    std::string where = "scenes/" + name + ".json", level = "level " + std::to_string(index + 1);
    if (!parts.game) problems.push_back(where + ": " + level + " has no Game, so it never starts or ends");
    if (!parts.faders) problems.push_back(where + ": " + level + " has no Faders, so it never fades out to the next");
    // The final sequence ends at the game-over panel, which only the last level may do.
    if (parts.finale && index + 1 < count)
        problems.push_back(where + ": " + level + " has a FinalSequence, so the game ends there and level " +
                           std::to_string(index + 2) + " is never reached");
    int served = 0;
    for (const Spawner* spawner : parts.spawners) {
        if (!Spawner::Serves(spawner->levels, spawner->difficulty, index)) continue;
        ++served;
        CheckSpawner(*spawner, where, problems);
    }
    if (served == 0) problems.push_back(where + ": no spawner serves " + level + "; it would be over at once");
    if (parts.bosses) CheckBoss(*parts.bosses, index, where, problems);
}

[[maybe_unused]] const bool checked = engine::DataCheck::AddRule([](engine::World& world, std::vector<std::string>& problems) {
    ForEachAuthored<LevelManager>(world, [&](const LevelManager& manager, const std::string& where) {
        // The list's own template; kits and scenes hold copies of it.
        if (!where.starts_with("templates/") || manager.object().parent() != nullptr) return;
        int count = std::min(manager.Count(), LevelManager::LEVEL_COUNT);
        for (int i = 0; i < count; ++i)
            if (world.SceneExists(manager.levels[i])) CheckLevel(world, i, count, manager.levels[i], problems);
    });
});
}  // namespace
