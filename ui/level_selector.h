// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class ComponentType;
}

// The home screen's carousel: one numbered button per level of the level list, those past
// the unlocked count locked, on a strip (the child "Content") that glides until the chosen
// level's button sits at the centre.
class LevelSelector : public engine::Component {
public:
    static Kite::SingleInstance<LevelSelector> instance;

    engine::Ref<engine::SceneObject> button;
    int space = 48;
    // The strip's move in this frame, in interface pixels; positive when it moves left.
    float currentSpeed = 0;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void Left();
    void Right();
    // Chooses `level` (from 1), kept among the unlocked levels of the list; the strip jumps
    // there, or glides when `smooth`.
    void SetLevel(int level, bool smooth);
    // The chosen level, from 1.
    int GetLevel() const { return _level + 1; }

private:
    // The levels that can be chosen: the unlocked ones that the list has, at least one.
    int _Choosable() const;
    void _MakeButton(int index, int unlocked);

    engine::Ref<engine::SceneObject> _content;
    int _level = 0;
    float _step = 0;
};
