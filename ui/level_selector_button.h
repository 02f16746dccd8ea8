#pragma once
#include "core/sound.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_text.h"
#include "engine/ui/pointer_handler.h"
#include "ui/level_selector.h"

namespace engine {
class ComponentType;
}

// One level's button on the carousel, named with its level number: chooses that level when
// clicked, and shows its number large, without its plate, while it is the chosen level and
// the strip has nearly stopped. Tapped while locked, its lock shakes and knocks.
class LevelSelectorButton : public engine::Component, public engine::PointerHandler {
public:
    int fontSize = 72;
    engine::Color color{1, 1, 1, 1};
    Kite::Sound lockedSound;
    // The locked shake: how long, how far (interface pixels) and how many swings.
    static constexpr float SHAKE_SECONDS = 0.4f;
    static constexpr float SHAKE_TRAVEL = 9;
    static constexpr float SHAKE_SWINGS = 4;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFrame() override;
    void SetLevel();

    // The button's own click comes to it whatever its lock.
    bool Handles(engine::PointerKind kind) const override { return kind == engine::PointerKind::Click; }
    void OnClick(const engine::PointerEvent& event) override;

private:
    bool _FindSelector();
    void _Shake();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::InterfaceText> _text;
    engine::Color _textColor;
    int _fontSize = 0;
    engine::Ref<LevelSelector> _levelSelector;
    // The level of the button's name; 0 when the name is no number.
    int _number = 0;
    // Seconds of the locked shake left, and the lock's place at rest.
    float _shake = 0;
    float _lockX = 0;
    engine::Ref<engine::SceneObject> _lock;
};
