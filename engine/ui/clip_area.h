// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

namespace engine {

// Cuts off everything drawn below this object that lies outside its rectangle, and keeps
// the pointer from what is cut off: a scrolled page shows only through its window. The cut
// is the rectangle's upright bounding box on the screen; areas inside areas intersect.
class ClipArea final : public Component {};

}  // namespace engine
