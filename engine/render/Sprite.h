#pragma once
// A rectangle of a texture with a pivot and a scale (pixels per world unit). Its geometry is a quad in
// local units around the pivot: vertices 0..3 are bottom-left, top-left, top-right, bottom-right.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite final : public Object {
public:
    // rect in texture pixels (origin bottom-left); pivot normalised within the rect (0.5, 0.5 is the centre);
    // border in pixels (left, bottom, right, top) for nine-slicing.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});
    // The whole texture, centre pivot.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    // The pivot in pixels from the rect's bottom-left corner.
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }
    Vector4 border() const { return border_; }
    // In local units, around the pivot.
    Bounds bounds() const { return bounds_; }
    const std::vector<Vector2>& vertices() const { return vertices_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<uint16_t>& triangles() const { return triangles_; }

private:
    Sprite() = default;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float ppu_ = 100.0f;
    Vector4 border_;
    Bounds bounds_;
    std::vector<Vector2> vertices_, uv_;
    std::vector<uint16_t> triangles_;
};

}  // namespace engine
