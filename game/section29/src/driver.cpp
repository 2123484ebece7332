// Section 29's player driver, recorded (recording_steps.h). A throw takes the panel under the
// cursor as its target; the landing judges it.
#include "game/section29/driver.h"

#include "game/section29/addresses.h"
#include "game/section29/computer.h"
#include "game/section29/cursor.h"
#include "game/section29/launch.h"
#include "game/section29/results.h"
#include "game/throwing_twins/twin_board.h"
#include "game/throwing_twins/twin_driver.h"
#include "recording_steps.h"

using namespace game::section29;

void velm_s29_panel_at(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::panel_at(
        rdram, ctx,
        {kRomAddress, fn::velm_s29_panel_at, kPanels, false, static_cast<std::int32_t>(velm_s29_panel_record::kSize),
         static_cast<std::int32_t>(kPanelCount)});
}

namespace section29_driver {

// After the throw's sound: the panel under the cursor is the throw's target.
void throw_target_step(RecordedRoutine& r, const game::twin_throwing::DriverLayout& layout,
                       const game::twin_throwing::DriverRegisters& registers) {
    game::twin_throwing::panel_under_cursor(r, layout, registers.player, registers.cursor);
    r.sh(r.gpr(reg::v0), velm_s29_throw_record::kTarget, registers.own_throw);
}

}  // namespace section29_driver

void velm_s29_player_driver(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::player_driver(rdram, ctx,
                                       {
                                           .rom = kRomAddress,
                                           .routine = fn::velm_s29_player_driver,
                                           .phase = kPhase,
                                           .phase_counter = kPhaseCounter,
                                           .players = kPlayers,
                                           .player_size = velm_s29_player_record::kSize,
                                           .computer = velm_s29_player_record::kComputer,
                                           .throws = kThrows,
                                           .in_flight = velm_s29_throw_record::kInFlight,
                                           .game_over = {fn::velm_s29_game_over, velm_s29_game_over},
                                           .game_over_flag = CallFlag::kept,
                                           .panel_at = {fn::velm_s29_panel_at, velm_s29_panel_at},
                                           .computer_input = {fn::velm_s29_mini_801C4560, velm_s29_mini_801C4560},
                                           .launch = {fn::velm_s29_throw_launch, velm_s29_throw_launch},
                                           .cursor_step = {fn::velm_s29_cursor_step, velm_s29_cursor_step},
                                           .after_throw_sound = section29_driver::throw_target_step,
                                           .at_no_throw = nullptr,
                                       });
}
