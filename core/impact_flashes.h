#pragma once
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/world.h"

namespace Kite {

class GameBehaviour;

// Ends each impact flash in the frame after it started. The collision passes end the flashes
// of what they touch, but a hit that no later pass touches (the last shot at a boss once the
// ship is lost) would leave its target a white silhouette for good.
class ImpactFlashes : public engine::FrameSystem {
public:
    // The world's keeper, joined to its frame at its first use.
    static ImpactFlashes& Of(engine::World& world);

    void Started(GameBehaviour* flashed);
    void AfterInput(engine::World& world) override;

private:
    // Kept between frames so that their room is reused.
    std::vector<engine::Ref<GameBehaviour>> _flashing;
    bool _joined = false;
};

}  // namespace Kite
