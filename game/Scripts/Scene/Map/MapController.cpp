/*
 * Wires the map screen's buttons and handles their clicks. Initialize attaches a listener to each
 * place button and to Home, and throws std::logic_error at the first one missing, so an incomplete
 * scene fails at start and not on a click. A place click stores the choice before it changes
 * scene, since PlayController later reads the selected map from the database.
 */
#include "Scripts/Scene/Map/MapController.h"

#include <stdexcept>

#include "Scripts/Infrastructure/EScene.h"
#include "Scripts/Infrastructure/ProjectConstants.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Scene::Map {

using Services::Database::Maps;

namespace {
// Both the view and the button inside it can be missing; place only names the culprit in the error
// text.
engine::Button* PlaceButton(MapButtonView* view, const char* place) {
    if (!view || !view->Button())
        throw std::logic_error(std::string("[MapController] The map has no ") + place + " button");
    return view->Button();
}
}  // namespace

void MapController::Initialize() {
    struct Place {
        MapButtonView* button;
        Maps map;
        const char* name;
    };
    const Place places[] = {
        {_view->CityButton(), Maps::City, "City"},       {_view->DesertButton(), Maps::Desert, "Desert"},
        {_view->JungleButton(), Maps::Jungle, "Jungle"}, {_view->CastleButton(), Maps::Castle, "Castle"},
        {_view->WinterButton(), Maps::Winter, "Winter"}, {_view->FarmButton(), Maps::Farm, "Farm"},
    };
    for (const Place& place : places) {
        // The lambda captures this copy by value, because place refers to the local array, which
        // is gone by the time a click arrives.
        Maps chosen = place.map;
        (void)PlaceButton(place.button, place.name)
            ->onClick()
            .AddListener([this, chosen] { MapButtonBehaviour(chosen); });
    }
    if (!_view->HomeButton()) throw std::logic_error("[MapController] The map has no Home button");
    (void)_view->HomeButton()->onClick().AddListener([this] { HomeButtonBehaviour(); });
}

void MapController::MapButtonBehaviour(Maps selectedMap) {
    _soundService->PlaySound(Infrastructure::ProjectConstants::MENU_BUTTON_CLICKED, nullptr, false, 1.0f);
    _databaseService->SetSelectedMap(selectedMap);
    if (selectedMap == Maps::City)
        _analyticsService->SendReport(Infrastructure::ProjectConstants::GameChooseSuccessClick(Maps::City));
    _sceneNavigator->SwitchScene(Infrastructure::ToString(Infrastructure::EScene::Garage));
}

void MapController::HomeButtonBehaviour() {
    _soundService->PlaySound(Infrastructure::ProjectConstants::MENU_BUTTON_CLICKED, nullptr, false, 1.0f);
    _view->world().scenes().LoadScene(Infrastructure::ToString(Infrastructure::EScene::MainMenu),
                                      engine::LoadSceneMode::Single);
}

}  // namespace Scene::Map
