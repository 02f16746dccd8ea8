// SPDX-License-Identifier: GPL-3.0-or-later
// Audio file reading: the WAV reader and the Ogg page checks. Ogg bodies wait for the
// reference decoder; until then an Ogg input stops at the page check.
#include <cstring>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_pages.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Scratch();
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        std::string error;
        engine::OggPages::Check(std::vector<uint8_t>(data, data + size), error);
        return 0;
    }
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return 0;
    auto file = fuzz_support::WriteInput("clip.wav", data, size);
    auto clip = engine::AudioClip::Load(file.string());
    if (clip && clip->Frames() <= 0) __builtin_trap();
    return 0;
}
