// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The size an image file declares, read before anything is decoded, so a file that asks for
// a raster of gigabytes is refused with a clear error instead of exhausting memory inside the
// image library. PNG: the header chunk; SVG: the root element's width and height (or its
// viewBox), in any of SVG's absolute units. An SVG whose size the check cannot read is
// refused: the image library would read it its own way and make a raster of any size.
class ImageHeader {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxFileBytes = 16 << 20;

    // Empty when the declared size is within bounds (or the bytes are neither PNG nor SVG: the
    // decoder then refuses them), otherwise why the image is refused.
    static std::string Check(std::string_view bytes);
    struct Size {
        double width = 0, height = 0;
    };
    // The size an image that passed Check declares, in pixels; nothing when it declares none.
    static std::optional<Size> Declared(std::string_view bytes);
    // The raster scale for an image that passed Check: `wanted`, lowered where needed so that
    // neither side of the raster passes kMaxSide.
    static float FittingScale(std::string_view bytes, float wanted);

    struct Pixels {
        int width = 0, height = 0;
    };
    // An SVG's width and height when both are whole numbers of pixels ("80", "80px"): then
    // they are the image's natural size exactly, and no raster is needed to learn it.
    static std::optional<Pixels> WholeSvgPixels(std::string_view bytes);
};

}  // namespace engine
