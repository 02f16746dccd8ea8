#pragma once
#include "engine/math/vec2.h"

namespace engine {

// Implemented by components that use an arrow themselves while the interface focus is on
// their object (a page that scrolls a step before the focus moves past it).
class FocusHandler {
public:
    virtual ~FocusHandler() = default;
    // An arrow `way` (a unit step on the screen's axes, y up); true when the component took
    // it, so the focus stays.
    virtual bool TakeArrow(Vec2 way) = 0;
};

}  // namespace engine
