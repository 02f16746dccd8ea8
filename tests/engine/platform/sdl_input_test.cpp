/*
 * Pushes made-up window and finger events onto SDL's queue and checks which input events come out
 * of a poll. A cover laid over the game counts as lost focus: touches under it are swallowed, and
 * focus returns only when it is lifted. The queue belongs to the whole process, so it is emptied
 * before each test, and each poll drains what was pushed before it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl_input.h"

namespace {

using Type = engine::InputEvent::Type;

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever was queued before, which the first poll would otherwise report as its
        // own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID finger) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = e.tfinger.y = 0.5f;
        SDL_PushEvent(&e);
    }
    static std::vector<Type> Poll(engine::SdlInput& from) {
        std::vector<engine::InputEvent> events;
        from.Poll(0, events);
        std::vector<Type> types;
        // Only the kinds are kept, so the tests compare order and count but not positions.
        for (const auto& e : events) types.push_back(e.type);
        return types;
    }

    // No window: finger positions are not what these tests look at.
    engine::SdlInput input{nullptr};
};

TEST_F(SdlInputTest, ACoverIsALostFocusThatNoTouchGoesThrough) {
    Finger(SDL_FINGERDOWN, 7);
    EXPECT_EQ(Poll(input), (std::vector<Type>{Type::PointerDown}));

    input.SetCovered(true);
    Finger(SDL_FINGERUP, 7);
    // Finger 8 goes down under the cover, so its lift after the cover is gone must not be told
    // either.
    Finger(SDL_FINGERDOWN, 8);
    EXPECT_EQ(Poll(input), (std::vector<Type>{Type::FocusLost})) << "the cover took the focus and every touch";

    // The window's own focus coming back under the cover is not yet the game's.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Poll(input).empty());

    // The window already has its focus back, so lifting the cover is what releases the gain held
    // until now.
    input.SetCovered(false);
    EXPECT_EQ(Poll(input), (std::vector<Type>{Type::FocusGained}));
    // The finger held before the cover was forgotten: its late lift is no release.
    Finger(SDL_FINGERUP, 8);
    Finger(SDL_FINGERUP, 7);
    EXPECT_TRUE(Poll(input).empty());
}

TEST_F(SdlInputTest, TheWindowsFocusIsToldOncePerChange) {
    struct Case {
        std::string name;
        std::vector<Uint8> window;
        bool covered;
        std::vector<Type> told;
    };
    const Case cases[] = {
        {"lost", {SDL_WINDOWEVENT_FOCUS_LOST}, false, {Type::FocusLost}},
        {"lost and back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false,
         {Type::FocusLost, Type::FocusGained}},
        {"gained while focused", {SDL_WINDOWEVENT_FOCUS_GAINED}, false, {}},
        {"lost while covered", {SDL_WINDOWEVENT_FOCUS_LOST}, true, {Type::FocusLost}},
    };
    for (const Case& c : cases) {
        // Focus carries over from poll to poll, so each case starts with a new input that counts
        // as focused. In the last case the cover and the window both take the focus, and one loss
        // is told.
        engine::SdlInput fresh{nullptr};
        fresh.SetCovered(c.covered);
        for (Uint8 w : c.window) Window(w);
        EXPECT_EQ(Poll(fresh), c.told) << c.name;
    }
}

}  // namespace
