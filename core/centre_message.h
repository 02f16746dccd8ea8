// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/single_instance.h"
#include "engine/math/color.h"

namespace engine {
class FontFamily;
}

namespace Kite {

// The one large text at the centre of the screen (a level's title, the lines of the ending),
// as the level flow sees it. The pause panel implements it and publishes itself in
// `current`, so the level flow never depends on the interface.
class CentreMessage {
public:
    static constexpr Kite::SingleInstance<CentreMessage, "CentreMessage.current"> current{};

    virtual ~CentreMessage() = default;
    // Shows `text` in upper case, replacing any message still showing: fully visible for
    // `sustain` seconds, then fading over a second at alpha 1; its scale grows by
    // `scaleStep` a second the whole time. No font or a size below 1 shows nothing.
    virtual void Message(const engine::FontFamily* font, int size, engine::Color color, const std::string& text,
                         float sustain, float scaleStep) = 0;
    // A message is still on the screen; callers that wait for one to end poll this.
    virtual bool MessageShowing() const = 0;
};

}  // namespace Kite
