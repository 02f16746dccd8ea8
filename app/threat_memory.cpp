// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/threat_memory.h"

#include <algorithm>

#include "core/game_behaviour.h"
#include "engine/scene/scene_object.h"

namespace app {

// Compares this frame's sightings with the last frame's to tell a threat's age and movement. Begin
// comes before the frame's Keep calls: it sorts the finished list, which Find's binary search
// relies on, and makes it the one to compare with. Moved needs the threat kept first, while
// SeenFor reads only the earlier list.
void ThreatMemory::Begin(long frame) {
    std::sort(now_.begin(), now_.end());
    before_.swap(now_);
    now_.clear();
    frame_ = frame;
}

void ThreatMemory::Keep(const Kite::GameBehaviour& threat) {
    engine::Vec3 at = threat.object().position();
    if (const Seen* known = Find(before_, &threat)) now_.push_back({&threat, known->since, at, at - known->at});
    else now_.push_back({&threat, frame_, at, {}});
}

long ThreatMemory::SeenFor(const Kite::GameBehaviour& threat) const {
    const Seen* known = Find(before_, &threat);
    return known ? frame_ - known->since : 0;
}

engine::Vec3 ThreatMemory::Moved(const Kite::GameBehaviour& threat) const {
    // Searched linearly, since this frame's list stays unsorted until the next Begin.
    for (const Seen& seen : now_)
        if (seen.threat == &threat) return seen.moved;
    return {};
}

const ThreatMemory::Seen* ThreatMemory::Find(const std::vector<Seen>& in, const void* threat) const {
    // Ordering looks at the address alone, so the probe's other fields don't matter; lower_bound
    // may stop at a higher address, hence the equality check.
    auto at = std::lower_bound(in.begin(), in.end(), Seen{threat, 0, {}, {}});
    return at != in.end() && at->threat == threat ? &*at : nullptr;
}

}  // namespace app
