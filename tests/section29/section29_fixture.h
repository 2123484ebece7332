#pragma once
// Section 29's tests on the one section fixture (test_support/section_test.h): the game resident
// beside section 0, its routines still to come answered by their recording stand-ins, and its
// recorded routines run as a caller would under the recorder's lockstep stand-in, which must find
// nothing.

#include "../section27/framework_routines.h"
#include "../section27/tagged_sites.h"
#include "game/section29/addresses.h"
#include "game/section29/functions.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/minigame_lockstep.h"
#include "test_support/section_test.h"

#include <cstdint>
#include <vector>

namespace section29_test {

namespace s29 = game::section29;

// The section's routines that report to the minigame recorder, for the lockstep stand-in.
inline std::vector<std::uint32_t> recorded_routines() {
    namespace fn = game::section29::fn;
    return {fn::velm_s29_panels_all_done, fn::velm_s29_mini_801C47A8,    fn::velm_s29_game_over,
            fn::velm_s29_play_finished,   fn::velm_s29_panels_turn,      fn::velm_s29_cursor_step,
            fn::velm_s29_cpu_panel_ok,    fn::velm_s29_cpu_panel_taken,  fn::velm_s29_cpu_pick_target,
            fn::velm_s29_cpu_direction,   fn::velm_s29_cursor_at_rest,   fn::velm_s29_mini_801C4560,
            fn::velm_s29_panel_at,        fn::velm_s29_player_driver,    fn::velm_s29_aim_yaw,
            fn::velm_s29_aim_pitch,       fn::velm_s29_throw_launch,     fn::velm_s29_figure_face_cursor,
            fn::velm_s29_mini_801C4BA0,   fn::velm_s29_figure_pose_loop, fn::velm_s29_figure_update,
            fn::velm_s29_leave,           fn::velm_s29_mini_801C378C,    fn::velm_s29_mini_801C7508,
            fn::velm_s29_throw_flight,    fn::velm_s29_companion_update, fn::velm_s29_gain_countdown};
}

class Section29Test : public test_support::SectionTest {
protected:
    Section29Test()
        : SectionTest(velm_section29_definition(),
                      {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}) {
        lockstep.expect_routines(velm_section29_definition(), recorded_routines());
        lockstep.expect_routines(velm_section20_definition(), twin_framework::recorded_routines());
    }
    ~Section29Test() override { uninstall_native_hooks(); }

    // A recorded routine's run as its caller makes it, its tagged stores held to the section's
    // table; v0 after it.
    std::uint32_t run(guest_func routine, std::initializer_list<std::uint32_t> args = {}) {
        std::uint32_t v0 = 0;
        test_support::run_as_caller(lockstep, ctx, [&] { v0 = call(routine, args).v0(); });
        twin_tagged_sites::expect_tags_as_listed(lockstep.events(), velm_section29_definition().rom_addr,
                                                 twin_tagged_sites::kSection29Sites);
        return v0;
    }

    s29::velm_s29_player_record player(std::uint32_t p) const { return {mem, s29::player_address(p)}; }
    s29::velm_s29_panel_record panel(std::uint32_t i) const { return {mem, s29::panel_address(i)}; }
    s29::velm_s29_throw_record throw_of(std::uint32_t p) const { return {mem, s29::throw_address(p)}; }

    test_support::MinigameLockstep lockstep;
};

}  // namespace section29_test
