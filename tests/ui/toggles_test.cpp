// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio_channels.h"
#include "core/music_player.h"
#include "core/player_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/preferences.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_world.h"
#include "ui/info.h"
#include "ui/rotator_ui.h"
#include "ui/settings.h"
#include "ui/tabs.h"
#include "ui/ui_helper.h"

namespace {

// Notes the toggle's state each time the toggle's event reaches it.
class StateProbe : public engine::Component {
public:
    engine::Ref<RotatorUI> toggle;
    // Kept in order of arrival, so a test can check both how often the event came and what it saw.
    std::vector<int> seen;
    // The name bound here is the one the scene's onClick entry calls.
    static void Describe(engine::ComponentType& t) { t.Bind("Note", &StateProbe::Note); }
    // Lets the scene text fill in the toggle from a path.
    void Visit(engine::Fields& f) override { f("toggle", toggle); }
    // Reads the state at the moment of the event, which shows whether the toggle changes before or
    // after raising it. A toggle that is gone is noted as -1.
    void Note() { seen.push_back(toggle ? toggle->state : -1); }
};
// Makes the type known under its name, which the scene text below needs to create the probe.
STARWRAP_COMPONENT(StateProbe);

// The image's colour is deliberately not white, so the authored colour can be told from the white
// the toggle uses while it is pressed. Three sprites, not two, show that the state steps round a
// list and does not merely flip.
constexpr const char* kToggle = R"({"objects": [
  {"name": "Probe", "components": [{"type": "StateProbe", "toggle": "/Canvas/Toggle"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Toggle", "components": [
      {"type": "InterfaceRect", "sizeOffset": [100, 100]},
      {"type": "Image", "sprite": "button_sound_on", "color": [0.9, 0.8, 0.7, 1]},
      {"type": "RotatorUI", "spriteStates": ["button_sound_on", "button_sound_off", "button_play"],
       "onClick": [{"object": "/Probe", "component": "StateProbe", "call": "Note"}]}]}]}
]})";

class ToggleTest : public ::testing::Test {
protected:
    ToggleTest() {
        m.assets.Scene("toggle", kToggle);
        m.world.LoadSceneNow("toggle");
        // These pointers belong to the loaded scene. No test here loads another, so they stay good
        // to the end.
        toggle = m.Get<RotatorUI>("/Canvas/Toggle");
        image = m.Get<engine::Image>("/Canvas/Toggle");
        probe = m.Get<StateProbe>("/Probe");
    }
    testing_support::MenuWorld m;
    RotatorUI* toggle = nullptr;
    engine::Image* image = nullptr;
    StateProbe* probe = nullptr;
};

TEST_F(ToggleTest, EachClickStepsTheStateRoundItsSpritesAndRaisesTheEventAfterTheChange) {
    ASSERT_TRUE(toggle && image && probe);
    // The scene starts on state 0 with the first sprite, so the first click shows the second one
    // and the third click wraps round to the first.
    const char* shown[] = {"button_sound_off", "button_play", "button_sound_on"};
    for (int click = 0; click < 3; ++click) {
        m.Click("/Canvas/Toggle");
        m.Steps(1);
        EXPECT_EQ(image->sprite->name(), shown[click]) << click;
    }
    EXPECT_EQ(probe->seen, (std::vector<int>{1, 2, 0})) << "the event sees the new state";
    EXPECT_EQ(toggle->state, 0);
}

TEST_F(ToggleTest, APressDraggedOffIsNoClickAndTheColoursFollowThePointer) {
    engine::Vec2 on = engine::InterfaceRect::Of(toggle->object()).ScreenCenter();
    // The button is 100 wide, so 300 to the right is well clear of it.
    engine::Vec2 off = {on.x + 300, on.y};
    m.Pointer(engine::InputEvent::Type::PointerDown, on);
    m.Steps(1);
    // The press look replaces the authored colour with white at three-quarter alpha; it does not
    // tint it.
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 0.75f})) << "pressed";
    m.Pointer(engine::InputEvent::Type::PointerMove, off);
    m.Steps(1);
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1})) << "white once the pointer leaves";
    m.Pointer(engine::InputEvent::Type::PointerMove, on);
    m.Steps(1);
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 0.75f})) << "the press look comes back over the button";
    // The pointer leaves again and is released outside in the same frame. The button must see the
    // release, or it would not return to its authored colour, yet must not count it as a click.
    m.Pointer(engine::InputEvent::Type::PointerMove, off);
    m.Pointer(engine::InputEvent::Type::PointerUp, off);
    m.Steps(1);
    EXPECT_EQ(image->color, (engine::Color{0.9f, 0.8f, 0.7f, 1})) << "the authored colour after release";
    EXPECT_EQ(toggle->state, 0);
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(ToggleTest, AToggleWithoutSpritesKeepsItsImageAndSaysSoOnce) {
    // Emptied after loading, so the toggle has to cope with the list it finds at the click.
    toggle->spriteStates.clear();
    testing_support::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        m.Click("/Canvas/Toggle");
        m.Steps(1);
    }
    EXPECT_EQ(toggle->state, 0);
    EXPECT_EQ(image->sprite->name(), "button_sound_on");
    // The event is still raised for both clicks, though the state stays at 0.
    EXPECT_EQ(probe->seen.size(), 2u);
    // Two clicks, one report: the second is not repeated.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("/Canvas/Toggle: RotatorUI.spriteStates has no sprite for state"));
}

// Two objects are named Music: the player at the top level and the button under the canvas, told
// apart by their paths. The buttons' events call Settings, which reads the new state from the
// toggle and sets the mute. The comfort buttons are left unset, so Settings also has to work
// without them.
constexpr const char* kSettings = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "loop": true, "clip": "home"},
                                   {"type": "MusicPlayer", "audioClip": ["home"]}]},
  {"name": "Settings Canvas", "components": [{"type": "Canvas"},
    {"type": "Settings", "musicButton": "/Settings Canvas/Music", "sfxButton": "/Settings Canvas/Sound"}],
   "children": [
    {"name": "Music", "components": [{"type": "InterfaceRect", "anchorOffset": [-200, 0]}, {"type": "Image"},
      {"type": "RotatorUI", "spriteStates": ["button_music_on", "button_music_off"],
       "onClick": [{"object": "/Settings Canvas", "component": "Settings", "call": "UpdateMusicButton"}]}]},
    {"name": "Sound", "components": [{"type": "InterfaceRect", "anchorOffset": [200, 0]}, {"type": "Image"},
      {"type": "RotatorUI", "spriteStates": ["button_sound_on", "button_sound_off"],
       "onClick": [{"object": "/Settings Canvas", "component": "Settings", "call": "UpdateSoundButton"}]}]}]}
]})";

TEST(SettingsTest, TheTogglesOpenOnTheMutesAndEachClickFlipsItsMute) {
    testing_support::MenuWorld m;
    m.assets.Scene("settings", kSettings);
    // Set before the scene loads, so the button can open on state 1 only by reading the mute at
    // start-up.
    Kite::MusicPlayer::mute(m.world) = true;
    m.world.LoadSceneNow("settings");
    m.Steps(1);
    auto* music = m.Get<RotatorUI>("/Settings Canvas/Music");
    auto* sound = m.Get<RotatorUI>("/Settings Canvas/Sound");
    EXPECT_EQ(music->state, 1) << "opened with music muted";
    EXPECT_EQ(m.Get<engine::Image>("/Settings Canvas/Music")->sprite->name(), "button_music_off");
    EXPECT_EQ(sound->state, 0);

    // Both clicks are handled in one step, and each must reach its own mute: music goes from muted
    // to on, sound from on to muted.
    m.Click("/Settings Canvas/Music");
    m.Click("/Settings Canvas/Sound");
    m.Steps(1);
    EXPECT_FALSE(Kite::MusicPlayer::mute(m.world));
    EXPECT_TRUE(Kite::AudioChannels::mute(m.world));
    m.Click("/Settings Canvas/Music");
    m.Steps(1);
    EXPECT_TRUE(Kite::MusicPlayer::mute(m.world));
    EXPECT_TRUE(m.Get<engine::AudioSource>("/Music")->mute()) << "the music player silences its track";

    // State 2 lies beyond the two sprites and cannot be reached by clicking, so it is forced and
    // the handler is called directly. The mute was on from the last click and must stay on.
    music->state = 2;
    m.Get<Settings>("/Settings Canvas")->UpdateMusicButton();
    EXPECT_TRUE(Kite::MusicPlayer::mute(m.world)) << "a state other than on and muted leaves the mute alone";
}

// The words start as "?", so a proper word on show proves that Settings wrote it. Shake has three
// settings and flashes two. There is no sound button here, so a missing one must be tolerated as
// well.
constexpr const char* kComfort = R"({"objects": [
  {"name": "Settings Canvas", "components": [{"type": "Canvas"},
    {"type": "Settings", "musicButton": "/Settings Canvas/Music", "shakeButton": "/Settings Canvas/Shake",
     "flashButton": "/Settings Canvas/Flashes", "shakeWord": "/Settings Canvas/Shake Word",
     "flashWord": "/Settings Canvas/Flashes Word"}],
   "children": [
    {"name": "Music", "components": [{"type": "InterfaceRect", "anchorOffset": [-300, 0]}, {"type": "Image"},
      {"type": "RotatorUI", "spriteStates": ["button_music_on", "button_music_off"],
       "onClick": [{"object": "/Settings Canvas", "component": "Settings", "call": "UpdateMusicButton"}]}]},
    {"name": "Shake", "components": [{"type": "InterfaceRect"}, {"type": "Image"},
      {"type": "RotatorUI", "spriteStates": ["button_shake_full", "button_shake_reduced", "button_shake_off"],
       "onClick": [{"object": "/Settings Canvas", "component": "Settings", "call": "UpdateShakeButton"}]}]},
    {"name": "Shake Word", "components": [{"type": "InterfaceRect", "anchorOffset": [0, -100]},
      {"type": "InterfaceText", "text": "?"}]},
    {"name": "Flashes", "components": [{"type": "InterfaceRect", "anchorOffset": [300, 0]}, {"type": "Image"},
      {"type": "RotatorUI", "spriteStates": ["button_flash_full", "button_flash_reduced"],
       "onClick": [{"object": "/Settings Canvas", "component": "Settings", "call": "UpdateFlashButton"}]}]},
    {"name": "Flashes Word", "components": [{"type": "InterfaceRect", "anchorOffset": [300, -100]},
      {"type": "InterfaceText", "text": "?"}]}]}
]})";

TEST(SettingsTest, TheComfortTogglesStepThroughTheirSettingsNameThemAndKeepEveryChangeInTheStore) {
    testing_support::MenuWorld m;
    m.assets.Scene("comfort", kComfort);
    // Off is stored as 2. Starting there shows that the toggle opens on the setting in force and
    // not on its first state.
    Kite::PlayerSettings::shake(m.world) = Kite::PlayerSettings::Shake::Off;
    m.world.LoadSceneNow("comfort");
    m.Steps(1);
    // Returns a copy of the text, so each call reads what is shown at that moment.
    auto word = [&m](const char* name) {
        return m.Get<engine::InterfaceText>(std::string("/Settings Canvas/") + name)->text;
    };
    EXPECT_EQ(m.Get<RotatorUI>("/Settings Canvas/Shake")->state, 2) << "opened on the setting in force";
    EXPECT_EQ(m.Get<engine::Image>("/Settings Canvas/Shake")->sprite->name(), "button_shake_off");
    EXPECT_EQ(word("Shake Word"), "OFF");
    EXPECT_EQ(word("Flashes Word"), "FULL");

    engine::Preferences& store = m.world.preferences();
    // The order begins with FULL because the first click wraps round from OFF, state 2, to state
    // 0.
    const std::pair<const char*, int> shakes[] = {{"FULL", 0}, {"REDUCED", 1}, {"OFF", 2}};
    for (auto [shown, stored] : shakes) {
        m.Click("/Settings Canvas/Shake");
        m.Steps(1);
        EXPECT_EQ(word("Shake Word"), shown);
        EXPECT_EQ(static_cast<int>(Kite::PlayerSettings::shake(m.world)), stored);
        // The fallback of -1 tells a missing key from a stored 0, which matters for FULL.
        EXPECT_EQ(store.Integer("screenShake", -1), stored);
    }
    m.Click("/Settings Canvas/Flashes");
    m.Steps(1);
    EXPECT_EQ(word("Flashes Word"), "REDUCED");
    EXPECT_EQ(Kite::PlayerSettings::flashes(m.world), Kite::PlayerSettings::Flashes::Reduced);
    EXPECT_EQ(store.Integer("flashes", -1), 1);
    // The music button has not been clicked yet, so this 0 was written along with another
    // setting's change.
    EXPECT_EQ(store.Integer("musicMuted", -1), 0) << "the mutes are kept beside them";
    m.Click("/Settings Canvas/Music");
    m.Steps(1);
    EXPECT_EQ(store.Integer("musicMuted", -1), 1);
}

// A tab finds its canvas by name: "Home" goes with "Home Canvas". Help has no such canvas on
// purpose. The buttons sit on a canvas of their own, so they stay usable while the tabs' canvases
// are switched off.
constexpr const char* kTabs = R"({"objects": [
  {"name": "Bar", "components": [{"type": "Canvas", "drawOrder": 2}], "children": [
    {"name": "Home", "components": [{"type": "InterfaceRect", "anchorOffset": [-300, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "/Bar/Home", "component": "Tabs", "call": "Response"}]}, {"type": "Tabs"}]},
    {"name": "Options", "components": [{"type": "InterfaceRect"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "/Bar/Options", "component": "Tabs", "call": "Response"}]}, {"type": "Tabs"}]},
    {"name": "Credits", "components": [{"type": "InterfaceRect", "anchorOffset": [300, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "/Bar/Credits", "component": "Tabs", "call": "Response"}]}, {"type": "Tabs"}]},
    {"name": "Help", "components": [{"type": "InterfaceRect", "anchorOffset": [0, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "/Bar/Help", "component": "Tabs", "call": "Response"}]}, {"type": "Tabs"}]}]},
  {"name": "Home Canvas", "components": [{"type": "Canvas"}]},
  {"name": "Options Canvas", "components": [{"type": "Canvas"}]},
  {"name": "Credits Canvas", "components": [{"type": "Canvas"}]}
]})";

TEST(TabsTest, OnlyTheChosenTabsCanvasShowsAndOnlyItsButtonCannotBeClicked) {
    testing_support::MenuWorld m;
    m.assets.Scene("tabs", kTabs);
    m.world.LoadSceneNow("tabs");
    testing_support::LogCapture log;
    // Sums up all four tabs in one string: the name if its canvas is showing, then a star if its
    // button cannot be clicked. "Home*" therefore means Home is shown and locked, and the other
    // three are hidden and free.
    auto shown = [&] {
        std::string out;
        for (const char* name : {"Home", "Options", "Credits", "Help"}) {
            auto* canvas = m.Get<engine::Canvas>(std::string("/") + name + " Canvas");
            // Help has no canvas, so the pointer is checked first and Help can add only a star.
            if (canvas && canvas->enabled()) out += name;
            if (!m.Get<engine::Button>(std::string("/Bar/") + name)->interactable) out += "*";
        }
        return out;
    };
    m.Steps(1);
    // Home is chosen at start-up, before any click.
    EXPECT_EQ(shown(), "Home*");
    m.Click("/Bar/Credits");
    m.Steps(1);
    EXPECT_EQ(shown(), "Credits*");
    EXPECT_EQ(Tabs::tabs(m.world).size(), 4u);
    m.Click("/Bar/Help");
    m.Steps(1);
    // The star is Help's own: the other buttons are free again and no canvas is left showing.
    EXPECT_EQ(shown(), "*") << "a tab without a canvas still takes the choice";
    EXPECT_TRUE(log.Contains("no active canvas is named with the tab \"Help\""));
    // The tab destroyed is the one chosen at that moment, so the list must let go even of the
    // current tab.
    m.world.Destroy(m.world.FindPath("/Bar/Help"));
    m.Steps(1);
    EXPECT_EQ(Tabs::tabs(m.world).size(), 3u) << "a destroyed tab leaves the list";
}

TEST(PanelSwitchTest, TheHelperHidesThenShowsAndInfoColoursTheNamedText) {
    testing_support::MenuWorld m;
    // B starts inactive and is in both lists. Hiding first and showing second leaves it shown; the
    // other order would leave it hidden. Info is told to start on "TWO".
    m.assets.Scene("switch", R"({"objects": [
      {"name": "A"}, {"name": "B", "active": false},
      {"name": "Switch", "components": [{"type": "UIHelper", "hide": ["/A", "/B"], "show": ["/B"]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "Info", "group": ["/Canvas/One", "/Canvas/Two"], "color": [0.5, 0.5, 0.5, 1],
         "selectedColor": [1, 0.8, 0.2, 1], "start": "TWO"}],
       "children": [{"name": "One", "components": [{"type": "InterfaceText", "text": "ONE"}]},
                    {"name": "Two", "components": [{"type": "InterfaceText", "text": "TWO"}]}]}
    ]})");
    m.world.LoadSceneNow("switch");
    // Called directly, and the test never steps the world, so all that follows must happen within
    // the calls or at loading.
    m.Get<UIHelper>("/Switch")->_Run();
    EXPECT_FALSE(m.world.FindPath("/A")->activated());
    EXPECT_TRUE(m.world.FindPath("/B")->activated()) << "in both lists: shown";

    auto* one = m.Get<engine::InterfaceText>("/Canvas/One");
    auto* two = m.Get<engine::InterfaceText>("/Canvas/Two");
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1}, gold{1, 0.8f, 0.2f, 1};
    EXPECT_EQ(one->color, grey);
    EXPECT_EQ(two->color, gold) << "the start text is chosen at creation";
    // Chosen by the text an item shows, "ONE", not by its object name "One". The item chosen
    // before goes back to the plain colour.
    m.Get<Info>("/Canvas")->SetColor("ONE");
    EXPECT_EQ(one->color, gold);
    EXPECT_EQ(two->color, grey);
}

}  // namespace
