#pragma once

namespace engine {
class Preferences;
}

namespace Kite {

// The player's choices that outlive a run: the two mutes (statics of the music player and
// the sound channels) and the comfort settings, each under its own key in the store.
class PlayerSettings {
public:
    enum class Shake { Full, Reduced, Off };
    enum class Flashes { Full, Reduced };

    static Shake shake;
    static Flashes flashes;

    // Keys the store lacks, or holds out of range, leave their setting as it is (a new run's
    // defaults: sound and music on, full shake, full flashes).
    static void Read(const engine::Preferences& store);
    // All four into the store, saved at once.
    static void Write(engine::Preferences& store);

    // What a camera shake's travel and a flash's strength are multiplied by.
    static float ShakeTravel();
    static float FlashStrength();
};

}  // namespace Kite
