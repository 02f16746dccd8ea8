#pragma once
#include "engine/scene/component.h"

// Marks the heads-up display object.
class PlayerDash : public engine::Component {
public:
    static PlayerDash* instance;
    void OnCreate() override;
    void OnDestroyed() override;
};
