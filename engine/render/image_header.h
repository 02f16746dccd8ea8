#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The size an image file declares, read before anything is decoded, so a file that asks for
// a raster of gigabytes is refused with a clear error instead of exhausting memory inside the
// image library. PNG: the header chunk; SVG: the root element's width and height (or its
// viewBox), in any of SVG's absolute units.
class ImageHeader {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxFileBytes = 16 << 20;

    // Empty when the declared size is within bounds (or not declared: the decoder then
    // decides), otherwise why the image is refused.
    static std::string Check(std::string_view bytes);

    struct Pixels {
        int width = 0, height = 0;
    };
    // An SVG's width and height when both are whole numbers of pixels ("80", "80px"): then
    // they are the image's natural size exactly, and no raster is needed to learn it.
    static std::optional<Pixels> WholeSvgPixels(std::string_view bytes);
};

}  // namespace engine
