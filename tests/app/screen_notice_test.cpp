// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_notice.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "engine/render/font_library.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/painter.h"

namespace {

// The darkest and brightest first channel along the middle of a row of pixels, `yUp` from the
// bottom (the ends of a band may be smoothed).
std::array<int, 2> RowRange(SDL_Surface* s, int yUp) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - yUp) * s->pitch;
    std::array<int, 2> range{255, 0};
    for (int x = s->w / 10; x < s->w * 9 / 10; ++x) range = {std::min(range[0], int{row[x * 4]}), std::max(range[1], int{row[x * 4]})};
    return range;
}

// Shown, the notice is a dark band with light text at the bottom, whatever the screen below;
// once its seconds are over nothing of it is drawn.
TEST(ScreenNoticeTest, ALineOnADarkBandAtTheBottomForAFewSeconds) {
    engine::OffscreenTarget target(480, 320);
    app::ScreenNotice notice;
    for (bool current : {true, false}) {
        SCOPED_TRACE(current ? "shown" : "over");
        const Uint64 now = SDL_GetTicks64();
        notice.Show("Screenshot saved: ~/Pictures/Starwrap/starwrap-2027-01-02-103005.png",
                    current ? now : now - app::ScreenNotice::kShownMilliseconds - 1);
        target.painter().BeginFrame({0.5f, 0.5f, 0.5f, 1});
        notice.Draw(target.painter());
        target.painter().EndFrame();
        const auto band = RowRange(target.surface(), 5), text = RowRange(target.surface(), 14);
        const auto above = RowRange(target.surface(), 100);
        EXPECT_EQ(above, (std::array<int, 2>{128, 128})) << "the screen above the band is untouched";
        if (current) {
            EXPECT_LT(band[1], 60) << "a dark band";
            EXPECT_GT(text[1], 200) << "light text on it";
        } else {
            EXPECT_EQ(band, (std::array<int, 2>{128, 128}));
        }
    }
    engine::FontLibrary::CloseAll();
}

}  // namespace
