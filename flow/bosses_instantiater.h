// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// Brings in the level group's boss once every spawner of the level is gone.
class BossesInstantiater : public engine::Component {
public:
    // Entry k serves levels 5k + 1 to 5k + 5.
    std::vector<engine::Ref<engine::SceneObject>> bosses;

    void Visit(engine::Fields& f) override;
    void OnFrame() override;

private:
    int _GetIndex();
};
