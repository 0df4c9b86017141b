#pragma once
// The base of widgets the pointer presses (Button, Toggle). A selectable is interactable when its own flag
// is on and no canvas group above it says otherwise. Its state follows the pointer: Pressed from pointer down
// to pointer up, Highlighted while the pointer is over it, Disabled while not interactable, else Normal. With
// the ColorTint transition the target graphic's tint fades to the state's colour (times colorMultiplier)
// over fadeDuration seconds of real time; SpriteSwap shows the state's sprite on the target Image.
//
// A selectable that is not interactable still takes the pointer (what lies behind it gets nothing) but does
// nothing with it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventSystem.h"

namespace engine {

class Graphic;
class Image;
class Sprite;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static ColorBlock defaultColorBlock() { return {}; }
    bool operator==(const ColorBlock&) const = default;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool i);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(SpriteState s);
    // The graphic the transition tints (the graphic on the same object unless set).
    Graphic* targetGraphic() const { return target_.get(); }
    void SetTargetGraphic(Graphic* g);
    Image* image() const;

    SelectionState currentSelectionState() const { return state_; }
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Selectable() override;

    // Re-evaluates the state and starts the transition when it changed (the interface service calls it
    // every frame).
    void UpdateState();

protected:
    Selectable() = default;
    virtual void DoStateTransition(SelectionState state, bool instant);
    SelectionState ComputeState() const;

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    Ref<Graphic> target_;
    bool targetSet_ = false;  // set by code (null included): not looked up on the object
    SelectionState state_ = SelectionState::Normal;
    bool pointerDown_ = false;
    bool registered_ = false;
};

}  // namespace engine
