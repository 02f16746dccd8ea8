// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both rasterisers are given each frame besides the sprites' images: a quad a sprite,
// in screen pixels.
struct CostQuad {
    int sprite;
    float corners[4][2];
};
