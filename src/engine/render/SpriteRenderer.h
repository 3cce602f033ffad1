#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws one sprite at its object's transform, tinted by colour and mirrored about the pivot by the flips.
class SpriteRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "SpriteRenderer"; }
    static const FieldList<SpriteRenderer>& Fields();

    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    bool IsVisible() const override { return Renderer::IsVisible() && sprite != nullptr; }
    // The sprite's rectangle (size / pixelsPerUnit around the pivot) through the transform, as an
    // axis-aligned box; z is the object's.
    Bounds GetBounds() const override;
};

} // namespace engine
