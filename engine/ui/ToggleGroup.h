#pragma once
// Keeps at most one of its toggles on (see Toggle). Without allowSwitchOff one toggle is always on once the
// group is enabled: if none is on, the first toggle registered is switched on; if several are, all but the
// first are switched off.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool a) { allowSwitchOff_ = a; }

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other toggle off (with or without their callbacks).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void EnsureValidState();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }
    ~ToggleGroup() override;

private:
    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
