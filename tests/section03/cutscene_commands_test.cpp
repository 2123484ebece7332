// Every command opcode on a free actor or controller: each consumes exactly its parameters, so no
// opcode puts the stream out of step; and what the model and window-box commands do to a scripted
// actor's object and to the common overlay's boxes and text slots.
#include "cutscene_fixture.h"
#include "game/section00/model_instance.h"
#include "game/section00/progress_record.h"
#include "game/section01/text_slots.h"
#include "game/section01/window_boxes.h"
#include "game/section03/cutscene_actors.h"
#include "game/section03/cutscene_box_commands.h"
#include "game/section03/cutscene_model_commands.h"
#include "game/section03/functions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cutscene_commands_test {

using namespace game::section03;
using section03_test::CutsceneTest;
namespace s1 = game::section01;

std::uint16_t h(std::int32_t v) { return static_cast<std::uint16_t>(v); }

constexpr std::int32_t kTrack = 4;
constexpr std::uint16_t kNextOpcode = 0x7777;

class CommandTest : public CutsceneTest {
protected:
    CommandTest() {
        call(velm_cutscene_reset);
        finish_all_tracks();
        // The voice of character 3 is a sound effect, which needs no sequence from the cartridge.
        game::section00::velm_game_state{mem}.current_character = 3;
        // The custom spawns' template as an empty description list: they create nothing.
        for (std::uint32_t i = 0; i < kCutsceneDescriptionSize; i += 2) {
            mem.set_u16(kCutsceneDescriptionTemplate + i, 0xFFFF);
        }
    }

    std::uint32_t run(std::vector<std::uint16_t> command) {
        command.push_back(kNextOpcode);
        const std::uint32_t stream = give_track(kTrack, command);
        call(velm_s3_801E3ECC, {track(kTrack).address()});
        return track(kTrack).stream - stream;
    }
};

// Parameters of value 3 name free actor 3, free controller 3, track 3, box 3, sound slot 3; where
// a 3 would reach the cartridge (a backdrop, a sequence effect) the case names what does not.
TEST_F(CommandTest, EveryOpcodeConsumesExactlyItsParameters) {
    struct Case {
        std::uint16_t opcode;
        std::vector<std::uint16_t> parameters;  // empty: n parameters of 3
        std::uint32_t n;
    };
    const std::vector<Case> cases = {
        {2, {}, 1},
        {3, {}, 1},
        {4, {}, 1},
        {5, {}, 1},
        {6, {}, 0},
        {7, {}, 1},
        {8, {}, 1},
        {9, {}, 2},
        {10, {}, 2},
        {11, {h(-1)}, 1},
        {12, {}, 5},
        {13, {}, 2},
        {14, {}, 2},
        {15, {}, 7},
        {16, {}, 1},
        {17, {}, 2},
        {18, {}, 2},
        {19, {3, 2}, 2},
        {20, {3, 2, 2, 2, 2, 2, 2}, 7},
        {21, {}, 2},
        {22, {}, 1},
        {23, {}, 0},
        {24, {}, 1},
        {25, {3, 1}, 2},
        {25, {}, 6},
        {26, {}, 8},
        {27, {}, 7},
        {28, {}, 9},
        {29, {}, 8},
        {30, {}, 4},
        {31, {}, 6},
        {32, {}, 7},
        {33, {}, 6},
        {34, {}, 5},
        {35, {}, 3},
        {36, {}, 1},
        {37, {}, 2},
        {38, {}, 2},
        {39, {}, 1},
        {40, {}, 7},
        {41, {}, 2},
        {42, {}, 9},
        {43, {}, 3},
        {44, {}, 3},
        {45, {}, 3},
        {46, {}, 4},
        {47, {}, 0},
        {48, {}, 0},
        {49, {}, 3},
        {50, {}, 2},
        {51, {}, 2},
        {52, {}, 3},
        {53, {}, 2},
        {54, {}, 2},
        {55, {}, 4},
        {56, {}, 2},
        {57, {}, 2},
        {58, {}, 4},
        {59, {}, 2},
        {60, {}, 4},
        {61, {}, 3},
        {62, {}, 2},
        {63, {}, 5},
        {64, {}, 4},
        {65, {}, 6},
        {66, {}, 6},
        {67, {}, 5},
        {68, {}, 6},
        {69, {3, 0}, 3},
        {69, {}, 5},
        {70, {}, 4},
        {71, {}, 3},
        {72, {}, 5},
        {73, {}, 5},
        {74, {}, 3},
        {75, {}, 3},
        {76, {}, 1},
        {77, {}, 2},
        {78, {}, 1},
        {79, {}, 0},
        {80, {}, 2},
        {81, {}, 6},
        {82, {}, 7},
        {83, {}, 1},
        {84, {}, 8},
        {85, {}, 3},
        {86, {}, 8},
        {87, {}, 1},
    };
    std::vector<bool> covered(88, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        call(velm_cutscene_reset);
        std::vector<std::uint16_t> command{c.opcode};
        std::vector<std::uint16_t> parameters = c.parameters;
        parameters.resize(c.n + 4, 3);  // more 3s behind, which a command must not read as its own
        command.insert(command.end(), parameters.begin(), parameters.begin() + c.n);
        EXPECT_EQ(run(command), 2 + 2 * c.n);
        covered[c.opcode] = true;
    }
    for (std::uint16_t opcode = 2; opcode < 88; ++opcode) {
        EXPECT_TRUE(covered[opcode]) << opcode;
    }
}

class ModelCommandTest : public CommandTest {
protected:
    static constexpr std::int32_t kActor = 8;
    static constexpr std::uint32_t kModel = 0x80470000;
    static constexpr std::uint32_t kSecondModel = 0x80470400;
    static constexpr std::uint32_t kRootNode = 0x80470800;

    ModelCommandTest() {
        const velm_object_record o = object();
        o.state = 1;
        o.part_handle(0) = kModel;
        o.part_handle(2) = kSecondModel;
        actor().in_use = 1;
        actor().object = o.address();
        model().root = kRootNode;  // a node of id 0 with no children
        game::section00::velm_model_node{mem, kRootNode}.id = 0;
        game::section00::velm_model_node{mem, kRootNode}.child_count = 0;
    }
    velm_cutscene_actor actor() const {
        return velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(kActor)];
    }
    velm_object_record object() const { return velm_object_record{mem, object_record_address(310)}; }
    game::section00::velm_model_instance model() const { return {mem, kModel}; }
};

TEST_F(ModelCommandTest, TheCommandsReachTheActorsObject) {
    EXPECT_EQ(run({46, kActor, 0x102, 0x201, 0x300}), 10u);
    EXPECT_EQ(object().rotation_axis_order(0), 2) << "the low byte of each";
    EXPECT_EQ(object().rotation_axis_order(1), 1);
    EXPECT_EQ(object().rotation_axis_order(2), 0);
    EXPECT_EQ(run({50, kActor, 25}), 6u);
    EXPECT_EQ(float{model().time}, 25.0f);
    EXPECT_EQ(run({51, kActor, 1}), 6u);
    EXPECT_NE(model().flags & game::section00::velm_model_instance::kPaused, 0);
    EXPECT_EQ(run({51, kActor, 2}), 6u);
    EXPECT_EQ(model().flags & game::section00::velm_model_instance::kPaused, 0) << "2 toggles";
}

TEST_F(ModelCommandTest, CommandsOnAFreeActorOrAPartPastTheEightLeaveTheObjectAlone) {
    const std::vector<std::vector<std::uint16_t>> commands = {
        {46, 9, 1, 1, 1},
        {50, 9, 25},
        {51, 9, 1},
        {61, kActor, 8, 1},
        {74, kActor, h(-1), 0},
        {73, kActor, 0, 8, 1, 1},
        {45, kActor, 9, 0},
        {60, kActor, 8, 3, 0},
    };
    std::vector<std::uint32_t> before;
    for (std::uint32_t i = 0; i < 0x100; i += 4) {
        before.push_back(mem.u32(kModel + i));
        before.push_back(mem.u32(object().address() + i));
    }
    for (const auto& command : commands) {
        EXPECT_EQ(run(command), 2u * static_cast<std::uint32_t>(command.size())) << command[0];
    }
    std::vector<std::uint32_t> after;
    for (std::uint32_t i = 0; i < 0x100; i += 4) {
        after.push_back(mem.u32(kModel + i));
        after.push_back(mem.u32(object().address() + i));
    }
    EXPECT_EQ(after, before);
}

// A link names the model it works on in the library's current-model word, found node or not.
TEST_F(ModelCommandTest, TheCharacterLinksAreMadeOnlyForTheCharactersWithThem) {
    struct Case {
        std::uint8_t character;
        bool linked;
    };
    for (const Case c : {Case{0, false}, Case{5, false}, Case{6, false}, Case{1, true}, Case{2, true}, Case{4, true}}) {
        game::section00::velm_game_state{mem}.current_character = c.character;
        mem.set_u32(game::section00::kCurrentModel, 0);
        EXPECT_EQ(run({75, kActor, 0, 2}), 8u) << int{c.character};
        EXPECT_EQ(mem.u32(game::section00::kCurrentModel), c.linked ? kModel : 0u) << int{c.character};
    }
}

class BoxCommandTest : public CommandTest {
protected:
    s1::velm_window_anim box(std::uint32_t n) const { return s1::window_anims(mem)[n]; }
    s1::velm_text_slot slot(std::uint32_t n) const { return s1::text_slots(mem)[n]; }
};

// Show and open act on an inactive box only, move and close on an active one only.
TEST_F(BoxCommandTest, TheBoxCommandsTestTheBoxFirst) {
    EXPECT_EQ(run({82, 2, 1, 2, 3, 4, 5, 10}), 16u);
    EXPECT_EQ(box(2).active, 0) << "moving an inactive box does nothing";
    EXPECT_EQ(run({81, 2, 10, 20, 30, 40, 255}), 14u);
    EXPECT_NE(box(2).active, 0);
    EXPECT_EQ(box(2).current[2], 30);
    EXPECT_EQ(run({81, 2, 11, 21, 31, 41, 255}), 14u);
    EXPECT_EQ(box(2).current[2], 30) << "showing an active box does nothing";
    EXPECT_EQ(run({84, 2, 1, 1, 1, 1, 1, 1, 5}), 18u);
    EXPECT_EQ(box(2).current[2], 30) << "opening an active box does nothing";
    EXPECT_EQ(run({82, 2, 50, 60, 70, 80, 255, 10}), 16u);
    EXPECT_EQ(box(2).target[2], 70);
    EXPECT_EQ(run({83, 2}), 4u);
    EXPECT_EQ(box(2).active, 0);
    EXPECT_EQ(run({85, 2, 1, 5}), 8u);
    EXPECT_EQ(box(2).active, 0) << "closing an inactive box does nothing";
    EXPECT_EQ(run({84, 3, 1, 10, 20, 30, 40, 255, 5}), 18u);
    EXPECT_NE(box(3).active, 0);
}

TEST_F(BoxCommandTest, TheTextCommandsActWhateverTheSlotHolds) {
    EXPECT_EQ(run({86, 5, 12, 30, 40, 2, 9, 7, 1}), 18u);
    EXPECT_NE(slot(5).active, 0);
    EXPECT_EQ(slot(5).text_number, 12);
    EXPECT_EQ(slot(5).x, 30);
    EXPECT_EQ(run({87, 5}), 4u);
    EXPECT_EQ(slot(5).active, 0);
    EXPECT_EQ(run({87, 5}), 4u);
}

TEST_F(BoxCommandTest, ABoxOrSlotPastTheEightIsConsumedAndIgnored) {
    const std::uint32_t after_boxes = mem.u32(s1::kWindowAnims + s1::kWindowAnimSize * 8);
    const std::uint32_t after_slots = mem.u32(s1::kTextSlots + s1::kTextSlotSize * 8);
    for (const std::vector<std::uint16_t>& command : {std::vector<std::uint16_t>{81, 8, 1, 2, 3, 4, 5},
                                                      {84, h(-1), 1, 1, 2, 3, 4, 5, 5},
                                                      {83, 8},
                                                      {86, 8, 1, 2, 3, 4, 5, 6, 7},
                                                      {87, h(-2)}}) {
        EXPECT_EQ(run(command), 2u * static_cast<std::uint32_t>(command.size())) << command[0];
    }
    EXPECT_EQ(mem.u32(s1::kWindowAnims + s1::kWindowAnimSize * 8), after_boxes);
    EXPECT_EQ(mem.u32(s1::kTextSlots + s1::kTextSlotSize * 8), after_slots);
}

}  // namespace cutscene_commands_test
