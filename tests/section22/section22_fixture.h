#pragma once
// Section 22's tests on the one section fixture (test_support/section_test.h): the race resident
// behind the minigame framework, section 0 and the common overlay. Every instrumented routine a
// test runs runs under the lockstep stand-in for the recorder, which finds each reported word's
// effect done; the played sounds are read back from the sound slots.

#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section22/addresses.h"
#include "game/section22/bursts.h"
#include "game/section22/course_motion.h"
#include "game/section22/followers.h"
#include "game/section22/player_cameras.h"
#include "game/section22/player_drive.h"
#include "game/section22/race_clock.h"
#include "game/section22/race_displays.h"
#include "game/section22/race_processes.h"
#include "game/section22/race_rules.h"
#include "game/section22/start_signal.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/minigame_lockstep.h"
#include "test_support/section_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace section22_test {

using game::section22::velm_s22_player_record;
using test_support::MinigameHookEvent;
using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;         // callee, flag
using TaggedStores = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // address, tag

inline std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section22Test : public test_support::SectionTest {
protected:
    Section22Test()
        : SectionTest(velm_section22_definition(),
                      {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}) {
        namespace fn = game::section22::fn;
        lockstep.expect_routines(
            velm_section22_definition(),
            {fn::velm_s22_leave_minigame,      fn::velm_s22_swing_update,        fn::velm_s22_record_best_time,
             fn::velm_s22_mini_801C77C0,       fn::velm_s22_rank_players,        fn::velm_s22_race_check_finish,
             fn::velm_s22_time_split,          fn::velm_s22_clock_update,        fn::velm_s22_start_signal_update,
             fn::velm_s22_camera_zoom_in,      fn::velm_s22_camera_follow,       fn::velm_s22_camera_follow_pull_in,
             fn::velm_s22_mini_801C54C0,       fn::velm_s22_player_read_buttons, fn::velm_s22_player_drive,
             fn::velm_s22_player_coast,        fn::velm_s22_computer_input,      fn::velm_s22_mini_801C6D40,
             fn::velm_s22_player_track_course, fn::velm_s22_player_turn,         fn::velm_s22_follower_update,
             fn::velm_s22_burst_update,        fn::velm_s22_place_update,        fn::velm_s22_prompt_update,
             fn::velm_s22_mini_801C7CBC});
        // The framework's routines the update reaches (its pause, its pause menu, its scene) report
        // under the framework's own address.
        std::vector<std::uint32_t> framework;
        for (const runtime::FunctionEntry& entry : velm_section20_definition().functions) {
            framework.push_back(velm_section20_definition().ram_addr + entry.offset);
        }
        lockstep.expect_routines(velm_section20_definition(), std::move(framework));
        ctx.r[reg::sp] = guest_sext32(kStackTop);
        clear_effect();
    }
    ~Section22Test() override { uninstall_native_hooks(); }

    velm_s22_player_record player(std::int32_t i) const { return game::section22::player(mem, i); }

    // Runs an instrumented routine's path under the lockstep stand-in, which must find nothing.
    void recorded(const std::function<void()>& path) {
        test_support::run_as_caller(lockstep, ctx, path);
        for (const MinigameHookEvent& event : lockstep.events()) {
            EXPECT_TRUE(event.section == game::section22::kRomAddress || event.section == game::section20::kRomAddress)
                << test_support::describe(event);
        }
    }
    void recorded(guest_func fn, std::initializer_list<std::uint32_t> args = {}) {
        recorded([&] { call(fn, args); });
    }

    Calls calls_reported() const { return lockstep.reported_calls(); }
    TaggedStores tagged_stores() const { return lockstep.tagged_stores(); }

    // With no sound player, a played effect keeps its number in the first effect slot.
    static constexpr std::int32_t kNoEffect = -1;
    std::int32_t last_effect() const { return game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id; }
    void clear_effect() const { game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id = kNoEffect; }

    test_support::MinigameLockstep lockstep;
};

}  // namespace section22_test
