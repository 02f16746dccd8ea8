// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/recording_services.h"
#include "engine/platform/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_system.h"
#include "tests/support/log_capture.h"
#include "ui/link.h"
#include "ui/scroll_box.h"

namespace {

// The shipped information pages in their test scene.
class PagesContentTest : public ::testing::Test {
protected:
    // Each test begins with the scene loaded and one frame already run, so the checks see pages
    // that have had a frame to build themselves.
    PagesContentTest() {
        world.LoadSceneNow("pages");
        world.Step(1.0 / 60);
    }
    static engine::WorldSettings Settings(engine::Services* services) {
        engine::WorldSettings s;
        s.assetRoots = {STARWRAP_ASSETS, STARWRAP_BUILD_ASSETS};
        s.services = services;
        return s;
    }
    // The name must be that of an object directly below /Pages with a ScrollBox on it; the result
    // is used without a null check.
    ScrollBox& Page(const char* name) { return *world.FindPath(std::string("/Pages/") + name)->Get<ScrollBox>(); }

    // Members are built from top to bottom. The log comes first so that it is there while the
    // others start up and the scene loads, and services must exist before its address goes into
    // the world's settings.
    testing_support::LogCapture log;
    engine::RecordingServices services;
    engine::World world{Settings(&services)};
    engine::RenderSystem render{world};
    engine::InterfaceSystem ui{world, render};
};

TEST_F(PagesContentTest, EveryPageBuildsWithoutAComplaintAndIsTallerThanItsBox) {
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    for (const char* name : {"How To Play", "Credits", "Links"}) {
        SCOPED_TRACE(name);
        ScrollBox& page = Page(name);
        // Content taller than the box is what gives the page something to scroll.
        EXPECT_GT(page.contentHeight, page.object().Get<engine::InterfaceRect>()->height());
        EXPECT_GT(page.content->childCount(), 10u);
    }
    for (const char* pickup : {"pickup_extra_firepower", "pickup_phaser", "pickup_laser", "pickup_shield",
                               "pickup_health", "pickup_nuke"})
        EXPECT_NE(Page("How To Play").content->Find(pickup), nullptr) << pickup;
    int links = 0;
    // Children without a Link, such as plain text, are passed over, so only real links count
    // towards the ten.
    for (size_t i = 0; i < Page("Links").content->childCount(); ++i)
        if (Link* link = Page("Links").content->child(i)->Get<Link>()) {
            ++links;
            EXPECT_TRUE(engine::Services::IsAllowedUrl(link->link)) << link->link;
        }
    EXPECT_GE(links, 10);
}

TEST_F(PagesContentTest, ADragScrollsOnePageAndATapOnALinkOpensIt) {
    // The drag goes from y 150 to y 350, a way of 200, and is released before the click numbered
    // 40. The 60 steps below leave room for both.
    world.SetInputSource(engine::ScriptedInput::FromText(
        "3 pointer-down 230 150\n4 pointer-move 230 250\n5 pointer-move 230 350\n6 pointer-up 230 350\n"
        "40 click /Pages/Links/Content/SDL\n"));
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
    EXPECT_GT(Page("How To Play").content->relativePosition().y, 100);
    // The pointer was over one page only, so another page must stay where it began.
    EXPECT_EQ(Page("Credits").content->relativePosition().y, 0);
    // Comparing the whole list also proves that releasing the drag opened nothing: the tap gives
    // the one entry.
    EXPECT_EQ(services.openedUrls, std::vector<std::string>{"https://www.libsdl.org"});
}

}  // namespace
