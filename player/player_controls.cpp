#include "player/player_controls.h"

#include <charconv>

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(PlayerControls);

Kite::SingleInstance<PlayerControls> PlayerControls::instance{"PlayerControls.instance"};
bool PlayerControls::throttle = false;
bool PlayerControls::left = false;
bool PlayerControls::right = false;
bool PlayerControls::nuke = false;

namespace {
[[maybe_unused]] const bool reset = engine::Statics::Add(
    "PlayerControls",
    [] {
        PlayerControls::throttle = PlayerControls::left = PlayerControls::right = PlayerControls::nuke = false;
    },
    [] {
        return nlohmann::json{{"throttle", PlayerControls::throttle},
                              {"left", PlayerControls::left},
                              {"right", PlayerControls::right},
                              {"nuke", PlayerControls::nuke}};
    });
}

void PlayerControls::Describe(engine::ComponentType& type) {
    type.Bind("ThrottleDown", &PlayerControls::ThrottleDown)
        .Bind("ThrottleUp", &PlayerControls::ThrottleUp)
        .Bind("LeftDown", &PlayerControls::LeftDown)
        .Bind("LeftUp", &PlayerControls::LeftUp)
        .Bind("RightDown", &PlayerControls::RightDown)
        .Bind("RightUp", &PlayerControls::RightUp)
        .Bind("NukeHit", &PlayerControls::NukeHit);
}

void PlayerControls::Visit(engine::Fields& f) { f("controlButtons", controlButtons)("nukes", nukes); }

void PlayerControls::OnCreate() { instance.Publish(this); }

void PlayerControls::OnDestroyed() {
    instance.Withdraw(this);
}

void PlayerControls::OnShipReset(bool showControls) {
    object().SetActivated(showControls);
    if (controlButtons) controlButtons->SetActivated(false);
    ShowNukeStock(world().preferences().Integer("nukes5", 0));
}

int PlayerControls::NukeStock() const {
    if (!nukes) return 0;
    const std::string& text = nukes->text;
    int stock = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stock);
    if (error != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("the nuke counter shows \"" + text + "\", not a number; counted as 0");
        return 0;
    }
    return stock;
}

void PlayerControls::ShowNukeStock(int stock) {
    if (nukes) nukes->SetText(std::to_string(stock));
}

void PlayerControls::StoreNukeStock(int stock) {
    world().preferences().SetInteger("nukes5", stock);
    world().preferences().Save();
    ShowNukeStock(stock);
}
