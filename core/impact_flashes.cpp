/*
 * Keeps a list per world of objects whose impact flash has begun, asks those that still exist to
 * end it after input, then empties the list.
 */
#include "core/impact_flashes.h"

#include "core/game_behaviour.h"

namespace Kite {

ImpactFlashes& ImpactFlashes::Of(engine::World& world) {
    ImpactFlashes& keeper = world.Slot<ImpactFlashes>();
    // The flag keeps later calls from adding the keeper twice.
    if (!keeper._joined) {
        world.AddSystem(&keeper);
        keeper._joined = true;
    }
    return keeper;
}

void ImpactFlashes::Started(GameBehaviour* flashed) { _flashing.emplace_back(flashed); }

void ImpactFlashes::AfterInput(engine::World& world) {
    for (const engine::Ref<GameBehaviour>& flashed : _flashing)
        if (flashed) flashed->_EndFlashAfter(world.clock().frame);
    _flashing.clear();
}

}  // namespace Kite
