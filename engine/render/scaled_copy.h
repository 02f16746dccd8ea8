// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/render/premultiplied_image.h"
#include "engine/render/software_rasteriser.h"

namespace engine {

// A large image drawn upright at another size than its own (a level's backdrop), kept as it
// lands on the frame: filtered once, then laid each frame texel for texel, a copy of rows when
// it is opaque, instead of filtered pixel by pixel. Drawn where it was made it gives the very
// pixels a filtered draw gives. Moved (a camera's shake) it is laid at the nearest whole pixel,
// so the frame differs from a filtered draw by that fraction of a pixel; once it rests
// somewhere new for a while it is made there again. A new size makes it again.
class ScaledCopy {
public:
    using Quad = SoftwareRasteriser::Quad;

    // Worth a copy: upright, not mirrored, scaled (at its own size it is copied anyway),
    // covering at least a quarter of the frame and not reaching far past it.
    static bool Suits(const PremultipliedImage& image, const Quad& quad, int frameWidth, int frameHeight);

    // Lays `image`, version `version` of what it shows, as a plain draw at `quad` would.
    void Draw(SoftwareRasteriser& frame, const PremultipliedImage& image, int version, const Quad& quad);
    // Drawn since the last call.
    bool TakeUsed();
    // Frames resting at one new place before the copy is made there.
    static constexpr int kFramesToSettle = 30;

private:
    bool Fits(const PremultipliedImage& image, int version, const Quad& quad) const;
    void Make(const SoftwareRasteriser& frame, const PremultipliedImage& image, int version, const Quad& quad);
    // Where the copy lands, moved by whole pixels, or false when it would not cover the
    // quad's part of the clip as the plain draw would.
    bool Place(const SoftwareRasteriser& frame, const Quad& quad, Quad& placed) const;

    const PremultipliedImage* source_ = nullptr;
    int version_ = -1;
    Quad madeAt_{};
    SoftwareRasteriser::Area area_;  // the copy's place on the frame's plane where it was made
    PremultipliedImage copy_;
    Quad lastAt_{};
    int framesAtLast_ = 0;
    bool used_ = false;
};

}  // namespace engine
