// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace engine {

class Painter;

// Something drawn over the world after every camera: the interface canvases.
class DrawLayer {
public:
    virtual ~DrawLayer() = default;
    virtual int layerOrder() const = 0;
    virtual void Draw(Painter& painter) = 0;
};

}  // namespace engine
