// SPDX-License-Identifier: GPL-3.0-or-later
// SVG sprite loading: the size check before the raster and the image library behind it.
#include "engine/assets/assets.h"
#include "engine/render/image_header.h"
#include "engine/render/sprite.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::WriteInput("assets/sprites/fuzz.svg", data, size);
    engine::Assets assets({fuzz_support::Scratch() / "assets"});
    std::string error;
    if (const engine::Sprite* sprite = assets.Get<engine::Sprite>("fuzz", &error))
        if (sprite->width() > engine::ImageHeader::kMaxSide || sprite->height() > engine::ImageHeader::kMaxSide)
            __builtin_trap();
    return 0;
}
