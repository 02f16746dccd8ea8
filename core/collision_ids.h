// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace Kite {

// The ids a collision pass hands to the tester's OnCollision, one per list tested. Kept as
// strings made once, so the passes of every frame build none.
struct CollisionIds {
    static inline const std::string ALIENS{"Aliens"};
    static inline const std::string ALIEN_BULLETS{"Alien Bullets"};
    static inline const std::string ASTEROIDS{"Asteroids"};
    static inline const std::string BOSSES{"Bosses"};
    static inline const std::string BOSSES_PROJECTILES{"Bosses Projectiles"};
    static inline const std::string PICKUPS{"Pickups"};
    static inline const std::string STRANDED_PILOTS{"Stranded Pilots"};
};

}  // namespace Kite
