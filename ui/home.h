// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

namespace engine {
class ComponentType;
}

// The home screen: grants the first nuke on the very first launch, starts the level chosen
// on the carousel behind a full-screen fade, and leaves the game on the back key.
class Home : public engine::Component {
public:
    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnAfterFrame() override;
    void Play();

private:
    void _StartLevel();

    bool _playFade = false;
    // The level chosen when play was pressed, from 0: the carousel may not change it while
    // the screen fades.
    int _level = 0;
};
