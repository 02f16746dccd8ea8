// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/single_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class ComponentType;
}

// The home screen's carousel: one numbered button per level of the level list, those past
// the unlocked count locked, on a strip (the child "Content") that glides until the chosen
// level's button sits at the centre. A finger or the mouse drags the strip; let go, it glides
// to the level nearest where it was flung. The arrows look locked at the ends.
class LevelSelector : public engine::Component, public engine::PointerHandler {
public:
    static constexpr Kite::SingleInstance<LevelSelector, "LevelSelector.instance"> instance{};

    engine::Ref<engine::SceneObject> button;
    int space = 48;
    // The arrow buttons, locked while there is no level that way.
    engine::Ref<engine::SceneObject> leftArrow;
    engine::Ref<engine::SceneObject> rightArrow;
    // The strip's move in this frame, in interface pixels; positive when it moves left.
    float currentSpeed = 0;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void Left();
    void Right();
    // Chooses `level` (from 1), kept among the unlocked levels of the list; the strip jumps
    // there, or glides when `smooth`.
    void SetLevel(int level, bool smooth);
    // The chosen level, from 1.
    int GetLevel() const { return _level + 1; }
    // Past the levels that can be chosen (level from 1).
    bool Locked(int level) const { return level > _Choosable(); }
    // The strip follows a drag; the frame of its release still counts as dragging, and the
    // strip then glides to the level it was flung to, whatever button the release landed on.
    bool dragging() const { return _dragging; }

    // Presses between the buttons hold the strip too.
    bool Handles(engine::PointerKind kind) const override {
        return kind == engine::PointerKind::Press || kind == engine::PointerKind::Release;
    }

private:
    // The levels that can be chosen: the unlocked ones that the list has, at least one.
    int _Choosable() const;
    void _MakeButton(int index, int unlocked);
    // Follows a press held on the carousel; false when none is held.
    bool _Drag();
    void _EndDrag();
    void _LockArrows();

    engine::Ref<engine::SceneObject> _content;
    int _level = 0;
    float _step = 0;
    // The held press: where it began (carousel pixels), the strip then, and whether it has
    // moved far enough to be a drag; the strip's speed in pixels a second.
    bool _holding = false;
    bool _dragging = false;
    float _pressX = 0;
    float _pressStrip = 0;
    float _dragSpeed = 0;
};
