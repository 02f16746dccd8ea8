// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Kite {

// Acts when its object leaves the view of every camera: brings it back on the opposite
// side, deactivates it or destroys it. One that deactivates or destroys acts too on an object
// that comes out of view and is not seen in its first two frames: a shot fired past the screen
// edge would otherwise fly on for ever, lost to its pool.
class BorderControl : public engine::Component {
public:
    enum Behaviour { Reappear = 0, Deactivate = 1, Destroy = 2 };

    Behaviour behaviour = Reappear;

    void Visit(engine::Fields& f) override;
    void OnActivate() override;
    void OnFrame() override;
    void OnLeftView() override;

private:
    // Frames since activation in which the object has not yet been seen; -1 once it has.
    int _unseenFrames = 0;
};

}  // namespace Kite

template <>
struct engine::EnumRange<Kite::BorderControl::Behaviour> {
    static constexpr int low = Kite::BorderControl::Reappear, high = Kite::BorderControl::Destroy;
};
