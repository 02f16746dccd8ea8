// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/panel_state.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_text.h"

// What the pause and game-over panels share: their score text, and the two ways out of a
// level (exit and replay), each taken behind a full-screen fade. While a fade runs the panel
// takes no further call, so a click in the fade is dropped rather than run after it.
class LevelPanel : public engine::Component, public Kite::PanelState {
public:
    engine::Ref<engine::InterfaceText> score;

    void ExitGame();
    void Replay();

    engine::SceneObject& PanelObject() override { return object(); }
    bool PanelShowing() const override;
    bool PanelEnabled() const override { return enabled(); }
    engine::InterfaceText* ScoreText() const override { return score.get(); }

protected:
    // The panel the buttons sit on, hidden when the player leaves.
    virtual engine::SceneObject* _Panel() const = 0;
    void VisitPanelFields(engine::Fields& f);
    // Hands over to the level manager once the screen fade has finished.
    void _CheckFades();
    bool _Leaving() const { return _exitFade || _replayFade; }

private:
    // Starts the fade, or leaves at once without faders.
    void _Leave(bool& fadeFlag, void (*leave)(engine::World&));

    bool _exitFade = false;
    bool _replayFade = false;
};
