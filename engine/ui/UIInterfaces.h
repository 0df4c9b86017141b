#pragma once
// What layout groups ask of their children: minimum, preferred and flexible sizes per axis. A negative value
// means "not set"; where several components of one object answer, the highest layoutPriority that sets a
// value wins (a LayoutElement overrides the sizes an Image or a Text measures).
namespace engine {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    // Called before the sizes are read, horizontal first (vertical sizes may depend on the width, as for
    // wrapped text).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Components that change a graphic's geometry after the graphic built it (Outline, Shadow).
struct IMeshModifier {
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(class VertexHelper& vh) = 0;
};

}  // namespace engine
