// Input scripts: what a line means, which lines are refused and why, and how steps play out over frames.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using Kind = InputScript::Kind;

namespace {
// Goes both to the Player and into the times PlayFrames asks for; the expected frame numbers rely
// on the two agreeing.
constexpr double kFrame = 1.0 / 60.0;

// Every event a player gives when asked once per frame for `frames` frames.
std::vector<InputScript::Event> PlayFrames(InputScript::Player& player, int frames, int firstFrame = 0) {
    std::vector<InputScript::Event> out;
    // The added 1e-9 keeps rounding from pushing a step that is due exactly on a frame, such as
    // 0.5 s at frame 30, to the next one. Due appends, so one vector gathers all the frames.
    for (int f = firstFrame; f < firstFrame + frames; ++f) player.Due(f * kFrame + 1e-9, out);
    return out;
}

// Returns the error text, or "(accepted)" if the script parses, so a bad line that gets through
// fails the comparison with a readable value. Exceptions of other types are not caught.
std::string Message(const std::string& script) {
    try {
        InputScript::Parse(script);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "(accepted)";
}
}  // namespace

TEST(InputScriptParse, EachActionReadsItsFields) {
    // The script mixes tabs, repeated and trailing spaces, a trailing comment and exponent form,
    // where 1e1 reads as 10.
    auto steps = InputScript::Parse(
        "# a tap and a drag\n0.5 tap 10 20\n\n1 drag 0 0 30 0 0.05   # trailing comment\n2 down 5 5 1\n"
        "\t3\tup  7.5 -2 \n4 move 1e1 2\n");
    ASSERT_EQ(steps.size(), 5u) << "one step per line, blank and comment lines skipped";
    EXPECT_EQ(steps[0].kind, Kind::Tap);
    EXPECT_EQ(steps[0].position, Vector2(10, 20));
    EXPECT_EQ(steps[1].kind, Kind::Drag);
    // A drag keeps its end point here, apart from the start in position.
    EXPECT_EQ(steps[1].to, Vector2(30, 0));
    EXPECT_DOUBLE_EQ(steps[1].duration, 0.05);
    EXPECT_EQ(steps[2].fingerId, 1);
    EXPECT_EQ(steps[3].kind, Kind::Up);
    EXPECT_EQ(steps[3].fingerId, -1) << "no finger: the mouse";
    EXPECT_EQ(steps[3].position, Vector2(7.5f, -2));
    EXPECT_EQ(steps[4].position, Vector2(10, 2));
}

TEST(InputScriptParse, BadLinesNameTheLineAndTheField) {
    struct Case {
        const char* script;
        int line;
        // Looked for anywhere in the error, so the text may go on after it.
        const char* message;
    };
    // Numbers must be in plain decimal form; 0x10, inf and nan are refused although the C
    // library's strtod accepts them. A written finger of -1 is refused as well, even though -1 is
    // the parsed value for the mouse: a script gets the mouse by leaving the field out.
    const Case cases[] = {
        {"x tap 1 2", 1, "field 1 (time) must be a decimal number, not 'x'"},
        {"0x10 tap 1 2", 1, "field 1 (time) must be a decimal number, not '0x10'"},
        {"-1 tap 1 2", 1, "field 1 (time) must be 0 or more"},
        {"inf tap 1 2", 1, "field 1 (time) must be a decimal number, not 'inf'"},
        {"1", 1, "field 2 (action) is missing"},
        {"# fine\n1 fly 1 2", 2, "field 2 (action) is unknown: 'fly'"},
        {"1 tap 1", 1, "field 4 (y) is missing"},
        {"1 tap 0x1 2", 1, "field 3 (x) must be a decimal number, not '0x1'"},
        {"1 tap 1 2 3", 1, "field 5 '3' is one too many (time, tap, x and y)"},
        {"1 down 1 2 0 9", 1, "field 6 '9' is one too many"},
        {"1 down 1 2 abc", 1, "field 5 (finger) must be a whole number from 0, not 'abc'"},
        {"1 down 1 2 1.5", 1, "field 5 (finger) must be a whole number from 0, not '1.5'"},
        {"1 up 1 2 0x1", 1, "field 5 (finger) must be a whole number from 0, not '0x1'"},
        {"1 move 1 2 -1", 1, "field 5 (finger) must be a whole number from 0, not '-1'"},
        {"1 drag 0 0 1 1 0", 1, "field 7 (duration) must be above 0"},
        {"1 drag 0 0 1 1", 1, "field 7 (duration) is missing"},
        {"1 drag 0 0 1 1 2 3", 1, "field 8 '3' is one too many"},
        {"1 drag 0 0 1 nan 2", 1, "field 6 (y2) must be a decimal number, not 'nan'"},
    };
    for (const Case& c : cases) {
        std::string m = Message(c.script);
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix check.
        EXPECT_EQ(m.rfind("input script line " + std::to_string(c.line) + ": ", 0), 0u) << c.script << " -> " << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.script << " -> " << m;
    }
}

TEST(InputScriptLoad, AFolderOrAMissingFileIsAClearError) {
    testing_support::TempDir dir;
    struct Case {
        std::string path;
        const char* message;
    };
    // The two failures have to stay distinct: a folder exists but cannot be read as a script,
    // while the other path does not exist.
    const Case cases[] = {
        {dir.str(), "is a folder, not a file"},
        {dir.str() + "/missing.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Load(c.path);
            // Reached only when Load returns without throwing; the loop then goes on to the next
            // case.
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
    std::string file = dir.str() + "/ok.txt";
    { std::ofstream(file) << "0 tap 1 2\n"; }
    EXPECT_EQ(InputScript::Load(file).size(), 1u);
}

TEST(InputScriptPlayer, TapAndDragFrameByFrame) {
    InputScript::Player player(InputScript::Parse("0.5 tap 10 20\n1 drag 0 0 30 0 0.05\n"), kFrame);
    // The last call is at 119/60, about 1.98 s, well past the drag's up at about 1.07 s.
    auto events = PlayFrames(player, 120);
    struct Expect {
        PointerAction action;
        double time;
        Vector2 position;
    };
    // A tap lifts one frame after its down. A drag sends its down at the start point, reaches the
    // end point with its last move, and lifts one frame after that.
    const Expect expected[] = {
        {PointerAction::Down, 0.5, {10, 20}},
        {PointerAction::Up, 0.5 + kFrame, {10, 20}},
        {PointerAction::Down, 1.0, {0, 0}},
        {PointerAction::Move, 1.0 + kFrame, {10, 0}},  // 0.05 s is three frames: thirds of the way
        {PointerAction::Move, 1.0 + 2 * kFrame, {20, 0}},
        {PointerAction::Move, 1.0 + 3 * kFrame, {30, 0}},
        {PointerAction::Up, 1.0 + 4 * kFrame, {30, 0}},
    };
    // Has to stop the test on a mismatch, because the loop indexes expected by the size of events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].action, expected[i].action) << i;
        EXPECT_NEAR(events[i].time, expected[i].time, 1e-9) << i;
        EXPECT_EQ(events[i].position, expected[i].position) << i;
    }
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayer, StepsOfDifferentLinesInterleaveByTime) {
    // The tap falls in the middle of the drag; a line written earlier with a later time still comes later.
    InputScript::Player player(InputScript::Parse("2 up 1 1 3\n1 drag 0 0 40 0 0.0666667\n1.03 tap 5 5\n"), kFrame);
    auto events = PlayFrames(player, 200);
    std::vector<std::string> order;
    // Builds labels such as "up3@120": the action, a 3 for finger 3 alone, and the event's own
    // time rounded to a frame. The tap's 61.8 becomes 62 and stands before the drag's move at 62,
    // because events are ordered by exact time within a frame too.
    for (auto& e : events)
        order.push_back(std::string(e.action == PointerAction::Down ? "down" : e.action == PointerAction::Up ? "up" : "move") +
                        (e.fingerId == 3 ? "3" : "") + "@" + std::to_string(static_cast<int>(std::lround(e.time * 60))));
    EXPECT_EQ(order, (std::vector<std::string>{"down@60", "move@61", "down@62", "move@62", "up@63", "move@63",
                                               "move@64", "up@65", "up3@120"}));
}

TEST(InputScriptPlayer, AHugeDragIsPlayedLazily) {
    // 1e7 seconds at 60 frames a second would be 600 million moves if a drag were expanded up front.
    auto steps = InputScript::Parse("0 drag 1 1 2 2 1e7\n");
    ASSERT_EQ(steps.size(), 1u);
    InputScript::Player player(steps, kFrame);
    auto events = PlayFrames(player, 3);
    // The down at frame 0 and one move for each of frames 1 and 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].action, PointerAction::Down);
    EXPECT_EQ(events[2].action, PointerAction::Move);
    EXPECT_FALSE(player.finished());
    // Half-way through (a jump of 5e6 s in one call) only the latest move comes, at the middle of the line.
    std::vector<InputScript::Event> half;
    // The moves passed over by the jump are dropped, so a late call costs one event and not
    // millions.
    player.Due(5e6 + 1e-9, half);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].action, PointerAction::Move);
    EXPECT_NEAR(half[0].position.x, 1.5f, 1e-5f);  // float positions: well within 1e-5 of the middle
    std::vector<InputScript::Event> end;
    // One second past the end covers both the last move at 1e7 s and the up a frame later.
    player.Due(1e7 + 1.0, end);
    ASSERT_EQ(end.size(), 2u) << "the last move and the up";
    EXPECT_EQ(end[1].action, PointerAction::Up);
    EXPECT_EQ(end[1].position, Vector2(2, 2));
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptRun, FeedsTheWorldAtTheStepsTimesWithTheOriginFlipped) {
    testing_support::TestWorld tw;
    Screen::SetSize(1280, 720);
    InputScript::Run(*tw.world, InputScript::Parse("0.1 down 50 670 4\n0.2 up 60 600 4\n"));
    std::vector<std::pair<int, Vector2>> downs;
    // Counting from 1 makes f the number of frames stepped. Twenty frames are about 0.33 s, which
    // covers both script lines.
    for (int f = 1; f <= 20; ++f) {
        tw.Step();
        // The script uses finger 4, yet button 0 reports it, since a lone touch also counts as the
        // mouse.
        if (Input::GetMouseButtonDown(0)) downs.push_back({f, Input::mousePosition()});
        if (Input::GetMouseButtonUp(0)) {
            EXPECT_EQ(f, 12) << "0.2 s: the 12th frame";
            // The script's 600 is measured from the top: 720 - 600 = 120.
            EXPECT_EQ(Input::mousePosition(), Vector2(60, 120));
        }
    }
    // The down flag lasts a single frame, so holding the finger until frame 12 adds no further
    // entries.
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].first, 6) << "0.1 s: the 6th frame";
    EXPECT_EQ(downs[0].second, Vector2(50, 50)) << "y from the top: 720 - 670";
}
