/*
 * Pins the exact text of the event paths and sound clip names that ProjectConstants hands out, and
 * the exception it throws for enum values it has no name for. The first test compares whole paths,
 * so it catches a wrong order or a missing element. The last one reads single elements out of such
 * paths, so it covers the names one by one without repeating the paths around them. Between them,
 * the second test casts integers outside the enums and checks that the exception carries the same
 * integer back. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Scripts/Infrastructure/ProjectConstants.h"
#include "Scripts/Infrastructure/UnmatchedValueException.h"

using Infrastructure::EventPath;
using Infrastructure::ProjectConstants;
using Infrastructure::UnmatchedValueException;
using Services::Database::Maps;
using Scene::Modification::Paint::EColorList;
using Scene::Modification::Paint::EInstrumentType;
using Scene::Modification::Personage::Personages;
using PC = ProjectConstants;

// Two rows each for ColorChoose and InstrumentChoose show that the path's text cannot be derived
// from the enumerator's name: LightBlue becomes "bright.blue", and Sponge becomes "clear.car",
// which has no "use." prefix. Places differ in the same way, so City appears as "park" and Desert
// as "egypt".
TEST(ProjectConstants, EveryBuilderMakesItsPath) {
    struct Case {
        // Printed only when the row fails; without it a mismatch in the shared loop would not say
        // which builder was called.
        const char* what;
        // Filled while the table is being built, so the builders have all run before the first
        // comparison.
        EventPath actual;
        // The complete path, written out as literals rather than put together from
        // ProjectConstants, so a changed constant cannot alter both sides at once.
        EventPath expected;
    };
    // An exception from one builder ends the test here, before a single row is compared. The count
    // rows use -3 and 12 to show that a number is written as plain decimal text, sign included,
    // with no clamping at zero.
    const Case cases[] = {
        {"CarChoose", PC::CarChoose(Maps::City, "racer"), {"funnel", "start.game.location.park", "choose.car", "racer"}},
        {"ColorChoose LightBlue", PC::ColorChoose(Maps::City, EColorList::LightBlue),
         {"funnel", "start.game.location.park", "choose.color", "bright.blue"}},
        {"ColorChoose Magenta", PC::ColorChoose(Maps::Winter, EColorList::Magenta),
         {"funnel", "start.game.location.snow", "choose.color", "purple"}},
        {"InstrumentChoose", PC::InstrumentChoose(Maps::Farm, EInstrumentType::TrailStamp),
         {"funnel", "start.game.location.farm", "use.stamp.paws"}},
        {"InstrumentChoose Sponge", PC::InstrumentChoose(Maps::Jungle, EInstrumentType::Sponge),
         {"funnel", "start.game.location.jungle", "clear.car"}},
        {"StickerAdd", PC::StickerAdd(Maps::Desert, "pizza"), {"funnel", "start.game.location.egypt", "add.sticker", "pizza"}},
        {"WheelFrontChoose", PC::WheelFrontChoose(Maps::Castle, "Pink"),
         {"funnel", "start.game.location.castle", "choose.front.wheel", "Pink"}},
        {"WheelRearChoose", PC::WheelRearChoose(Maps::Castle, "Blue"),
         {"funnel", "start.game.location.castle", "choose.rear.wheel", "Blue"}},
        {"PersonageChoose", PC::PersonageChoose(Maps::City, Personages::cat),
         {"funnel", "start.game.location.park", "choose.character", "cat"}},
        {"StartGame", PC::StartGame(Maps::Winter), {"funnel", "start.game.location.snow", "go.to.location"}},
        {"EndGame", PC::EndGame(Maps::Jungle), {"funnel", "start.game.location.jungle", "finish.game"}},
        {"GameChooseSuccessClick", PC::GameChooseSuccessClick(Maps::Desert),
         {"funnel", "level.selector", "location.egypt.click", "success"}},
        {"LevelStartType", PC::LevelStartType(Maps::Castle), {"funnel", "level.start.type", "location.castle.click"}},
        {"LevelFinishType", PC::LevelFinishType(Maps::Farm), {"funnel", "level.finish.type", "location.farm.click"}},
        {"LevelStartCount", PC::LevelStartCount(-3), {"funnel", "level.start.counter", "-3"}},
        {"LevelFinishCount", PC::LevelFinishCount(12), {"funnel", "level.finish.counter", "12"}},
        {"MainMenuSettingsClick", PC::MainMenuSettingsClick(), {"funnel", "main.menu", "settings.click"}},
        {"MainMenuPlayClick", PC::MainMenuPlayClick(), {"funnel", "main.menu", "play.click"}},
        {"InstrumentClicked", PC::InstrumentClicked("x"), {"funnel", "modification", "paint", "instrument", "x"}},
        {"ColorClicked", PC::ColorClicked("y"), {"funnel", "modification", "paint", "color", "y"}},
        {"MapClicked", PC::MapClicked("m"), {"funnel", "map", "m"}},
        {"CarClicked", PC::CarClicked("c"), {"funnel", "garage", "c"}},
        {"StickerClicked", PC::StickerClicked("s"), {"funnel", "modification", "sticker", "s"}},
        {"WheelClicked", PC::WheelClicked("w"), {"funnel", "modification", "wheel", "w"}},
        {"PersonageClicked", PC::PersonageClicked("p"), {"funnel", "modification", "personage", "p"}},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports all the
    // wrong rows.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Checks the failing side of the lookups: a value without a name must throw
// UnmatchedValueException, and value() must return the integer that was cast. With place 6, for
// example, each builder in the list has to throw and e.value() has to be 6.
TEST(ProjectConstants, ValuesOutsideTheTablesAreUnmatchedWithTheValue) {
    // C++ does not convert an int to an enum implicitly, so the cast is what lets a value without
    // an enumerator reach the builders.
    auto bad = [](int v) { return static_cast<Maps>(v); };
    // Gives builders with different parameter lists one signature that takes just the place. The
    // lambdas fill the other arguments with valid values, so the place is the sole possible cause
    // of a throw. Builders that take nothing but a place go in directly.
    std::vector<std::pair<const char*, std::function<EventPath(Maps)>>> placeBuilders = {
        {"CarChoose", [](Maps m) { return PC::CarChoose(m, "car"); }},
        {"ColorChoose", [](Maps m) { return PC::ColorChoose(m, EColorList::Red); }},
        {"InstrumentChoose", [](Maps m) { return PC::InstrumentChoose(m, EInstrumentType::Brush); }},
        {"StickerAdd", [](Maps m) { return PC::StickerAdd(m, "s"); }},
        {"WheelFrontChoose", [](Maps m) { return PC::WheelFrontChoose(m, "w"); }},
        {"WheelRearChoose", [](Maps m) { return PC::WheelRearChoose(m, "w"); }},
        {"PersonageChoose", [](Maps m) { return PC::PersonageChoose(m, Personages::fox); }},
        {"StartGame", PC::StartGame},
        {"EndGame", PC::EndGame},
        {"GameChooseSuccessClick", PC::GameChooseSuccessClick},
        {"LevelStartType", PC::LevelStartType},
        {"LevelFinishType", PC::LevelFinishType},
    };
    // Tries one value above the named places and one below zero, so a lookup that checks only its
    // upper bound would still be caught by -1.
    for (int value : {6, -1}) {
        for (auto& [name, build] : placeBuilders) {
            // The try block sits inside both loops, so a throw ends only one call and the
            // remaining builders are still tested. An exception of another type is not caught here
            // and ends the test.
            try {
                // The returned path is dropped, because only the throw matters.
                build(bad(value));
                // Reached only if the builder returned normally. ADD_FAILURE records the failure
                // without leaving the test, so the next builder still runs.
                ADD_FAILURE() << name << " accepted place " << value;
            } catch (const UnmatchedValueException& e) {
                // The exception type alone is not enough: the value must survive unchanged,
                // including the sign of -1.
                EXPECT_EQ(e.value(), value) << name;
            }
        }
    }
    // Turns "which value did the exception carry" into a plain number for EXPECT_EQ. The return
    // type is spelled out so that both return statements agree on one type.
    auto valueOf = [](auto&& fn) -> int64_t {
        try {
            fn();
        } catch (const UnmatchedValueException& e) {
            return e.value();
        }
        // Means that nothing was thrown. The value differs from the 10, -1, 8 and 6 expected
        // below, so a builder that accepts a bad argument fails its check.
        return INT64_MIN;
    };
    // City is a valid place, so the reported 10 can come only from the colour.
    EXPECT_EQ(valueOf([] { PC::ColorChoose(Maps::City, static_cast<EColorList>(10)); }), 10);
    EXPECT_EQ(valueOf([] { PC::ColorChoose(Maps::City, static_cast<EColorList>(-1)); }), -1);
    EXPECT_EQ(valueOf([] { PC::InstrumentChoose(Maps::City, static_cast<EInstrumentType>(8)); }), 8);
    // A bad place is reported before a bad colour or tool.
    EXPECT_EQ(valueOf([] { PC::ColorChoose(static_cast<Maps>(6), static_cast<EColorList>(10)); }), 6);
    // Both arguments are bad and carry different numbers, so the result tells which was looked up
    // first: -1 is the place, while 8 would be the tool.
    EXPECT_EQ(valueOf([] { PC::InstrumentChoose(static_cast<Maps>(-1), static_cast<EInstrumentType>(8)); }), -1);
}

// Every name of the vocabulary against its text, written out by hand: each colour, tool, place (as a map
// name and as a click name), driver and sound clip. A name is read from the path that carries it.
TEST(ProjectConstants, EveryNameIsItsText) {
    using Scene::Modification::Personage::ToString;
    // at(): a path shorter than expected fails the test instead of reading past its end.
    struct Case {
        const char* what;
        // An owned string, because at() reads from a temporary path that no longer exists when the
        // loop below runs.
        std::string actual;
        // Compared with a std::string, so the check is on the characters and not on the pointers.
        const char* expected;
    };
    // The index follows each path's layout. A colour is the fourth element of {"funnel", place,
    // "choose.color", colour}, hence at(3); a tool directly follows the place, hence at(2).
    // StartGame carries the map name at 1, and LevelStartType carries the click name at 2.
    const Case cases[] = {
        // Colours, palette order.
        {"Yellow", PC::ColorChoose(Maps::City, EColorList::Yellow).at(3), "yellow"},
        {"Red", PC::ColorChoose(Maps::City, EColorList::Red).at(3), "red"},
        {"Green", PC::ColorChoose(Maps::City, EColorList::Green).at(3), "green"},
        {"LightBlue", PC::ColorChoose(Maps::City, EColorList::LightBlue).at(3), "bright.blue"},
        {"Blue", PC::ColorChoose(Maps::City, EColorList::Blue).at(3), "blue"},
        {"Magenta", PC::ColorChoose(Maps::City, EColorList::Magenta).at(3), "purple"},
        {"Pink", PC::ColorChoose(Maps::City, EColorList::Pink).at(3), "pink"},
        {"Turquoise", PC::ColorChoose(Maps::City, EColorList::Turquoise).at(3), "turquoise"},
        {"White", PC::ColorChoose(Maps::City, EColorList::White).at(3), "white"},
        {"Black", PC::ColorChoose(Maps::City, EColorList::Black).at(3), "black"},
        // Tools, tool-bar order.
        {"Sponge", PC::InstrumentChoose(Maps::City, EInstrumentType::Sponge).at(2), "clear.car"},
        {"Brush", PC::InstrumentChoose(Maps::City, EInstrumentType::Brush).at(2), "use.paint.brush"},
        {"Marker", PC::InstrumentChoose(Maps::City, EInstrumentType::Marker).at(2), "use.marker"},
        {"Spray", PC::InstrumentChoose(Maps::City, EInstrumentType::Spray).at(2), "use.spray.paint"},
        {"StarStamp", PC::InstrumentChoose(Maps::City, EInstrumentType::StarStamp).at(2), "use.stamp.stars"},
        {"HeartStamp", PC::InstrumentChoose(Maps::City, EInstrumentType::HeartStamp).at(2), "use.stamp.heart"},
        {"TrailStamp", PC::InstrumentChoose(Maps::City, EInstrumentType::TrailStamp).at(2), "use.stamp.paws"},
        {"SmileStamp", PC::InstrumentChoose(Maps::City, EInstrumentType::SmileStamp).at(2), "use.stamp.smile"},
        // Places: map names.
        {"City map", PC::StartGame(Maps::City).at(1), "start.game.location.park"},
        {"Jungle map", PC::StartGame(Maps::Jungle).at(1), "start.game.location.jungle"},
        {"Farm map", PC::StartGame(Maps::Farm).at(1), "start.game.location.farm"},
        {"Desert map", PC::StartGame(Maps::Desert).at(1), "start.game.location.egypt"},
        {"Castle map", PC::StartGame(Maps::Castle).at(1), "start.game.location.castle"},
        {"Winter map", PC::StartGame(Maps::Winter).at(1), "start.game.location.snow"},
        // Places: click names.
        {"City click", PC::LevelStartType(Maps::City).at(2), "location.park.click"},
        {"Jungle click", PC::LevelStartType(Maps::Jungle).at(2), "location.jungle.click"},
        {"Farm click", PC::LevelStartType(Maps::Farm).at(2), "location.farm.click"},
        {"Desert click", PC::LevelStartType(Maps::Desert).at(2), "location.egypt.click"},
        {"Castle click", PC::LevelStartType(Maps::Castle).at(2), "location.castle.click"},
        {"Winter click", PC::LevelStartType(Maps::Winter).at(2), "location.snow.click"},
        // Drivers.
        {"panda", ToString(Personages::panda), "panda"},
        {"fox", ToString(Personages::fox), "fox"},
        {"dog", ToString(Personages::dog), "dog"},
        {"cat", PC::PersonageChoose(Maps::City, Personages::cat).at(3), "cat"},
        // Sound clips of the resource folder "Audio".
        {"MENU_BUTTON_CLICKED", PC::MENU_BUTTON_CLICKED, "ButtonClick"},
        {"START_BUTTON_CLICK", PC::START_BUTTON_CLICK, "StartButtonClick"},
        {"BRUSH_SOUND", PC::BRUSH_SOUND, "BrushSound"},
        {"PAINTCAN_SOUND", PC::PAINTCAN_SOUND, "PainCanSound"},
        {"PENCIL_SOUND", PC::PENCIL_SOUND, "PencilSound"},
        {"STAMP_SOUND", PC::STAMP_SOUND, "StampSound"},
        {"MODIFICATION_BACKGROUND_MUSIC", PC::MODIFICATION_BACKGROUND_MUSIC, "ModificationBackgroundMusic"},
        {"MENU_BACKGROUND_MUSIC", PC::MENU_BACKGROUND_MUSIC, "MenuBackgroundMusic"},
        {"GAME_BACKGROUND_MUSIC", PC::GAME_BACKGROUND_MUSIC, "GameBackgroundMusic"},
        {"FINISH_SOUND", PC::FINISH_SOUND, "FinishSound"},
        {"MODIFICATION_NEXTBUTTON_SOUND", PC::MODIFICATION_NEXTBUTTON_SOUND, "NextButtonSound"},
        {"MODIFICATION_STICKER_SOUND", PC::MODIFICATION_STICKER_SOUND, "StickerInstall"},
        {"MODIFICATION_WHEEL_SOUND", PC::MODIFICATION_WHEEL_SOUND, "WheelInstall"},
    };
    // The label matters most here, since many rows call the same builder and differ only in the
    // enumerator.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}
