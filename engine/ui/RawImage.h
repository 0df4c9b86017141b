#pragma once
// A texture drawn in a RectTransform through a uv rectangle: advert banners, render textures, pictures
// loaded at run time.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t);
    // The part of the texture shown, in texture coordinates (0..1).
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r);

    Texture* mainTexture() const override;
    // Sizes the rectangle to the texture's pixels inside uvRect.
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
