#pragma once
// The game's vocabulary for analytics and sound: builders of event paths for the child's choices and
// progress, and the clip names that screens hand to the sound service. Every builder returns a new path.
#include <string>
#include <vector>

#include "Scripts/Scene/Modification/Paint/EColorList.h"
#include "Scripts/Scene/Modification/Paint/EInstrumentType.h"
#include "Scripts/Scene/Modification/Personage/Personages.h"
#include "Scripts/Services/Database/Maps.h"

namespace Infrastructure {

using EventPath = std::vector<std::string>;

class ProjectConstants {
public:
    using Maps = Services::Database::Maps;
    using EColorList = Scene::Modification::Paint::EColorList;
    using EInstrumentType = Scene::Modification::Paint::EInstrumentType;
    using Personages = Scene::Modification::Personage::Personages;

    ProjectConstants() = default;

    // Sound names: clips of the resource folder "Audio".
    static constexpr const char* MENU_BUTTON_CLICKED = "ButtonClick";
    static constexpr const char* START_BUTTON_CLICK = "StartButtonClick";
    static constexpr const char* BRUSH_SOUND = "BrushSound";
    static constexpr const char* PAINTCAN_SOUND = "PainCanSound";
    static constexpr const char* PENCIL_SOUND = "PencilSound";
    static constexpr const char* STAMP_SOUND = "StampSound";
    static constexpr const char* MODIFICATION_BACKGROUND_MUSIC = "ModificationBackgroundMusic";
    static constexpr const char* MENU_BACKGROUND_MUSIC = "MenuBackgroundMusic";
    static constexpr const char* GAME_BACKGROUND_MUSIC = "GameBackgroundMusic";
    static constexpr const char* FINISH_SOUND = "FinishSound";
    static constexpr const char* MODIFICATION_NEXTBUTTON_SOUND = "NextButtonSound";
    static constexpr const char* MODIFICATION_STICKER_SOUND = "StickerInstall";
    static constexpr const char* MODIFICATION_WHEEL_SOUND = "WheelInstall";

    // Paths with a place: "funnel", the place's map name, ...
    static EventPath CarChoose(Maps map, const std::string& carName);
    static EventPath ColorChoose(Maps map, EColorList color);
    static EventPath InstrumentChoose(Maps map, EInstrumentType instrument);
    static EventPath StickerAdd(Maps map, const std::string& sticker);
    static EventPath WheelFrontChoose(Maps map, const std::string& wheel);
    static EventPath WheelRearChoose(Maps map, const std::string& wheel);
    static EventPath PersonageChoose(Maps map, Personages personage);
    static EventPath StartGame(Maps map);
    static EventPath EndGame(Maps map);

    // Paths with a place's click name or a counter.
    static EventPath GameChooseSuccessClick(Maps map);
    static EventPath LevelStartType(Maps map);
    static EventPath LevelFinishType(Maps map);
    static EventPath LevelStartCount(int count);
    static EventPath LevelFinishCount(int count);

    // Fixed paths (a new path on every read).
    static EventPath MainMenuSettingsClick();
    static EventPath MainMenuPlayClick();

    // Paths no screen sends at present.
    static EventPath InstrumentClicked(const std::string& instrument);
    static EventPath ColorClicked(const std::string& color);
    static EventPath MapClicked(const std::string& selectedMap);
    static EventPath CarClicked(const std::string& selectedCar);
    static EventPath StickerClicked(const std::string& selectedSticker);
    static EventPath WheelClicked(const std::string& wheelName);
    static EventPath PersonageClicked(const std::string& personage);

private:
    // Each throws UnmatchedValueException for a value outside its table.
    static std::string GetMapAnalyticName(Maps map);
    static std::string GetMapClickName(Maps map);
    static std::string GetColorName(EColorList color);
    static std::string GetInstrumentName(EInstrumentType instrument);
};

}  // namespace Infrastructure
