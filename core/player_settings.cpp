// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/player_settings.h"

#include "core/audio_channels.h"
#include "core/music_player.h"
#include "engine/platform/preferences.h"

namespace Kite {

namespace {
// Carries the player's four choices between the world's live settings and its stored preferences,
// and turns the two comfort choices into multipliers. Reading checks each stored number before it
// replaces a live value; writing puts all four back as integers under the same keys. The
// enumerators' numeric values are the stored form, so reordering them changes what existing
// preferences mean.
constexpr const char* kMusicMuted = "musicMuted";
constexpr const char* kSoundMuted = "soundMuted";
constexpr const char* kScreenShake = "screenShake";
constexpr const char* kFlashes = "flashes";

// A reduced flash starts at about a third of the full one's alpha.
constexpr float REDUCED_FLASH = 0.35f;

// The stored value when it is one of 0..high, else `current`.
template <class T>
T Stored(const engine::Preferences& store, const char* key, int high, T current) {
    if (!store.Has(key)) return current;
    int value = store.Integer(key);
    // Checked at both ends because the number is cast straight to the setting's type: with `high`
    // at 2, a stored 2 is taken, while 3 or -1 keeps `current`.
    return value >= 0 && value <= high ? static_cast<T>(value) : current;
}
}  // namespace

void PlayerSettings::Read(engine::World& world) {
    const engine::Preferences& store = world.preferences();
    MusicPlayer::mute(world) = Stored(store, kMusicMuted, 1, MusicPlayer::mute(world));
    AudioChannels::mute(world) = Stored(store, kSoundMuted, 1, AudioChannels::mute(world));
    // The last enumerator serves as the upper limit, so one added after it is refused until this
    // bound moves too.
    shake(world) = Stored(store, kScreenShake, static_cast<int>(Shake::Off), shake(world));
    flashes(world) = Stored(store, kFlashes, static_cast<int>(Flashes::Reduced), flashes(world));
}

void PlayerSettings::Write(engine::World& world) {
    engine::Preferences& store = world.preferences();
    store.SetInteger(kMusicMuted, MusicPlayer::mute(world) ? 1 : 0);
    store.SetInteger(kSoundMuted, AudioChannels::mute(world) ? 1 : 0);
    store.SetInteger(kScreenShake, static_cast<int>(shake(world)));
    store.SetInteger(kFlashes, static_cast<int>(flashes(world)));
    store.Save();
}

float PlayerSettings::ShakeTravel(engine::World& world) {
    switch (shake(world)) {
        case Shake::Reduced: return 0.5f;
        case Shake::Off: return 0;
        case Shake::Full: break;
    }
    // Reached by Full, which leaves the travel unscaled.
    return 1;
}

float PlayerSettings::FlashStrength(engine::World& world) {
    return flashes(world) == Flashes::Reduced ? REDUCED_FLASH : 1;
}

}  // namespace Kite
