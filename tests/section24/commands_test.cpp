// The command buttons of the second controller on planted newly-pressed words: the first button
// of the game's order decides, no listed button leaves the word the voice step stored, and the
// clear ends every command.
#include "game/section00/addresses.h"
#include "game/section24/command_input.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace commands_test {

using namespace game::section24;
namespace s0 = game::section00;

constexpr std::int32_t kVoiceWord = 23;  // what the voice step stored earlier in the tick

struct PadCase {
    const char* name;
    std::uint16_t pressed;  // controller 1's newly pressed buttons
    std::int32_t word;      // the command word afterwards
};

const PadCase kPadCases[] = {
    {"DUp", 0x0800, 0},
    {"DDown", 0x0400, 1},
    {"DRight", 0x0100, 2},
    {"DLeft", 0x0200, 3},
    {"R", 0x0010, 4},
    {"CDown", 0x0004, 9},
    {"CRight", 0x0001, 11},
    {"CUp", 0x0008, 12},
    {"CLeft", 0x0002, 41},
    {"A", 0x8000, 15},
    {"L", 0x0020, 18},
    {"Z", 0x2000, 19},
    {"DUpAndA", 0x8800, 0},
    {"DDownAndDUp", 0x0C00, 0},
    {"DLeftBeforeDRightIsNotTheOrder", 0x0300, 2},
    {"CLeftAndA", 0x8002, 41},
    {"LAndZ", 0x2020, 18},
    {"BAloneKeepsTheVoiceWord", 0x4000, kVoiceWord},
    {"StartAloneKeepsTheVoiceWord", 0x1000, kVoiceWord},
    {"NothingKeepsTheVoiceWord", 0x0000, kVoiceWord},
    {"BAndZGivesZ", 0x6000, 19},
};

class PadCommand : public section24_test::Section24Test, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadCommand, StoresTheFirstButtonsCode) {
    const PadCase& c = GetParam();
    // The neighbouring controllers press buttons of their own that must not count.
    mem.set_u16(s0::kPadNewlyPressed + 0, 0x0800);
    mem.set_u16(s0::kPadNewlyPressed + 2, c.pressed);
    mem.set_u16(s0::kPadNewlyPressed + 4, 0x8000);
    mem.set_s32(kCommandWord, kVoiceWord);
    call(velm_s24_read_pad_command);
    EXPECT_EQ(mem.s32(kCommandWord), c.word);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PadCommand, ::testing::ValuesIn(kPadCases),
                         [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

class ClearCommand : public section24_test::Section24Test {};

TEST_F(ClearCommand, LeavesNoCommand) {
    mem.set_s32(kCommandWord, 0);  // code 0 is a command, not the absence of one
    mem.set_s32(kCommandWord + 4, 77);
    call(velm_s24_clear_command);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
    EXPECT_EQ(mem.s32(kCommandWord + 4), 77);
}

}  // namespace commands_test
