// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "core/single_instance.h"

namespace Kite {

// The four full-screen overlays: the flash, the game fader between levels, the pause veil
// and the screen fader before a scene change. Each fades its alpha towards a target.
class Faders : public engine::Component {
public:
    static constexpr Kite::SingleInstance<Faders, "Faders.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<Faders, instance>(type); }
    bool debugKeys = false;

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

    void Flash(engine::Color color, float speed);
    // Always white at 0.5 per second, whatever the argument.
    void Flash(float speed);
    void SetGameFader(float offset);
    void SetGameFader(float offset, engine::Color color);
    void SetPauseFader(float offset, float target);
    void SetScreenFader(float offset);
    bool IsFlashing() const { return _flashOffset != 0; }
    bool IsGameFading() const { return _gameFaderOffset != 0; }
    bool IsPauseFading() const { return _pauseFaderOffset != 0; }
    bool IsScreenFading() const { return _screenFaderOffset != 0; }

private:
    struct Overlay {
        engine::Ref<engine::SceneObject> object;
        engine::Ref<engine::Image> image;
    };
    static Overlay _Find(engine::World& world, const char* name);
    float _UpdateFader(Overlay& overlay, float offset, float target);
    static void _Activate(Overlay& overlay);
    static void _Target(float offset, float& target);
    void _DebugKeys();

    Overlay _flash, _gameFader, _pauseFader, _screenFader;
    float _flashTarget = 0, _gameFaderTarget = 0, _pauseFaderTarget = 0, _screenFaderTarget = 0;
    float _flashOffset = 0, _gameFaderOffset = 0, _pauseFaderOffset = 0, _screenFaderOffset = 0;
};

}  // namespace Kite
