// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/level_best.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_text.h"
#include "flow/best_scores.h"
#include "ui/level_selector.h"

// Keeps a label in step with the carousel by comparing the chosen level with the last one written
// on each frame.
STARWRAP_COMPONENT(LevelBest);

void LevelBest::Visit(engine::Fields& f) { f.Runtime("_shown", _shown); }

void LevelBest::OnFrame() {
    LevelSelector* selector = LevelSelector::instance(world());
    auto* label = object().Get<engine::InterfaceText>();
    // `_shown` begins at 0, which no level uses, so the first pass writes the text; without a
    // label it stays unchanged and a later frame tries again.
    if (!selector || !label || selector->GetLevel() == _shown) return;
    _shown = selector->GetLevel();
    int best = BestScores::Best(world().preferences(), _shown);
    label->SetText(best > 0 ? "BEST " + std::to_string(best) : "");
}
