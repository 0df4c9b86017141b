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

TEST(ProjectConstants, EveryBuilderMakesItsPath) {
    struct Case {
        const char* what;
        EventPath actual;
        EventPath expected;
    };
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
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(ProjectConstants, ValuesOutsideTheTablesAreUnmatchedWithTheValue) {
    auto bad = [](int v) { return static_cast<Maps>(v); };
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
    for (int value : {6, -1}) {
        for (auto& [name, build] : placeBuilders) {
            try {
                build(bad(value));
                ADD_FAILURE() << name << " accepted place " << value;
            } catch (const UnmatchedValueException& e) {
                EXPECT_EQ(e.value(), value) << name;
            }
        }
    }
    auto valueOf = [](auto&& fn) -> int64_t {
        try {
            fn();
        } catch (const UnmatchedValueException& e) {
            return e.value();
        }
        return INT64_MIN;
    };
    EXPECT_EQ(valueOf([] { PC::ColorChoose(Maps::City, static_cast<EColorList>(10)); }), 10);
    EXPECT_EQ(valueOf([] { PC::ColorChoose(Maps::City, static_cast<EColorList>(-1)); }), -1);
    EXPECT_EQ(valueOf([] { PC::InstrumentChoose(Maps::City, static_cast<EInstrumentType>(8)); }), 8);
    // A bad place is reported before a bad colour or tool.
    EXPECT_EQ(valueOf([] { PC::ColorChoose(static_cast<Maps>(6), static_cast<EColorList>(10)); }), 6);
    EXPECT_EQ(valueOf([] { PC::InstrumentChoose(static_cast<Maps>(-1), static_cast<EInstrumentType>(8)); }), -1);
}

TEST(ProjectConstants, EveryCallMakesANewPath) {
    EventPath a = PC::MainMenuPlayClick();
    a[0] = "changed";
    EXPECT_EQ(PC::MainMenuPlayClick()[0], "funnel");
    EXPECT_EQ(Scene::Modification::Personage::ToString(Personages::panda), "panda");
    EXPECT_EQ(Scene::Modification::Personage::ToString(Personages::dog), "dog");
}
