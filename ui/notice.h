// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/single_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Image;
class InterfaceText;
class World;
}  // namespace engine

// A short line from the host to the player over whatever scene is showing (progress that
// could not be kept in a browser's storage): at the top of the screen for a few seconds,
// then faded out. It survives scene loads; a new notice replaces the one showing.
class Notice : public engine::Component {
public:
    static constexpr Kite::SingleInstance<Notice, "Notice.instance"> instance{};
    static void Describe(engine::ComponentType& type) { Kite::PublishWhileAlive<Notice, instance>(type); }
    static constexpr float kSeconds = 4, kFadeSeconds = 0.5f;
    static constexpr int kFontSize = 26;

    static void Show(engine::World& world, const std::string& text);

    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void _Say(const std::string& text);
    void _SetAlpha(float alpha);

    engine::Ref<engine::InterfaceText> _text;
    engine::Ref<engine::Image> _backdrop;
    float _left = 0;
};
