// The update process: the leave countdown's hand-over, the pause menu's quit that stays paused,
// four computers through the first phases; and the place and prompt steps and the burst's start.
#include "game/section00/addresses.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/save_slots.h"
#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "section22_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace race_processes_test {

using namespace game::section22;
namespace s0 = game::section00;
namespace s20 = game::section20;
using section22_test::bits;
using section22_test::Section22Test;

class Update : public Section22Test {
protected:
    Update() {
        mem.set_f32(kFinishLines, -5000.0f);
        mem.set_f32(kFinishLines + 4, -6000.0f);
        mem.set_s32(kGameCourse, 0);
        call(velm_s22_race_init);
        for (std::int32_t i = 0; i < 4; ++i) {
            s0::objects::velm_object_record o{mem, player_object(i)};
            o.state = 1;
            o.x = 100.0f * static_cast<float>(i);
            o.y = 500.0f;
            o.z = -10.0f * static_cast<float>(i);
            player(i).lag = 40.0f;
            player(i).sound_slot = kNoSound;
        }
    }
    void tick() { recorded(velm_s22_mini_801C7CBC); }
    std::size_t calls_of(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const auto& [address, flag] : calls_reported()) {
            n += address == callee ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Update, TheLeaveCountdownHandsOverOnItsSixteenthTickWithTheSlotWrittenOnce) {
    mem.set_s32(kPhase, 9);
    call(velm_s22_leave_minigame);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
    for (int t = 1; t <= 15; ++t) {
        tick();
        EXPECT_EQ(mem.s32(kLeaveCountdown), 16 - t) << t;
        EXPECT_EQ(calls_of(s0::fn::velm_save_write_slot), 0u) << t;
    }
    tick();
    EXPECT_EQ(mem.s32(kLeaveCountdown), 1);
    EXPECT_EQ(calls_of(s0::fn::velm_sound_stop_all), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_save_write_slot), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_process_install), 1u);
    // The view origins follow the players every tick of the countdown.
    EXPECT_EQ(bits(mem.f32(kViewOriginX + 12)), bits(300.0f));
    EXPECT_EQ(bits(mem.f32(kViewOriginZ + 8)), bits(-20.0f));
}

TEST_F(Update, QuittingFromThePauseLeavesAndStaysPaused) {
    mem.set_s32(kPhase, kPhaseRace);
    mem.set_s32(kPhaseTimer, 500);
    for (std::int32_t i = 1; i < 4; ++i) {
        player(i).computer = 1;
    }
    mem.set_s32(kComputerCount, 3);
    mem.set_s32(s20::kPaused, 1);
    mem.set_s32(s20::kPausePlayer, 0);
    mem.set_s32(s20::kPauseResult, 2);
    tick();
    EXPECT_EQ(mem.s32(kLeaveCountdown), 16);
    EXPECT_EQ(mem.s32(kPhaseTimer), 500);
    for (int t = 0; t < 5; ++t) {
        tick();
    }
    // Still paused: nothing but the countdown moves.
    EXPECT_EQ(mem.s32(s20::kPaused), 1);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 11);
    EXPECT_EQ(mem.s32(kPhaseTimer), 500);
    EXPECT_EQ(mem.s32(kRaceTicks), 0);
}

TEST_F(Update, FourComputersPassTheFirstThreePhasesInOneTickEach) {
    for (std::int32_t i = 0; i < 4; ++i) {
        player(i).computer = 1;
    }
    mem.set_s32(kComputerCount, 4);
    std::vector<std::int32_t> phases;
    for (int t = 0; t < 4; ++t) {
        tick();
        phases.push_back(mem.s32(kPhase));
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{0, 1, 2, 3}));
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(player(i).state, kOut) << i;
    }
    // Nobody could pause, and the start signal went straight to its last image without a sound.
    EXPECT_EQ(calls_of(0x801BD154), 0u);
    EXPECT_EQ(mem.s32(kSignalImage), 3);
    EXPECT_EQ(mem.s32(kSignalSounds), 0);
}

using Displays = Section22Test;

TEST_F(Displays, ThePlaceScaleRestsWhileRacingAndGrowsToThirtyTwoAfter) {
    constexpr std::uint32_t kScale = 0x801C87E8;
    const std::int32_t states[] = {0, 1, 5, 3};
    const std::int16_t before[] = {30, 24, 31, 32};
    const std::int16_t after[] = {24, 25, 32, 32};
    for (std::int32_t i = 0; i < 4; ++i) {
        player(i).state = states[i];
        mem.set_s16(kScale + 2 * static_cast<std::uint32_t>(i), before[i]);
    }
    recorded(velm_s22_place_update);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mem.s16(kScale + 2 * static_cast<std::uint32_t>(i)), after[i]) << i;
    }
}

TEST_F(Displays, TheDuePromptBlinksAndTheCentreLightsNone) {
    constexpr std::uint32_t kFlags = 0x801C88B8;
    struct Case {
        std::int32_t rising;
        float swing;
        std::int32_t first, second;  // before
        std::int32_t first_after, second_after;
    };
    const Case cases[] = {
        {1, 10.0f, 0, 1, 1, 0}, {0, -10.0f, 1, 1, 0, 0}, {0, 0.0f, 1, 1, 0, 0}, {1, -5.0f, 1, 1, 0, 0}};
    mem.set_s32(kPhase, kPhaseRace);
    for (std::uint32_t i = 0; i < 4; ++i) {
        player(static_cast<std::int32_t>(i)).swing_rising = cases[i].rising;
        player(static_cast<std::int32_t>(i)).swing = cases[i].swing;
        mem.set_s32(kFlags + 8 * i, cases[i].first);
        mem.set_s32(kFlags + 8 * i + 4, cases[i].second);
    }
    recorded(velm_s22_prompt_update);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mem.s32(kFlags + 8 * i), cases[i].first_after) << i;
        EXPECT_EQ(mem.s32(kFlags + 8 * i + 4), cases[i].second_after) << i;
    }
    // Outside the race every flag clears.
    mem.set_s32(kFlags + 4, 1);
    mem.set_s32(kPhase, kPhaseCoast);
    recorded(velm_s22_prompt_update);
    for (std::uint32_t w = 0; w < 8; ++w) {
        EXPECT_EQ(mem.s32(kFlags + 4 * w), 0) << w;
    }
}

TEST_F(Displays, AnIdleBurstRidesWithItsPlayer) {
    const s0::objects::velm_object_record p{mem, s0::objects::record(3)};
    const s0::objects::velm_object_record b{mem, s0::objects::record(kFirstBurstSlot - 1 + 3)};
    p.x = 7.0f;
    p.y = 8.0f;
    p.z = -9.0f;
    player(2).burst_stage = kBurstIdle;
    recorded(velm_s22_burst_update, {3});
    EXPECT_EQ(bits(b.x), bits(7.0f));
    EXPECT_EQ(bits(b.y), bits(8.0f));
    EXPECT_EQ(bits(b.z), bits(-9.0f));
}

// The native road latches the model of the burst's own object before the end test: the hook reads
// the object from a0, which must hold the burst, not the player number the step was called with (a
// number read as an address is outside guest RAM, and the native model simulation ends the program
// on it).
TEST_F(Displays, APlayingBurstLatchesItsOwnObjectBeforeItsEndTest) {
    static std::vector<std::uint32_t> latched;
    latched.clear();
    velm_native_sample_object_model_animation.install([](std::uint8_t*, guest_context* ctx, std::uint32_t) {
        latched.push_back(static_cast<std::uint32_t>(ctx->r[4]));
    });
    struct Uninstall {
        ~Uninstall() { velm_native_sample_object_model_animation.uninstall(); }
    } uninstall;
    // The burst's model, its animation still running (no flag set).
    constexpr std::uint32_t kBurstModel = 0x80300000;
    const s0::objects::velm_object_record b{mem, s0::objects::record(kFirstBurstSlot - 1 + 3)};
    b.state = 1;
    s0::PartSlot{mem, b.address(), 0}.set(s0::kPartModel, kBurstModel);
    player(2).burst_stage = kBurstPlaying;
    recorded(velm_s22_burst_update, {3});
    EXPECT_EQ(latched, std::vector<std::uint32_t>{b.address()});
}

}  // namespace race_processes_test
