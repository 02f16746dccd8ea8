// SPDX-License-Identifier: GPL-3.0-or-later
// The rasters the game is built with, against sprites rasterised at the start: a first scene
// with an empty cache rasterises nothing, and its frame has the same pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/offscreen_target.h"
#include "engine/render/raster_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/support/temp_assets.h"

namespace {

namespace fs = std::filesystem;

// The built assets but their rasters, by links into the build tree.
class WithoutRasters {
public:
    WithoutRasters() {
        for (const auto& entry : fs::directory_iterator(STARWRAP_BUILD_ASSETS))
            if (entry.path().filename() != "rasters")
                fs::create_directory_symlink(entry.path(), scratch_.root() / entry.path().filename());
    }
    const fs::path& root() const { return scratch_.root(); }

private:
    testing_support::TempAssets scratch_;
};

struct Frame {
    std::vector<std::uint8_t> pixels;
    std::uint64_t rasterised = 0;  // pixels rasterised from SVG on the way
};

// The first frames of `scene` drawn at `width` × `height` from an empty raster cache.
Frame Draw(const fs::path& built, const std::string& scene, int width, int height) {
    testing_support::TempAssets cache;
    setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
    engine::WorldSettings settings;
    settings.assetRoots = {STARWRAP_ASSETS, built};
    settings.seed = 5;
    engine::World world(std::move(settings));
    engine::RenderSystem render(world);
    engine::InterfaceSystem ui(world, render);
    world.screen() = engine::Screen::Fit(width, height);
    const std::uint64_t before = engine::RasterCache::PixelsRasterisedHere();
    engine::Sprite::RasteriseAll(world.assets(), engine::Sprite::RasterScaleFor(world.screen().viewHeight()));
    world.LoadSceneNow(scene);
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    engine::OffscreenTarget target(width, height);
    render.Draw(target.painter());
    Frame frame;
    frame.rasterised = engine::RasterCache::PixelsRasterisedHere() - before;
    const SDL_Surface& shown = *target.surface();
    for (int y = 0; y < shown.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(shown.pixels) + y * shown.pitch;
        frame.pixels.insert(frame.pixels.end(), row, row + 4 * shown.w);
    }
    unsetenv("XDG_CACHE_HOME");
    return frame;
}

TEST(PrebuiltRastersTest, AFirstSceneWithAnEmptyCacheRasterisesNothingAndDrawsTheSamePixels) {
    if (!fs::is_directory(fs::path(STARWRAP_BUILD_ASSETS) / "rasters"))
        GTEST_SKIP() << "built without rasters (STARWRAP_PREBUILT_RASTER_SCALES is empty)";
    const WithoutRasters rasterised;
    struct Case {
        const char* scene;
        int width, height;  // at raster scale 1, then 1.5
    };
    for (const Case& c : {Case{"Home", 1280, 720}, Case{"Home", 1920, 1080}, Case{"Level 1", 1280, 720},
                          Case{"Level 1", 1920, 1080}}) {
        SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const Frame built = Draw(STARWRAP_BUILD_ASSETS, c.scene, c.width, c.height);
        const Frame made = Draw(rasterised.root(), c.scene, c.width, c.height);
        EXPECT_EQ(built.rasterised, 0u);
        EXPECT_GT(made.rasterised, 0u);
        ASSERT_EQ(built.pixels.size(), made.pixels.size());
        EXPECT_TRUE(built.pixels == made.pixels);
    }
}

}  // namespace
