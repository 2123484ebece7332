#pragma once
// Section 27's tests on the one section fixture (test_support/section_test.h): the game resident
// beside section 0, its routines still to come answered by their recording stand-ins, and its
// recorded routines run as a caller would under the recorder's lockstep stand-in, which must find
// nothing.

#include "framework_routines.h"
#include "game/section27/addresses.h"
#include "game/section27/functions.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "tagged_sites.h"
#include "test_support/minigame_lockstep.h"
#include "test_support/section_test.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section27_test {

namespace s27 = game::section27;

// The section's routines that report to the minigame recorder, for the lockstep stand-in.
inline std::vector<std::uint32_t> recorded_routines() {
    namespace fn = game::section27::fn;
    return {fn::velm_s27_mini_801C4070,    fn::velm_s27_game_over,
            fn::velm_s27_play_finished,    fn::velm_s27_panels_turn,
            fn::velm_s27_cursor_step,      fn::velm_s27_cpu_direction,
            fn::velm_s27_mini_801C3E0C,    fn::velm_s27_panel_at,
            fn::velm_s27_throw_resolve,    fn::velm_s27_player_driver,
            fn::velm_s27_aim_yaw,          fn::velm_s27_aim_pitch,
            fn::velm_s27_throw_launch,     fn::velm_s27_figure_face_cursor,
            fn::velm_s27_mini_801C4510,    fn::velm_s27_figure_pose_loop,
            fn::velm_s27_figure_update,    fn::velm_s27_leave,
            fn::velm_s27_mini_801C378C,    fn::velm_s27_mini_801C6844,
            fn::velm_s27_throw_flight,     fn::velm_s27_companion_update,
            fn::velm_s27_lane_object_place};
}

class Section27Test : public test_support::SectionTest {
protected:
    Section27Test()
        : SectionTest(velm_section27_definition(),
                      {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}) {
        lockstep.expect_routines(velm_section27_definition(), recorded_routines());
        lockstep.expect_routines(velm_section20_definition(), twin_framework::recorded_routines());
    }
    ~Section27Test() override { uninstall_native_hooks(); }

    // A recorded routine's run as its caller makes it, its tagged stores held to the section's
    // table; v0 after it.
    std::uint32_t run(guest_func routine, std::initializer_list<std::uint32_t> args = {}) {
        std::uint32_t v0 = 0;
        test_support::run_as_caller(lockstep, ctx, [&] { v0 = call(routine, args).v0(); });
        twin_tagged_sites::expect_tags_as_listed(lockstep.events(), velm_section27_definition().rom_addr,
                                                 twin_tagged_sites::kSection27Sites);
        return v0;
    }

    static s27::velm_s27_player_record player(const GuestMemory& m, std::uint32_t p) {
        return {m, s27::player_address(p)};
    }
    s27::velm_s27_player_record player(std::uint32_t p) const { return player(mem, p); }
    s27::velm_s27_panel_record panel(std::uint32_t p, std::uint32_t i) const { return {mem, s27::panel_address(p, i)}; }
    s27::velm_s27_throw_record throw_of(std::uint32_t p) const { return {mem, s27::throw_address(p)}; }

    test_support::MinigameLockstep lockstep;
};

}  // namespace section27_test
