/*
 * Checks the life of an on-screen notice by counting frames, sixty to the second: it is shown,
 * survives a scene load, gives way to a newer one, fades and disappears.
 */
#include <gtest/gtest.h>

#include "engine/ui/interface_text.h"
#include "tests/support/page_world.h"
#include "ui/notice.h"

namespace {

using testing_support::PageWorld;

// Null both when the line does not exist and when it is there but inactive, so callers needn't
// tell the two apart.
const engine::SceneObject* Shown(PageWorld& page) {
    const engine::SceneObject* line = page.world.FindPath("/Notice/Text");
    return line && line->activeInScene() ? line : nullptr;
}

std::string ShownText(PageWorld& page) {
    const engine::SceneObject* line = Shown(page);
    return line ? line->Get<engine::InterfaceText>()->text : "";
}

TEST(NoticeTest, ALineOverEverySceneForAFewSecondsTheLatestReplacingTheLast) {
    PageWorld page;
    page.Load(R"({"name": "Menu"})");
    Notice::Show(page.world, "Progress will not be kept");
    page.Step();
    EXPECT_EQ(ShownText(page), "Progress will not be kept");

    // A scene load keeps it; a second notice takes its place and its time.
    page.Load(R"({"name": "Level"})");
    page.Step();
    EXPECT_EQ(ShownText(page), "Progress will not be kept");
    // This leaves the first notice about half a second. The sixty frames after the replacement
    // outlast that, so the second can only still be showing if it got a full time of its own.
    page.Step(static_cast<int>(Notice::kSeconds * 60) - 31);
    Notice::Show(page.world, "Storage full");
    page.Step(60);
    EXPECT_EQ(ShownText(page), "Storage full");
    int notices = 0;
    page.world.ForEachObject([&notices](const engine::SceneObject& o) { notices += o.name() == "Notice"; });
    EXPECT_EQ(notices, 1) << "one notice at a time";

    // It fades over its last half second, then is gone.
    page.Step(static_cast<int>((Notice::kSeconds - Notice::kFadeSeconds) * 60) - 60 + 15);
    // The second notice has now had its time up to the fade plus 15 frames, half of the 30 that
    // the fade lasts. Another 30 frames carry it past the end.
    const float alpha = Shown(page)->Get<engine::InterfaceText>()->color.a;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    page.Step(30);
    EXPECT_EQ(Shown(page), nullptr);
}

}  // namespace
