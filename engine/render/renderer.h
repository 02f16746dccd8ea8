// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Painter;

// Something drawn in the world: it has a world box, a sorting order, a material, and knows
// whether a camera saw it in the last visibility pass.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;
    // A renewed renderer keeps its place in the list of renderers and draws as one made now.
    Renderer& operator=(const Renderer& other);

    int drawOrder = 0;
    const Material* material = nullptr;  // null draws as "normal"

    virtual Bounds bounds() const = 0;
    // Whether the box meets any of the views; a renderer that can tell more cheaply says so.
    virtual bool SeenIn(const std::vector<Camera::Sight>& sights) const;
    virtual void Draw(Painter& painter, const Camera& camera) const = 0;
    // False while there is nothing to draw (no sprite, empty text).
    virtual bool HasContent() const = 0;
    // Drawn first, it would paint every pixel of a width × height screen opaquely, so the
    // frame need not be cleared before it.
    virtual bool Covers(const Camera&, int /*width*/, int /*height*/) const { return false; }

    // Seen by at least one camera in the last visibility pass.
    bool seen() const { return visible_; }
    Material::Kind materialKind() const { return material ? material->kind() : Material::Kind::Normal; }
    // Every renderer that exists, stored templates included; in creation order.
    static const std::vector<Renderer*>& all();
    // Creation order, which breaks ties of sorting order.
    uint64_t serial() const { return serial_; }

protected:
    void VisitRendererFields(Fields& f);

private:
    friend class RenderSystem;
    bool visible_ = false;
    size_t index_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace engine
