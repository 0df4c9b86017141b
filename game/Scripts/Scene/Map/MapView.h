/*
 * Holds the references to the map screen's objects and hands them out as raw pointers.
 * Scene-building code fills a Parts and passes it to SetParts, which stores each pointer in an
 * engine::Ref member for the getters to unwrap. MapController looks up the buttons in its
 * Initialize, so SetParts has to run before that.
 */
#pragma once
// The location map's screen: its backdrop, the map picture, six place buttons, Home and the map's figure.
// The scene sets every reference; the controller touches only the buttons.
#include "Scripts/Scene/Map/MapButtonView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Scene::Map {

class MapView : public SimpleUi::Abstracts::UiView {
public:
    engine::GameObject* Background() const { return background_.get(); }
    engine::GameObject* Map() const { return map_.get(); }
    MapButtonView* CityButton() const { return cityButton_.get(); }
    MapButtonView* DesertButton() const { return desertButton_.get(); }
    MapButtonView* JungleButton() const { return jungleButton_.get(); }
    MapButtonView* CastleButton() const { return castleButton_.get(); }
    MapButtonView* WinterButton() const { return winterButton_.get(); }
    MapButtonView* FarmButton() const { return farmButton_.get(); }
    engine::Button* HomeButton() const { return homeButton_.get(); }
    engine::SkeletonGraphic* MapAnimation() const { return mapAnimation_.get(); }

    // Each field starts as null, so a caller can name only the parts it has. A place or Home
    // button left out is not reported here but by MapController::Initialize.
    struct Parts {
        engine::GameObject* background = nullptr;
        engine::GameObject* map = nullptr;
        MapButtonView* cityButton = nullptr;
        MapButtonView* desertButton = nullptr;
        MapButtonView* jungleButton = nullptr;
        MapButtonView* castleButton = nullptr;
        MapButtonView* winterButton = nullptr;
        MapButtonView* farmButton = nullptr;
        engine::Button* homeButton = nullptr;
        engine::SkeletonGraphic* mapAnimation = nullptr;
    };
    // Replaces the whole set at once: a field left null in p also clears the reference from an
    // earlier call. A button swapped in after MapController::Initialize gets no click listener
    // from it.
    void SetParts(const Parts& p) {
        background_ = p.background;
        map_ = p.map;
        cityButton_ = p.cityButton;
        desertButton_ = p.desertButton;
        jungleButton_ = p.jungleButton;
        castleButton_ = p.castleButton;
        winterButton_ = p.winterButton;
        farmButton_ = p.farmButton;
        homeButton_ = p.homeButton;
        mapAnimation_ = p.mapAnimation;
    }

private:
    engine::Ref<engine::GameObject> background_, map_;
    engine::Ref<MapButtonView> cityButton_, desertButton_, jungleButton_, castleButton_, winterButton_, farmButton_;
    engine::Ref<engine::Button> homeButton_;
    engine::Ref<engine::SkeletonGraphic> mapAnimation_;
};

}  // namespace Scene::Map
