#include "core/player_settings.h"

#include "core/audio_channels.h"
#include "core/music_player.h"
#include "engine/platform/preferences.h"
#include "engine/scene/statics.h"

namespace Kite {

PlayerSettings::Shake PlayerSettings::shake = Shake::Full;
PlayerSettings::Flashes PlayerSettings::flashes = Flashes::Full;

namespace {
constexpr const char* kMusicMuted = "musicMuted";
constexpr const char* kSoundMuted = "soundMuted";
constexpr const char* kScreenShake = "screenShake";
constexpr const char* kFlashes = "flashes";

// A reduced flash starts at about a third of the full one's alpha.
constexpr float REDUCED_FLASH = 0.35f;

[[maybe_unused]] const bool reset = engine::Statics::Add(
    "PlayerSettings",
    [] {
        PlayerSettings::shake = PlayerSettings::Shake::Full;
        PlayerSettings::flashes = PlayerSettings::Flashes::Full;
    },
    [] {
        return nlohmann::json{{"shake", static_cast<int>(PlayerSettings::shake)},
                              {"flashes", static_cast<int>(PlayerSettings::flashes)}};
    });

// The stored value when it is one of 0..high, else `current`.
template <class T>
T Stored(const engine::Preferences& store, const char* key, int high, T current) {
    if (!store.Has(key)) return current;
    int value = store.Integer(key);
    return value >= 0 && value <= high ? static_cast<T>(value) : current;
}
}  // namespace

void PlayerSettings::Read(const engine::Preferences& store) {
    MusicPlayer::mute = Stored(store, kMusicMuted, 1, MusicPlayer::mute);
    AudioChannels::mute = Stored(store, kSoundMuted, 1, AudioChannels::mute);
    shake = Stored(store, kScreenShake, static_cast<int>(Shake::Off), shake);
    flashes = Stored(store, kFlashes, static_cast<int>(Flashes::Reduced), flashes);
}

void PlayerSettings::Write(engine::Preferences& store) {
    store.SetInteger(kMusicMuted, MusicPlayer::mute ? 1 : 0);
    store.SetInteger(kSoundMuted, AudioChannels::mute ? 1 : 0);
    store.SetInteger(kScreenShake, static_cast<int>(shake));
    store.SetInteger(kFlashes, static_cast<int>(flashes));
    store.Save();
}

float PlayerSettings::ShakeTravel() {
    switch (shake) {
        case Shake::Reduced: return 0.5f;
        case Shake::Off: return 0;
        case Shake::Full: break;
    }
    return 1;
}

float PlayerSettings::FlashStrength() { return flashes == Flashes::Reduced ? REDUCED_FLASH : 1; }

}  // namespace Kite
