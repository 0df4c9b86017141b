/*
 * Implements an on/off switch and the group that keeps at most one of its switches on. A change
 * asked for from outside goes through Set, which checks the group's rule, stores the state, has
 * the group switch the others off, starts the graphic's fade and calls the listeners last. The
 * group writes the state of its toggles directly, without going back through Set. It holds plain
 * pointers, so toggles leave it when disabled or destroyed, and a dying group clears itself from
 * those still registered.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// ---------------------------------------------------------------------------------------------- Toggle

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

// An inactive toggle only remembers the group; OnEnable registers it later. A toggle that joins
// while on wins over the one that was on.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    PlayEffect(true);
}

void Toggle::Set(bool on, bool notify) {
    // Besides sparing listeners a call without a change, this ends the loop when a listener sets
    // the same value again.
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    // A disabled group, or a disabled toggle, is not bound by the group's rule.
    bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (inGroup && !on && !g->allowSwitchOff()) {
        // The group keeps one toggle on: this one may go off only if another one is on.
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn_) otherOn = true;
        if (!otherOn) return;
    }
    isOn_ = on;
    if (inGroup && on) g->NotifyToggleOn(this, notify);
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, true);
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

// ---------------------------------------------------------------------------------------------- ToggleGroup

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_)
        if (t->group_.get() == this) t->group_.reset();
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    auto list = toggles_;  // callbacks may change the group
    for (Toggle* t : list) {
        // A callback may have removed or destroyed a toggle of the copied list, so its pointer is
        // looked up in the live list before it is followed.
        if (t == on || std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) continue;
        if (!t->isOn_) continue;
        t->isOn_ = false;
        t->PlayEffect(t->toggleTransition_ == Toggle::ToggleTransition::None);
        if (sendCallback) t->onValueChanged_.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles_)
        if (t->isOn_) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn_) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn_) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // Without this, Set would refuse to switch off the last toggle that is on. The group's own
    // setting is put back afterwards and nothing is switched on again here.
    allowSwitchOff_ = true;
    auto list = toggles_;
    for (Toggle* t : list) t->Set(false, sendCallback);
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    if (toggles_.empty()) return;
    if (!allowSwitchOff_ && !AnyTogglesOn()) {
        Toggle* first = toggles_.front();
        first->isOn_ = true;
        first->PlayEffect(true);
        first->onValueChanged_.Invoke(true);
        return;
    }
    // Null only when no toggle is on and the group allows that; then there is nothing to correct.
    Toggle* keep = GetFirstActiveToggle();
    if (keep) NotifyToggleOn(keep, true);
}

}  // namespace engine
