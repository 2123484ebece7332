// Section 27's frame under the lockstep stand-in: a run of the update with no input through every
// phase, its phase lengths, the walk-in's countdown sounds, the leave with its countdown and the
// next game mode, and the pause menu's quit.
#include "game/section27/frame.h"
#include "game/section00/addresses.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_pause.h"
#include "section27_fixture.h"
#include "test_support/sound_recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace frame_test {

using namespace section27_test;
namespace s0 = game::section00;

class Section27Frame : public Section27Test {
protected:
    static constexpr std::uint32_t kMode = 8;
    Section27Frame() {
        mem.set_s32(s27::kPhase, 0);
        mem.set_s16(s27::kPhaseCounter, 80);
        mem.set_s32(s27::kLeaveCountdown, 0);
        mem.set_u32(s0::kGameMode, kMode);
        clear_effect();
        // A song already playing: the play's music keeps it, with no sound player to start one.
        s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = 0x80123450;
    }
    void tick() { run(velm_s27_mini_801C6844); }
    std::int32_t effect() const { return s0::velm_sound_slot{mem, s0::kEffectSlots}.id; }
    void clear_effect() const { s0::velm_sound_slot{mem, s0::kEffectSlots}.id = -1; }
    void set_argument(std::uint8_t argument) const { mem.set_u8(s0::kGameModeBytes + kMode, argument); }
    std::int32_t phase() const { return mem.s32(s27::kPhase); }
    // Ticks until the leave countdown hands over to the next mode; the ticks each phase took.
    std::vector<int> run_to_the_leave() {
        std::vector<int> lengths;
        std::int32_t current = phase();
        int in_phase = 0;
        for (int t = 0; t < 2000; ++t) {
            tick();
            ++in_phase;
            if (phase() != current) {
                lengths.push_back(in_phase);
                in_phase = 0;
                current = phase();
            }
            if (mem.u32(s0::kPendingSwitch) != 0) {
                break;
            }
        }
        return lengths;
    }
};

TEST_F(Section27Frame, RunsThroughEveryPhaseToTheLeave) {
    set_argument(1);
    std::vector<std::int16_t> beeps;
    std::vector<int> lengths;
    int in_phase = 0;
    std::int32_t current = 0;
    int after_leave = -1;
    for (int t = 0; t < 2000 && mem.u32(s0::kPendingSwitch) == 0; ++t) {
        tick();
        // The phase's step hears the counter the phase routine left.
        if (effect() == 204) {
            beeps.push_back(mem.s16(s27::kPhaseCounter));
            clear_effect();
        }
        ++in_phase;
        if (after_leave >= 0) {
            ++after_leave;
        }
        if (phase() != current) {
            lengths.push_back(in_phase);
            in_phase = 0;
            current = phase();
            if (current == 5) {
                after_leave = 0;
            }
        }
    }
    // Each phase counts its frames down to 0 and then enters the next: 80, 30, 600, 100 and 80
    // frames, each and one more; the leave's phase 5 one frame, and the phase word rises on by one
    // each frame after it until the next mode takes over.
    std::vector<int> expected{81, 31, 601, 101, 81, 1};
    expected.insert(expected.end(), 15, 1);
    EXPECT_EQ(lengths, expected);
    EXPECT_EQ(beeps, (std::vector<std::int16_t>{76, 72, 68, 64, 60, 50, 40}));
    // 16 frames after the leave the loader of the next mode is installed.
    EXPECT_EQ(after_leave, 16);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), s0::kSwitchReleasingScene);
    EXPECT_EQ(s0::process_slots(mem)[0].entry, s0::fn::velm_initial_game_process);
    EXPECT_EQ(mem.u32(s0::kGameMode), 90u);
    EXPECT_EQ(mem.u8(s0::kGameModeBytes + 90), 1u);
}

TEST_F(Section27Frame, AnyOtherArgumentLeavesForTheMinigameMenu) {
    set_argument(4);
    mem.set_s32(s27::kPhase, 4);
    mem.set_s16(s27::kPhaseCounter, 0);
    run_to_the_leave();
    EXPECT_EQ(mem.u32(s0::kGameMode), 37u);
    EXPECT_EQ(mem.u8(s0::kGameModeBytes + 37), 3u);
}

// The leave fades the music out over 48 and, 16 ticks on as it hands the game back, stops every
// sound; nothing else sounds on the way.
TEST_F(Section27Frame, TheLeaveFadesTheMusicAndStopsEverySoundAtTheHandOver) {
    using test_support::HeardSound;
    test_support::SoundRecorder sounds{mem};
    set_argument(1);
    mem.set_s32(s27::kPhase, 4);
    mem.set_s16(s27::kPhaseCounter, 0);
    std::vector<std::pair<int, std::vector<HeardSound>>> heard;
    int handed_over = -1;
    for (int t = 0; t < 100 && handed_over < 0; ++t) {
        tick();
        if (std::vector<HeardSound> now = sounds.take(); !now.empty()) {
            heard.emplace_back(t, std::move(now));
        }
        if (s0::process_slots(mem)[0].entry == s0::fn::velm_initial_game_process) {
            handed_over = t;
        }
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, (std::vector{HeardSound::music_stop(48)}));
    EXPECT_EQ(heard[1].second, (std::vector{HeardSound::all_stop()}));
    EXPECT_EQ(heard[1].first, handed_over);
    EXPECT_EQ(heard[1].first - heard[0].first, 16);
}

// The pause check answers by address: 1 while a human's pause runs, 2 when its menu quit.
TEST_F(Section27Frame, APauseHoldsTheFrameAndAQuitLeavesAtOnce) {
    std::int64_t answer = 1;
    stand_in(game::section20::fn::velm_minigame_pause_check,
             [&](std::uint8_t*, guest_context* c) { c->r[reg::v0] = answer; });
    for (std::uint32_t p = 0; p < s27::kPlayerCount; ++p) {
        player(p).computer = p == 2 ? 0 : 1;
    }
    mem.set_s32(s27::kPhase, 2);
    mem.set_s16(s27::kPhaseCounter, 300);
    tick();
    EXPECT_EQ(mem.s16(s27::kPhaseCounter), 300);
    EXPECT_EQ(mem.s32(s27::kLeaveCountdown), 0);
    answer = 2;
    tick();
    EXPECT_EQ(mem.s32(s27::kLeaveCountdown), 16);
    EXPECT_EQ(mem.s16(s27::kPhaseCounter), 300);
    EXPECT_EQ(mem.s32(s27::kPhase), 2);
    // While leaving, a paused frame runs only the countdown.
    stand_in(game::section20::fn::velm_minigame_is_paused, [](std::uint8_t*, guest_context* c) { c->r[reg::v0] = 1; });
    tick();
    EXPECT_EQ(mem.s32(s27::kLeaveCountdown), 15);
    EXPECT_EQ(mem.s16(s27::kPhaseCounter), 300);
}

}  // namespace frame_test
