// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

// A large SVG rasterised a band of rows at a time, so that making it never holds the page up
// for long: a level's backdrop costs seconds on a slow phone, and a page that does not answer
// for that long is frozen to its player. Each band is the same file with its root cut down to
// those rows (its size and view box), so the image comes out as a whole raster would, but for
// the antialiasing of a few edge pixels (each band flattens the curves afresh).
class BandedRaster {
public:
    // Null when the file's root cannot be cut: no size in whole pixels, or a root tag that
    // cannot be read.
    static std::unique_ptr<BandedRaster> Start(const std::string& svg, float scale);
    ~BandedRaster();

    // Rasterises bands until `seconds` have gone by (always at least one); true once the
    // image is whole, false while rows are left.
    bool Step(double seconds);
    bool done() const { return next_ >= height_; }
    float scale() const { return scale_; }
    // False when a band could not be rasterised: the image is then lost.
    bool failed() const { return failed_; }
    // The whole image, an RGBA surface the caller then owns.
    SDL_Surface* Take();

private:
    BandedRaster() = default;
    std::string Band(int first, int rows) const;

    std::string before_, after_;  // the file around the root's size and view box
    double boxX_ = 0, boxY_ = 0, boxWidth_ = 0, boxHeight_ = 0;
    int width_ = 0, height_ = 0;
    float scale_ = 1;
    int next_ = 0;        // the first row still to make
    int bandRows_ = 1;    // grows or shrinks to what fits one step
    int leastRows_ = 1;
    bool failed_ = false;
    SDL_Surface* image_ = nullptr;
};

}  // namespace engine
