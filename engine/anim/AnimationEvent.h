#pragma once
// Animation events of clips: at a clip's key time the player calls a method by name on the behaviours of
// its own object. A behaviour offers methods by deriving from AnimationEventReceiver and naming them:
//
//   struct Collectable : Behaviour, AnimationEventReceiver {
//       Collectable() { AddAnimationEvent("DestroyEventHandler", [this] { Destroy(gameObject()); }); }
//   };
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Runs the method named e.functionName; false when this receiver has none of that name.
    bool InvokeAnimationEvent(const AnimationEvent& e);

protected:
    void AddAnimationEvent(std::string name, std::function<void(const AnimationEvent&)> method) {
        methods_.emplace_back(std::move(name), std::move(method));
    }
    void AddAnimationEvent(std::string name, std::function<void()> method) {
        AddAnimationEvent(std::move(name), [m = std::move(method)](const AnimationEvent&) { m(); });
    }

private:
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> methods_;
};

// Sends an event to every enabled receiving behaviour of the object, in component order (a snapshot: the
// methods may add, remove or destroy components and objects). No receiver at all logs an error naming the
// clip and the method. `who` names the sender in that message.
void SendAnimationEvent(GameObject* target, const AnimationEvent& e, std::string_view who, std::string_view clip);

}  // namespace engine
