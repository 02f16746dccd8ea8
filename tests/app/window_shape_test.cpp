// SPDX-License-Identifier: GPL-3.0-or-later
// Windows of every shape, end to end through the driver: the view follows the window between
// 4:3 and 21:9 and is framed beyond, the backdrop covers the view, the interface keeps its
// proportions.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_assets.h"

namespace {

struct Shot {
    SDL_Surface* image = nullptr;
    nlohmann::json dump;
    ~Shot() { SDL_FreeSurface(image); }
    std::array<int, 3> At(int x, int yDown) const {
        auto* p = static_cast<Uint8*>(image->pixels) + yDown * image->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    bool Frame(int x, int yDown) const {
        auto c = At(x, yDown);
        return c[0] <= 2 && c[1] <= 2 && c[2] <= 4;
    }
    const nlohmann::json* Object(const std::string& path) const {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
};

void Take(int width, int height, Shot& shot) {
    testing_support::TempAssets scratch;
    auto png = scratch.root() / "shot.png", dump = scratch.root() / "dump.json";
    std::string command = std::string(STARWRAP_EXE) + " --headless --seed 3 --level 1 --frames 90 --prefs " +
                          (scratch.root() / "prefs.json").string() + " --window " + std::to_string(width) + "x" +
                          std::to_string(height) + " --screenshot " + png.string() + " --dump " + dump.string() +
                          " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded);
    shot.image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot.image->w, width);
    ASSERT_EQ(shot.image->h, height);
    std::ifstream(dump) >> shot.dump;
}

TEST(WindowShapeTest, WideAndTallWindowsAreFramedAndTheInterfaceKeepsItsProportions) {
    struct Case {
        int width, height;
        int insetX, insetY;  // the frame's bands
        float interfaceScale;
    };
    for (Case c : {Case{1600, 500, 216, 0, 500 / 720.0f}, Case{600, 900, 0, 225, 600 / 1280.0f},
                   Case{1920, 1080, 0, 0, 1.5f}, Case{960, 720, 0, 0, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(Take(c.width, c.height, shot));
        // The bands are the frame colour right to the view's edge, the view is not.
        for (int y : {c.insetY + 2, c.height / 2, c.height - c.insetY - 3}) {
            if (c.insetX) {
                EXPECT_TRUE(shot.Frame(0, y) && shot.Frame(c.insetX - 2, y));
                EXPECT_TRUE(shot.Frame(c.width - 1, y) && shot.Frame(c.width - c.insetX + 1, y));
            }
            EXPECT_FALSE(shot.Frame(c.insetX + 2, y) && shot.Frame(c.width / 2, y) && shot.Frame(c.width - c.insetX - 3, y))
                << "the backdrop covers the view";
        }
        if (c.insetY) {
            EXPECT_TRUE(shot.Frame(c.width / 2, 0) && shot.Frame(c.width / 2, c.insetY - 2));
            EXPECT_TRUE(shot.Frame(c.width / 2, c.height - 1) && shot.Frame(c.width / 2, c.height - c.insetY + 1));
        }
        // Every canvas is scaled by the tighter side, so a button is never larger than the view allows.
        const nlohmann::json* hud = shot.Object("/Level Kit/Arena Kit/Heads Up Display");
        ASSERT_TRUE(hud);
        EXPECT_NEAR(hud->at("scale")[0].get<float>(), c.interfaceScale, 0.01f);
        EXPECT_NEAR(hud->at("scale")[1].get<float>(), c.interfaceScale, 0.01f);
    }
}

}  // namespace
