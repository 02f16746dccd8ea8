#pragma once
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

class Boss;

// The bar over a boss: its child "Fill", drawn from its left end, is as long as the share of
// the boss's integrity left, and shades from `fullColor` to `lowColor` as it shrinks.
class BossHealthbar : public engine::Component {
public:
    engine::Color fullColor{0.3f, 1, 0.4f, 1};
    engine::Color lowColor{1, 0.2f, 0.1f, 1};

    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    void _KeepClearOfTheDisplay();

    engine::Ref<Boss> _boss;
    engine::Ref<engine::SceneObject> _fill;
    int _full = 0;
    float _fullLength = 1;
    // The authored place over the boss, and whether the bar stands mirrored below instead.
    engine::Vec3 _above;
    bool _below = false;
};
