/*
 * Turns choices and progress in the game into event paths, lists of strings that all start with
 * "funnel" and narrow from there. Enum arguments become words through fixed tables indexed by the
 * enum's numeric value, while text arguments go in as given. The code keeps no state and sends
 * nothing itself: a caller gets a finished path, or an exception when an enum value has no entry
 * in its table.
 */
#include "Scripts/Infrastructure/ProjectConstants.h"

#include "Scripts/Infrastructure/UnmatchedValueException.h"

namespace Infrastructure {

namespace {
constexpr const char* kFunnel = "funnel";

// The array is taken by reference so that N is deduced from the table itself; a name added at the
// end of a table widens the accepted range with no separate count to update.
template <size_t N>
std::string Lookup(const char* const (&table)[N], int32_t value) {
    // Accepts 0 to N-1. With the six map names, 5 gives "start.game.location.snow", while 6 and -1
    // both throw, with the offending number inside the exception.
    if (value < 0 || static_cast<size_t>(value) >= N) throw UnmatchedValueException(value);
    return table[value];
}

// Position is meaning here: the entry's index must equal the numeric value of the place. The click
// names below are read with the same value, so both tables need the same order; value 3 gives
// "start.game.location.egypt" here and "location.egypt.click" there.
constexpr const char* kMapNames[] = {"start.game.location.park",  "start.game.location.jungle",
                                     "start.game.location.farm",  "start.game.location.egypt",
                                     "start.game.location.castle", "start.game.location.snow"};
constexpr const char* kMapClickNames[] = {"location.park.click",   "location.jungle.click", "location.farm.click",
                                          "location.egypt.click",  "location.castle.click", "location.snow.click"};
// Indexed by the colour's value, so 3 is "bright.blue" and 4 is "blue". An entry inserted in the
// middle would silently rename every colour after it in the reports.
constexpr const char* kColorNames[] = {"yellow", "red",  "green",     "bright.blue", "blue",
                                       "purple", "pink", "turquoise", "white",       "black"};
// Indexed by the instrument's value: the car-clearing tool comes first, then three drawing tools,
// then four stamps from index 4 on.
constexpr const char* kInstrumentNames[] = {"clear.car",       "use.paint.brush", "use.marker",      "use.spray.paint",
                                            "use.stamp.stars", "use.stamp.heart", "use.stamp.paws",  "use.stamp.smile"};
}  // namespace

std::string ProjectConstants::GetMapAnalyticName(Maps map) { return Lookup(kMapNames, static_cast<int32_t>(map)); }
std::string ProjectConstants::GetMapClickName(Maps map) { return Lookup(kMapClickNames, static_cast<int32_t>(map)); }
std::string ProjectConstants::GetColorName(EColorList c) { return Lookup(kColorNames, static_cast<int32_t>(c)); }
std::string ProjectConstants::GetInstrumentName(EInstrumentType i) {
    return Lookup(kInstrumentNames, static_cast<int32_t>(i));
}

EventPath ProjectConstants::CarChoose(Maps map, const std::string& carName) {
    return {kFunnel, GetMapAnalyticName(map), "choose.car", carName};
}
EventPath ProjectConstants::ColorChoose(Maps map, EColorList color) {
    std::string place = GetMapAnalyticName(map);  // a bad place is reported before a bad colour
    return {kFunnel, place, "choose.color", GetColorName(color)};
}
// The instrument's name follows the place directly, with no "choose" step between them as colours
// have: place 0 with instrument 1 gives "funnel", "start.game.location.park", "use.paint.brush".
EventPath ProjectConstants::InstrumentChoose(Maps map, EInstrumentType instrument) {
    std::string place = GetMapAnalyticName(map);
    return {kFunnel, place, GetInstrumentName(instrument)};
}
EventPath ProjectConstants::StickerAdd(Maps map, const std::string& sticker) {
    return {kFunnel, GetMapAnalyticName(map), "add.sticker", sticker};
}
EventPath ProjectConstants::WheelFrontChoose(Maps map, const std::string& wheel) {
    return {kFunnel, GetMapAnalyticName(map), "choose.front.wheel", wheel};
}
EventPath ProjectConstants::WheelRearChoose(Maps map, const std::string& wheel) {
    return {kFunnel, GetMapAnalyticName(map), "choose.rear.wheel", wheel};
}
// The last word comes from the ToString that belongs to Personages, not from a table in this file,
// so the range check of Lookup covers only the place.
EventPath ProjectConstants::PersonageChoose(Maps map, Personages personage) {
    return {kFunnel, GetMapAnalyticName(map), "choose.character", Scene::Modification::Personage::ToString(personage)};
}
EventPath ProjectConstants::StartGame(Maps map) { return {kFunnel, GetMapAnalyticName(map), "go.to.location"}; }
EventPath ProjectConstants::EndGame(Maps map) { return {kFunnel, GetMapAnalyticName(map), "finish.game"}; }

// Uses the click name, not the place name, and ends with a fixed word: place 2 gives "funnel",
// "level.selector", "location.farm.click", "success".
EventPath ProjectConstants::GameChooseSuccessClick(Maps map) {
    return {kFunnel, "level.selector", GetMapClickName(map), "success"};
}
EventPath ProjectConstants::LevelStartType(Maps map) { return {kFunnel, "level.start.type", GetMapClickName(map)}; }
EventPath ProjectConstants::LevelFinishType(Maps map) { return {kFunnel, "level.finish.type", GetMapClickName(map)}; }
// The count becomes decimal text without a range check or grouping, so every different count makes
// a path of its own.
EventPath ProjectConstants::LevelStartCount(int count) { return {kFunnel, "level.start.counter", std::to_string(count)}; }
EventPath ProjectConstants::LevelFinishCount(int count) {
    return {kFunnel, "level.finish.counter", std::to_string(count)};
}

EventPath ProjectConstants::MainMenuSettingsClick() { return {kFunnel, "main.menu", "settings.click"}; }
EventPath ProjectConstants::MainMenuPlayClick() { return {kFunnel, "main.menu", "play.click"}; }

// From here on the builders take ready text and consult no table, so they do not throw
// UnmatchedValueException; an empty argument would simply become an empty last element.
EventPath ProjectConstants::InstrumentClicked(const std::string& instrument) {
    return {kFunnel, "modification", "paint", "instrument", instrument};
}
EventPath ProjectConstants::ColorClicked(const std::string& color) {
    return {kFunnel, "modification", "paint", "color", color};
}
EventPath ProjectConstants::MapClicked(const std::string& selectedMap) { return {kFunnel, "map", selectedMap}; }
EventPath ProjectConstants::CarClicked(const std::string& selectedCar) { return {kFunnel, "garage", selectedCar}; }
EventPath ProjectConstants::StickerClicked(const std::string& selectedSticker) {
    return {kFunnel, "modification", "sticker", selectedSticker};
}
EventPath ProjectConstants::WheelClicked(const std::string& wheelName) {
    return {kFunnel, "modification", "wheel", wheelName};
}
EventPath ProjectConstants::PersonageClicked(const std::string& personage) {
    return {kFunnel, "modification", "personage", personage};
}

}  // namespace Infrastructure
