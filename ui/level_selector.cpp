// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/level_selector.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/interface_text.h"
#include "engine/scene/data_check.h"
#include "flow/authored.h"
#include "flow/level_manager.h"

// Builds the strip of level buttons and moves it. OnFirstFrame copies the template once per level
// and jumps to the stored choice. From then on OnFrame either lets _Drag place the strip under the
// pointer or glides it towards `_level`, the one value that the arrows, the buttons and a released
// drag all change. The strip rests at minus `_step` times `_level`, so a higher level lies further
// left. _Choosable bounds the choice, and a data rule reports carousels that could not make their
// buttons.
STARWRAP_COMPONENT(LevelSelector);

namespace {
// Shown on a locked level's button in place of its number.
constexpr const char* kLock = "Lock";
// A press becomes a drag past this move, in carousel pixels, so a tap with a shaking finger
// still chooses its level.
constexpr float kDragStart = 14;
// Let go, the strip glides to the level nearest where it would be this long later.
constexpr float kFlingSeconds = 0.18f;

// Climbs from the object through its parents; the root of the tree counts as within it, and a null
// object gives false.
bool Within(const engine::SceneObject* object, const engine::SceneObject& tree) {
    for (; object; object = object->parent())
        if (object == &tree) return true;
    return false;
}

// An arrow that is unset or has no Button is passed over, so a carousel works without arrows.
void SetLocked(engine::SceneObject* arrow, bool locked) {
    if (auto* pressable = arrow ? arrow->Get<engine::Button>() : nullptr) pressable->interactable = !locked;
}

void CheckCarousel(const LevelSelector& selector, const std::string& where, std::vector<std::string>& problems) {
    if (!selector.object().Find("Content"))
        problems.push_back(where + ": LevelSelector needs a child named \"Content\" to hold the level buttons");
    // The checks below read the template, so a missing one ends the rule here.
    if (!selector.button) {
        problems.push_back(where + ": LevelSelector.button: no level button template");
        return;
    }
    const engine::SceneObject& button = *selector.button;
    if (!button.Get<engine::Button>() || !button.Get<engine::Image>() || !button.FindInTree<engine::InterfaceText>(true))
        problems.push_back(where + ": LevelSelector.button \"" + button.name() +
                           "\" needs a Button and an Image, and a text on it or below it for the number");
}

// A carousel in the data must be able to make its buttons.
[[maybe_unused]] const bool checked = engine::DataCheck::AddRule([](engine::World& world, std::vector<std::string>& problems) {
    ForEachAuthored<LevelSelector>(world, [&](const LevelSelector& selector, const std::string& where) {
        CheckCarousel(selector, where, problems);
    });
});
}  // namespace

void LevelSelector::Describe(engine::ComponentType& type) {
    type.Bind("Left", &LevelSelector::Left).Bind("Right", &LevelSelector::Right);
    Kite::PublishWhileAlive<LevelSelector, instance>(type);
}

void LevelSelector::Visit(engine::Fields& f) {
    f("button", button)("space", space)("leftArrow", leftArrow)("rightArrow", rightArrow);
    f.Runtime("currentSpeed", currentSpeed).Runtime("_level", _level).Runtime("_step", _step);
    f.Runtime("_holding", _holding).Runtime("_dragging", _dragging).Runtime("_pressX", _pressX);
    f.Runtime("_pressStrip", _pressStrip).Runtime("_dragSpeed", _dragSpeed);
}

int LevelSelector::_Choosable() const {
    LevelManager* levels = LevelManager::instance(world());
    int count = levels ? levels->Count() : 0;
    // With 5 levels unlocked and 3 in the list this gives 3. An empty list still gives 1, which
    // keeps the range valid for the clamps in SetLevel and _Drag.
    return std::max(1, std::min(LevelManager::StoredLevelsUnlocked(world()), count));
}

void LevelSelector::OnFirstFrame() {
    LevelManager* levels = LevelManager::instance(world());
    if (!levels) return;
    _content = object().Find("Content");
    if (!_content || !button) {
        engine::Log::Error(object().Path() + ": LevelSelector needs a child \"Content\" and a button template; " +
                           "no level buttons made");
        return;
    }
    auto* rect = button->Get<engine::InterfaceRect>();
    // Distance from one button's left edge to the next: a template 200 wide with a space of 48
    // gives 248.
    _step = (rect ? rect->width() : 0) + static_cast<float>(space);
    int unlocked = LevelManager::StoredLevelsUnlocked(world());
    for (int i = 0; i < levels->Count(); ++i) _MakeButton(i, unlocked);
    // The stored index counts from 0 and SetLevel from 1. The strip jumps, so the screen opens on
    // the stored level without a glide.
    SetLevel(LevelManager::StoredLevelIndex(world()) + 1, false);
}

void LevelSelector::_MakeButton(int index, int unlocked) {
    engine::SceneObject* clone = world().Copy(*button, _content.get());
    if (!clone) return;
    std::string number = std::to_string(index + 1);
    clone->SetName(number);
    clone->SetRelativePosition({_step * static_cast<float>(index), 0, 0});
    // The index counts from 0: with 3 unlocked, indexes 0 to 2 are open and index 3, level 4, is
    // the first locked one.
    bool locked = index >= unlocked;
    if (auto* label = clone->FindInTree<engine::InterfaceText>(true)) {
        label->SetText(index + 1 <= 9 ? "0" + number : number);
        label->SetEnabled(!locked);
    } else if (index == 0) {
        engine::Log::Warning(button->Path() + ": the level button template has no text; its copies show no number");
    }
    if (auto* pressable = clone->Get<engine::Button>(); pressable && locked) pressable->interactable = false;
    if (engine::SceneObject* lock = clone->Find(kLock)) lock->SetActivated(locked);
}

void LevelSelector::OnFrame() {
    // `_content` stays unset when OnFirstFrame gave up, and then there is no strip to move.
    if (!_content) return;
    _LockArrows();
    // While a drag places the strip the glide must not run, or it would pull the strip back
    // towards the chosen level.
    if (_Drag()) return;
    engine::Vec3 at = _content->relativePosition();
    // Five times the remaining gap per second: at 60 frames a second a frame covers a twelfth of
    // it, so 120 pixels away the strip moves 10, and slows as it nears. With a step of 248 and
    // `_level` 2 the gap closes at x = -496.
    currentSpeed = static_cast<float>(world().clock().frameSeconds) * (at.x + _step * static_cast<float>(_level)) * 5;
    _content->SetRelativePosition({at.x - currentSpeed, at.y, at.z});
}

void LevelSelector::_LockArrows() {
    SetLocked(leftArrow.get(), _level == 0);
    SetLocked(rightArrow.get(), _level >= _Choosable() - 1);
}

bool LevelSelector::_Drag() {
    engine::InterfaceSystem* ui = engine::InterfaceSystem::Of(world());
    const engine::Input& input = world().input();
    // Only a press that began inside this carousel counts; when it ends or is lost, a drag in
    // progress is settled first.
    if (!ui || !input.pointerHeld() || !Within(ui->pressed(), object())) {
        if (_holding) _EndDrag();
        return false;
    }
    const float x = engine::InterfaceRect::Of(object()).ScreenToLocal(input.pointerPosition()).x;
    engine::Vec3 at = _content->relativePosition();
    // The starting points are taken once per press; the strip's place is later worked out from
    // them, not added up frame by frame, so it stays under the finger.
    if (!_holding) {
        _holding = true;
        _pressX = x;
        _pressStrip = at.x;
        _dragSpeed = 0;
    }
    // Up to 14 pixels the press is still a tap and the glide goes on. Once a drag has begun,
    // moving back inside that distance does not end it.
    if (!_dragging && std::abs(x - _pressX) <= kDragStart) return false;
    _dragging = true;
    // Half a step past the first and the last level that can be chosen, no further.
    const float last = -_step * static_cast<float>(_Choosable() - 1);
    // With a step of 200 and 3 levels to choose from, `last` is -400 and the strip stays between
    // -500 and 100.
    const float wanted = std::clamp(_pressStrip + x - _pressX, last - _step / 2, _step / 2);
    const float dt = static_cast<float>(world().clock().frameSeconds);
    // A frame of no length would divide by zero, so the last speed is kept.
    if (dt > 0) _dragSpeed = (wanted - at.x) / dt;
    // Old place minus new, the same sign as in the glide: positive when the strip moves left.
    currentSpeed = at.x - wanted;
    _content->SetRelativePosition({wanted, at.y, at.z});
    return true;
}

void LevelSelector::_EndDrag() {
    _holding = false;
    if (!_dragging) return;
    _dragging = false;
    // The division below needs a positive step.
    if (_step <= 0) return;
    // With a step of 200, a strip at -250 moving at -600 a second lands at -358; 358 / 200 rounds
    // to 2, so level 3 is chosen.
    const float landing = _content->relativePosition().x + _dragSpeed * kFlingSeconds;
    SetLevel(static_cast<int>(std::lround(-landing / _step)) + 1, true);
}

void LevelSelector::SetLevel(int level, bool smooth) {
    // With 4 levels to choose from, 9 becomes index 3 and 0 becomes index 0.
    _level = std::clamp(level, 1, _Choosable()) - 1;
    if (smooth || !_content) return;
    engine::Vec3 at = _content->relativePosition();
    _content->SetRelativePosition({at.x - _step * static_cast<float>(_level), at.y, at.z});
}

void LevelSelector::Left() {
    if (LevelManager::instance(world())) _level = std::max(_level - 1, 0);
}

void LevelSelector::Right() {
    // Stops at the last level that can be chosen; the strip follows in OnFrame, since only
    // `_level` changes here.
    if (LevelManager::instance(world())) _level = std::min(_level + 1, _Choosable() - 1);
}
