// SPDX-License-Identifier: GPL-3.0-or-later
// Ogg Vorbis as the game plays it: the page checks, the headers and the claimed length, then
// a music-format file streamed through a looping voice a block at a time (seeks at the loop
// included) and any other decoded whole. Every sample heard is a finite number.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return 0;
    auto file = fuzz_support::WriteInput("music.ogg", data, size);
    auto clip = engine::AudioClip::Load(file.string());
    if (!clip) return 0;
    if (clip->Frames() <= 0 || clip->Length() > 20 * 60) __builtin_trap();
    engine::Mixer mixer;
    engine::VoiceSettings looped;
    looped.loop = true;
    if (!mixer.Play(clip.get(), looped).IsValid()) __builtin_trap();
    // Two seconds, in pieces that never line up with the decoder's blocks.
    static std::vector<float> heard(2 * 997);
    for (int piece = 0; piece < 96; ++piece) {
        mixer.Mix(heard.data(), 997);
        for (float sample : heard)
            if (!std::isfinite(sample)) __builtin_trap();
    }
    return 0;
}
