// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// A large SVG rasterised a band of rows at a time, so that making it never holds the page up
// for long: a level's backdrop costs seconds on a slow phone, and a page that does not answer
// for that long is frozen to its player. Each band is the same file with its root cut down to
// those rows (its size and view box), less the root's circles and ellipses that cannot touch
// them, so the image comes out as a whole raster would, but for the antialiasing of a few edge
// pixels (each band flattens the curves afresh).
class BandedRaster {
public:
    // Null when the file's root cannot be cut: no size in whole pixels, or a root tag that
    // cannot be read.
    static std::unique_ptr<BandedRaster> Start(const std::string& svg, float scale);
    ~BandedRaster();

    // The whole image at a small `scale`, quickly, to show until the bands are done: the
    // root's circles and ellipses under a pixel across at that scale are left out. An RGBA
    // surface the caller owns, or null.
    SDL_Surface* Coarse(float scale) const;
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
    // A run of the file after the root's size and view box: text every band has, or a shape
    // only the bands over its rows (in the file's own units) have.
    struct Piece {
        std::string text;
        double top = 0, bottom = 0;
        bool always = true;
    };

    BandedRaster() = default;
    void Split(const std::string& after);
    // The file with its root at `width` by `rows` pixels over the view box's rows from `top`
    // (in the file's units), with the pieces `keep` takes.
    template <typename Keep>
    std::string Cut(int width, int rows, double top, double unitsHigh, Keep keep) const;
    std::string Band(int first, int rows) const;

    std::string before_;  // the file up to the root's size and view box
    std::vector<Piece> pieces_;
    double boxX_ = 0, boxY_ = 0, boxWidth_ = 0, boxHeight_ = 0;
    double declaredWidth_ = 0, declaredHeight_ = 0;  // the root's size in pixels
    int width_ = 0, height_ = 0;
    float scale_ = 1;
    int next_ = 0;        // the first row still to make
    int bandRows_ = 1;    // grows or shrinks to what fits one step
    int leastRows_ = 1;
    bool failed_ = false;
    SDL_Surface* image_ = nullptr;
};

}  // namespace engine
