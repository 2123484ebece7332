// Section 29's frame under the lockstep stand-in: the twins' update with the shared panels turned
// before the per-player routines, through every phase to the leave and the next game mode.
#include "game/section29/frame.h"
#include "game/section00/addresses.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace frame_test {

using namespace section29_test;
namespace s0 = game::section00;

TEST_F(Section29Test, RunsThroughEveryPhaseToTheLeave) {
    constexpr std::uint32_t kMode = 11;
    mem.set_u32(s0::kGameMode, kMode);
    mem.set_u8(s0::kGameModeBytes + kMode, 0);
    mem.set_s16(s29::kPhaseCounter, 80);
    s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = 0x80123450;
    std::vector<int> lengths;
    int in_phase = 0;
    std::int32_t current = 0;
    for (int t = 0; t < 2000 && mem.u32(s0::kPendingSwitch) == 0; ++t) {
        run(velm_s29_mini_801C7508);
        ++in_phase;
        if (mem.s32(s29::kPhase) != current) {
            lengths.push_back(in_phase);
            in_phase = 0;
            current = mem.s32(s29::kPhase);
        }
    }
    std::vector<int> expected{81, 31, 601, 101, 81, 1};
    expected.insert(expected.end(), 15, 1);
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(mem.s16(s29::kPlayTime), 600);
    EXPECT_EQ(s0::process_slots(mem)[0].entry, s0::fn::velm_initial_game_process);
    EXPECT_EQ(mem.u32(s0::kGameMode), 37u);
    EXPECT_EQ(mem.u8(s0::kGameModeBytes + 37), 3u);
}

}  // namespace frame_test
