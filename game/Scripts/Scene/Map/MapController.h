#pragma once
// The location map's controller: a place button stores the place in the content database and switches to
// the garage through the scene navigator (with its loading window); Home loads the main menu directly.
// Only City sends an analytics event from here.
#include "Scripts/Scene/Map/MapView.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/Database/IDatabaseService.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiController.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Source/ISceneNavigator.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"

namespace Scene::Map {

class MapController : public SimpleUi::Abstracts::UiController<MapView>,
                      public engine::di::IInitializable,
                      public engine::di::IDisposable {
public:
    using Deps = engine::Deps<MapView*, Services::Database::IDatabaseService*, Source::ISceneNavigator*,
                              IAnalyticsService*, ISoundService*>;
    using Interfaces = engine::Interfaces<SimpleUi::Interfaces::IUiController>;

    MapController(MapView* view, Services::Database::IDatabaseService* databaseService,
                  Source::ISceneNavigator* sceneNavigator, IAnalyticsService* analyticsService,
                  ISoundService* soundService)
        : _view(view),
          _databaseService(databaseService),
          _sceneNavigator(sceneNavigator),
          _analyticsService(analyticsService),
          _soundService(soundService) {}

    void Initialize() override;
    void Dispose() override {}  // the listeners die with the buttons

    void MapButtonBehaviour(Services::Database::Maps selectedMap);
    void HomeButtonBehaviour();

private:
    MapView* _view;
    Services::Database::IDatabaseService* _databaseService;
    Source::ISceneNavigator* _sceneNavigator;
    IAnalyticsService* _analyticsService;
    ISoundService* _soundService;
};

}  // namespace Scene::Map
