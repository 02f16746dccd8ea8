#pragma once
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace Kite {

// Acts when its object leaves the view of every camera: brings it back on the opposite
// side, deactivates it or destroys it.
class BorderControl : public engine::Component {
public:
    enum Behaviour { Reappear = 0, Deactivate = 1, Destroy = 2 };

    Behaviour behaviour = Reappear;

    void Visit(engine::Fields& f) override;
    void OnLeftView() override;
};

}  // namespace Kite

template <>
struct engine::EnumRange<Kite::BorderControl::Behaviour> {
    static constexpr int low = Kite::BorderControl::Reappear, high = Kite::BorderControl::Destroy;
};
