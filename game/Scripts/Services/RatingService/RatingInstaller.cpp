/*
 * Builds the rating component on its own object and gives the container that ready-made instance.
 */
#include "Scripts/Services/RatingService/RatingInstaller.h"

#include "Scripts/Services/RatingService/GoogleRatingService.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

void RatingInstaller::InstallBindings(engine::di::DiContainer& container) {
    auto* object = engine::GameObject::Create(kObjectName);
    // The binding keeps pointing at this component, so its object must not go away with the scene.
    engine::DontDestroyOnLoad(object);
    auto* service = object->AddComponent<GoogleRatingService>();
    container.BindInterfacesAndSelfTo<GoogleRatingService>().FromInstance(service).AsSingle();
}
