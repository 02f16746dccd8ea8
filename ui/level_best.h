#pragma once
#include "engine/scene/component.h"

// Under the home screen's carousel: the best score kept for the chosen level, on the text of
// its own object; nothing while that level has none.
class LevelBest : public engine::Component {
public:
    void Visit(engine::Fields& f) override;
    void OnFrame() override;

private:
    // The level whose best is shown, from 1; 0 before the first.
    int _shown = 0;
};
