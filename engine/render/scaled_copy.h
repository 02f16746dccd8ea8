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
// somewhere new for a while it is made there again. A new size makes it again. Laid again
// where it lay in the last frame, an opaque one is put back only under what was drawn since.
class ScaledCopy {
public:
    using Quad = SoftwareRasteriser::Quad;

    // Worth a copy: upright, not mirrored, covering at least a quarter of the frame and not
    // reaching far past it.
    static bool Suits(const Quad& quad, int frameWidth, int frameHeight);

    // To be made (again) before it is laid at `quad`: never made, made of another version of
    // what it shows or at another size, or resting at a new place for a while.
    bool Wants(int version, const Quad& quad);
    // Made from `image`, version `version` of what it shows, as a plain draw at `quad` lays it.
    void Make(const SoftwareRasteriser& frame, const PremultipliedImage& image, int version, const Quad& quad);
    // Laid where a plain draw at `quad` would draw; false, laying nothing, when moved there
    // it would not cover all of that inside the clip (a plain draw must do).
    bool Lay(SoftwareRasteriser& frame, const Quad& quad);
    // Laid since the last call.
    bool TakeUsed();
    // Frames resting at one new place before the copy is made there.
    static constexpr int kFramesToSettle = 30;

private:
    bool SameSize(const Quad& quad) const;

    int version_ = -1;
    Quad madeAt_{};
    SoftwareRasteriser::Area area_;  // the copy's place on the frame's plane where it was made
    PremultipliedImage copy_;
    // Where it was last laid, inside what clip, on which frame: laid there again, only what
    // was drawn over it since is put back.
    SoftwareRasteriser::Area laidAt_, laidClip_;
    uint64_t laidOn_ = 0;
    Quad lastAt_{};
    int framesAtLast_ = 0;
    bool used_ = false;
};

}  // namespace engine
