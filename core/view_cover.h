// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Kite {

// Scales its object's sprite, keeping its shape, so that centred on the primary camera's
// resting place it covers the camera's whole view with `overscan` world units to spare on
// every side: a backdrop never shows its edge, in any window shape or while the camera shakes
// (by less than the overscan).
class ViewCover : public engine::Component {
public:
    float overscan = 0.75f;

    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override { Fit(); }
    void OnAfterFrame() override { Fit(); }

private:
    void Fit();
};

}  // namespace Kite
