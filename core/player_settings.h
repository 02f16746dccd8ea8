// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/world_record.h"

namespace Kite {

// The player's choices that outlive a run: the two mutes (kept by the music player and
// the sound channels) and the comfort settings, each under its own key in the store.
class PlayerSettings {
public:
    enum class Shake { Full, Reduced, Off };
    enum class Flashes { Full, Reduced };

    static Shake& shake(engine::World& world) { return _Record(world).shake; }
    static Flashes& flashes(engine::World& world) { return _Record(world).flashes; }

    // From the world's store. Keys the store lacks, or holds out of range, leave their
    // setting as it is (a new run's defaults: sound and music on, full shake, full flashes).
    static void Read(engine::World& world);
    // All four into the world's store, saved at once.
    static void Write(engine::World& world);

    // What a camera shake's travel and a flash's strength are multiplied by.
    static float ShakeTravel(engine::World& world);
    static float FlashStrength(engine::World& world);

private:
    struct Comfort {
        Shake shake = Shake::Full;
        Flashes flashes = Flashes::Full;
        nlohmann::json Dump() const {
            return {{"shake", static_cast<int>(shake)}, {"flashes", static_cast<int>(flashes)}};
        }
    };
    static Comfort& _Record(engine::World& world) { return WorldRecord<Comfort, "PlayerSettings">::In(world); }
};

}  // namespace Kite
