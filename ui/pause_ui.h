// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/centre_message.h"
#include "core/single_instance.h"
#include "ui/level_panel.h"

namespace engine {
class ComponentType;
}

// The in-level pause button and panel (resume, replay, exit, the sound toggle, two links),
// and the messenger: the one large centre-screen text, made on demand on this canvas.
class PauseUI : public LevelPanel, public Kite::CentreMessage {
public:
    static constexpr Kite::SingleInstance<PauseUI, "PauseUI.instance"> instance{};

    engine::Ref<engine::SceneObject> pauseButton;
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> soundButton;
    // The message on show, or null. Made and destroyed by this class, not authored.
    engine::Ref<engine::SceneObject> messenger;
    std::string faceBook;
    std::string twitter;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;

    void Message(const engine::FontFamily* font, int size, engine::Color color, const std::string& text, float sustain,
                 float scaleStep) override;
    // Stays true through the fade-out and during a pause, until the text is destroyed.
    bool MessageShowing() const override { return messenger.get() != nullptr; }
    void PauseGame();
    void ResumeGame();
    void UpdateSound();
    void Facebook();
    void Twitter();

protected:
    engine::SceneObject* _Panel() const override { return pausePanel.get(); }

private:
    void _UpdateMessage();
    void _OpenLink(const std::string& address);

    // Seconds left before the fade-out starts.
    float _messengerTimer = 0;
    // Scale gained per second in x and y; a negative value shrinks the text.
    float _messengerScaleStep = 0;
};
