// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_controls.h"

#include <charconv>

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Keeps the held-button flags and the nuke stock that the on-screen controls share with the ship.
// Interface events reach the flag setters through the names bound in Describe. The stock is read
// back from the counter's text, so each change to it has to go through ShowNukeStock or
// StoreNukeStock.
STARWRAP_COMPONENT(PlayerControls);

namespace {
constexpr engine::Color NUKE_READY{1, 1, 1, 1};
constexpr engine::Color NUKE_EMPTY{0.5f, 0.5f, 0.55f, 0.45f};
}  // namespace

void PlayerControls::Describe(engine::ComponentType& type) {
    type.Bind("ThrottleDown", &PlayerControls::ThrottleDown)
        .Bind("ThrottleUp", &PlayerControls::ThrottleUp)
        .Bind("LeftDown", &PlayerControls::LeftDown)
        .Bind("LeftUp", &PlayerControls::LeftUp)
        .Bind("RightDown", &PlayerControls::RightDown)
        .Bind("RightUp", &PlayerControls::RightUp)
        .Bind("NukeHit", &PlayerControls::NukeHit);
    Kite::PublishWhileAlive<PlayerControls, instance>(type);
}

void PlayerControls::Visit(engine::Fields& f) {
    f("controlButtons", controlButtons)("nukes", nukes)("nukeButton", nukeButton);
}

// The counter is filled even when the controls are hidden, because NukeStock reads its text.
void PlayerControls::OnShipReset(bool showControls) {
    object().SetActivated(showControls);
    if (controlButtons) controlButtons->SetActivated(false);
    ShowNukeStock(world().preferences().Integer("nukes5", 0));
}

std::optional<int> PlayerControls::ReadNukeStock() const {
    if (!nukes) return std::nullopt;
    const std::string& text = nukes->text;
    int stock = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stock);
    // The whole text must be a number: "12" gives 12, while "12x" stops at the x and gives
    // nothing. Empty text and a number too large for an int fail as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return stock;
}

int PlayerControls::NukeStock() const {
    std::optional<int> stock = ReadNukeStock();
    // Warns only about unreadable text; a missing counter counts as 0 silently.
    if (!stock && nukes)
        engine::Log::Warning("the nuke counter shows \"" + nukes->text + "\", not a number; counted as 0");
    return stock.value_or(0);
}

void PlayerControls::ShowNukeStock(int stock) {
    if (nukes) nukes->SetText(std::to_string(stock));
    if (nukeButton) nukeButton->color = stock > 0 ? NUKE_READY : NUKE_EMPTY;
}

// Sets the preference before the display, so the stock is kept even if there is no counter to show
// it.
void PlayerControls::StoreNukeStock(int stock) {
    world().preferences().SetInteger("nukes5", stock);
    world().preferences().SaveLater();
    ShowNukeStock(stock);
}

// StoreNukeStock only asks for a later save, so a change still waiting is written here.
void PlayerControls::OnDestroyed() { world().preferences().SaveIfChanged(); }
