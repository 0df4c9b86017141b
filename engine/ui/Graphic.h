#pragma once
// The base of everything the interface draws: a colour, a material, whether the pointer can hit it, and the
// geometry it builds in its own space. Graphics draw in their canvas's hierarchy order.
//
// Two colours multiply into what is drawn: color (the graphic's own, which tweens animate: DOColor/DOFade
// work on any graphic) and the renderer tint that selectables fade between their state colours
// (CrossFadeColor, CrossFadeAlpha). The alpha of the canvas groups above multiplies in as well.
//
// The geometry is rebuilt only when marked dirty (SetVerticesDirty; setters of the graphic do it) or when its
// rectangle changed; it is kept otherwise.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool r) { raycastTarget_ = r; }

    // The material drawn with: the one set, else the interface's default (UI/Default).
    std::shared_ptr<Material> material() const;
    void SetMaterial(std::shared_ptr<Material> m);
    static const std::shared_ptr<Material>& defaultMaterial();
    // The texture drawn; a plain white texture for graphics without one.
    virtual Texture* mainTexture() const;
    static Texture* whiteTexture();

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    // A culled graphic is neither drawn nor hit by the pointer.
    bool cull() const { return cull_; }
    void SetCull(bool c) { cull_ = c; }

    // The renderer tint (white unless a selectable or a cross-fade changed it).
    Color canvasRendererColor() const { return tint_; }
    void SetCanvasRendererColor(Color c);
    // Fades the tint to targetColor over duration seconds (real time when ignoreTimeScale, else game time);
    // without useAlpha the tint keeps its alpha, without useRGB its colour. Duration 0 sets it at once.
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fade_.active; }

    void SetVerticesDirty() { ++meshDirtyVersion_; }
    void SetMaterialDirty() {}
    // Asks the layout groups above to lay this object out again.
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    // The geometry in local space (rebuilt first if it is out of date).
    const VertexHelper& GetMesh();
    // Sizes the RectTransform to the graphic's own size (sprites, textures); others do nothing.
    virtual void SetNativeSize() {}
    // Whether a point in the graphic's local space counts as a hit (after the rectangle test).
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const;
    // Geometry laid out in whole screen pixels (text) is moved onto the pixel grid when drawn upright, so it
    // stays sharp wherever its rectangle falls.
    virtual bool snapsToPixels() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

    // Used by the interface service: moves the cross-fade on; returns false once it has ended.
    bool StepFade(float deltaTime, float unscaledDeltaTime);

protected:
    Graphic() = default;
    // Builds the geometry for the current rectangle; the default is one quad over it in color.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Something besides the dirty flag and the rectangle that makes the geometry stale (text asks for the
    // canvas's scale factor).
    virtual bool MeshOutOfDate() const { return false; }

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    bool cull_ = false;
    std::shared_ptr<Material> material_;
    VertexHelper mesh_;
    uint64_t meshDirtyVersion_ = 1, meshBuiltVersion_ = 0, builtRectVersion_ = 0;
    const void* builtTransform_ = nullptr;
    struct Fade {
        Color from, to;
        float duration = 0, elapsed = 0;
        bool ignoreTimeScale = true;
        bool active = false;
    } fade_;
    bool fadeRegistered_ = false;
};

}  // namespace engine
