// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"

namespace Kite {
class GameBehaviour;
}

namespace app {

// What the autopilot has seen of each threat on screen, frame after frame: since when (a
// person needs a moment to react to something new) and where it was a frame ago (a boss
// moves without a velocity of its own). Whatever leaves the screen or goes back to its pool
// is forgotten, so a bullet taken from its pool again is new again.
class ThreatMemory {
public:
    // Starts a frame: what `Keep` is not given again before the next `Begin` is forgotten.
    void Begin(long frame);
    // Remembers a threat seen this frame.
    void Keep(const Kite::GameBehaviour& threat);
    // Frames since the threat was first seen on screen; 0 when it was not seen before this frame.
    long SeenFor(const Kite::GameBehaviour& threat) const;
    // Its movement over the last frame, in world units; zero for one first seen now.
    engine::Vec3 Moved(const Kite::GameBehaviour& threat) const;

private:
    struct Seen {
        const void* threat;
        long since;
        engine::Vec3 at, moved;
        bool operator<(const Seen& other) const { return threat < other.threat; }
    };
    const Seen* Find(const std::vector<Seen>& in, const void* threat) const;

    long frame_ = 0;
    // Sorted by address once a frame is complete; the two swap, keeping their capacity.
    std::vector<Seen> now_, before_;
};

}  // namespace app
