// SPDX-License-Identifier: GPL-3.0-or-later
#include "flow/bosses_instantiater.h"

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "flow/level_manager.h"
#include "flow/spawner.h"

// Checks each frame whether any spawner is left, and once none is, copies in the boss of the
// current level group at height 11 and destroys itself. An empty list does nothing.
STARWRAP_COMPONENT(BossesInstantiater);

void BossesInstantiater::Visit(engine::Fields& f) { f("bosses", bosses); }

// Integer division: stored indices 0 to 4 give entry 0, and 5 to 9 give entry 1.
int BossesInstantiater::_GetIndex() { return LevelManager::StoredLevelIndex(world()) / 5; }

void BossesInstantiater::OnFrame() {
    if (bosses.empty() || !Spawner::spawners(world()).empty()) return;
    int index = _GetIndex();
    // A short list would index past its end: the designer hears which entry is missing.
    if (index >= static_cast<int>(bosses.size()) || !bosses[index]) {
        engine::Log::Error(object().Path() + ": BossesInstantiater has no boss for level group " +
                           std::to_string(index) + "; none brought in");
    } else if (engine::SceneObject* boss = world().Copy(*bosses[index])) {
        boss->SetPosition({0, 11, 0});
    }
    // Reached after a missing entry too, so the error is not repeated every frame.
    world().Destroy(this);
}
