#pragma once
// An on/off switch. A click flips isOn (if interactable); onValueChanged runs with the new value whenever it
// changes, unless set with SetIsOnWithoutNotify. The graphic (a check mark) fades in when on and out when off.
//
// In a ToggleGroup at most one toggle is on. Switching one on switches the one that was on off first: the
// old toggle's onValueChanged(false) runs before the new one's onValueChanged(true), and both already read
// their new values when either runs. A group without allowSwitchOff keeps one toggle on: clicking it again
// changes nothing and calls nothing.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };
    using ToggleEvent = UIEvent<bool>;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleEvent& onValueChanged() { return onValueChanged_; }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);
    // The check mark.
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void SetToggleTransition(ToggleTransition t) { toggleTransition_ = t; }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Toggle() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    ToggleEvent onValueChanged_;
};

}  // namespace engine
