#pragma once
// Mesh effects: they rewrite the geometry of the graphic on the same object. Shadow draws a copy of it in
// effectColor, moved by effectDistance, underneath; Outline draws four such copies (moved diagonally each
// way) for an outline around text or a picture. With useGraphicAlpha the copies fade with the graphic.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class Graphic;

class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    Graphic* graphic() const;
    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }

protected:
    void MarkGraphicDirty() const;
};

class Shadow : public BaseMeshEffect {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c);
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool u);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Adds copies of the geometry's first `count` vertices and their triangles, moved by offset, in front of
    // everything (so they are drawn first, underneath).
    void AddCopies(VertexHelper& vh, const Vector2* offsets, int copies) const;

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

class Outline final : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
