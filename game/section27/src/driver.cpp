// Section 27's player driver, recorded (recording_steps.h). A right throw counts when it is
// thrown: the throw resolve raises the panels won at once and tells the landing to turn the panel
// over; a wrong one sets the panel swinging through its start flag.
#include "game/section27/driver.h"

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section27/addresses.h"
#include "game/section27/computer.h"
#include "game/section27/cursor.h"
#include "game/section27/launch.h"
#include "game/section27/results.h"
#include "game/throwing_twins/twin_board.h"
#include "game/throwing_twins/twin_driver.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section27;

namespace section27_driver {

constexpr std::int32_t kThrowLevel = 255;
constexpr float kTurnSpeed = 20.0f;
constexpr std::int32_t kTurnSpeedField = 0x08;
constexpr std::int32_t kPanelState = 0x10;
constexpr std::int32_t kNumber = 0x12;
constexpr std::int32_t kStart = 0x14;
constexpr std::int32_t kLandingState = 0x04;
constexpr std::int32_t kTarget = 0x06;

}  // namespace section27_driver

void velm_s27_panel_at(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::panel_at(
        rdram, ctx,
        {kRomAddress, fn::velm_s27_panel_at, kPanels, true, static_cast<std::int32_t>(velm_s27_panel_record::kSize),
         static_cast<std::int32_t>(kPanelsPerPlayer)});
}

void velm_s27_throw_resolve(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section27_driver;
    constexpr std::uint32_t routine = fn::velm_s27_throw_resolve;
    constexpr std::uint32_t kLoop = 0x38;
    constexpr std::uint32_t kNext = 0x98;
    constexpr std::uint32_t kFound = 0xAC;
    constexpr std::uint32_t kRight = 0xE8;
    constexpr std::uint32_t kWrong = 0x120;
    constexpr std::uint32_t kMoving = 0x130;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr cursor = r.gpr(reg::a1);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    const Gpr block_size = r.li(reg::t7, static_cast<std::int32_t>(kPanelBlockSize));
    const std::uint32_t block_offset = player.u32() * block_size.u32();
    r.unreported([] {});                                            // mult t6, t7
    const Gpr offset = r.unreported_result(reg::t8, block_offset);  // mflo
    const Gpr panels_high = r.lui(reg::t9, mips::high(kPanels));
    const Gpr panels_at = r.let(reg::t9, panels_high + offset);
    Gpr panel = r.let(reg::t9, panels_at + mips::low(kPanels));
    Gpr index = r.let(reg::t0, moved(r.gpr(reg::zero)));
    const Single half = float_constant(r, 8, 25.0f);
    const Single gap = float_constant(r, 10, 1.0f);
    const Gpr count = r.li(reg::t1, static_cast<std::int32_t>(kPanelsPerPlayer));
    // The first of the player's panels under the cursor, the cursor read anew for each.
    bool found = false;
    for (std::uint32_t i = 0; i < kPanelsPerPlayer && !found; ++i) {
        block(r, routine, kLoop);
        const auto inside = [&](std::int32_t field, unsigned point_reg) {
            const Single v = r.lwc1(point_reg, field, cursor);
            const Single centre = r.lwc1(16, field, panel);
            const Single low = r.let(18, centre - half);
            const bool above_low = low.value() <= v.value();
            r.unreported([] {});  // c.le.s
            if (r.branch(!above_low, kNext)) {
                return false;
            }
            Single high = r.let(2, centre + half);
            high = high - gap;
            const bool below_high = v.value() <= high.value();
            r.unreported([] {});  // c.le.s
            return !r.branch(!below_high, kNext);
        };
        if (inside(0, 4) && inside(4, 6)) {
            r.jump(kFound);
            found = true;
            break;
        }
        block(r, routine, kNext);
        index = index + 1;
        if (!r.branch(index.u32() != count.u32(), kLoop,
                      [&] { panel = panel + static_cast<std::int32_t>(velm_s27_panel_record::kSize); })) {
            break;
        }
    }
    if (!found) {
        r.ret();
        return;
    }
    block(r, routine, kFound);
    const Gpr eight_p = r.let(reg::t2, player << 3);
    const Gpr throws_high = r.lui(reg::t3, mips::high(kThrows));
    const Gpr throws_at = r.let(reg::t3, throws_high + eight_p);
    const Gpr record = r.let(reg::t3, throws_at + mips::low(kThrows));
    r.sh(index, kTarget, record);
    const Gpr state = r.lh(reg::t4, kPanelState, panel);
    if (r.branch(state.u32() != 0, kMoving)) {
        r.ret();
        return;
    }
    // The swing's sense: away from the side the cursor lies on.
    const Single centre = r.lwc1(16, 0, panel);
    const Single at = r.lwc1(4, 0, cursor);
    const bool left_of_centre = at.value() < centre.value();
    r.unreported([] {});  // c.lt.s $f4, $f16
    const Gpr speed_bits = r.li(reg::at, std::bit_cast<std::int32_t>(kTurnSpeed));
    Single speed = r.single(0);
    if (r.branch(!left_of_centre, kRight, [&] { r.mtc1(speed_bits, 0); })) {
    } else {
        speed = -speed;
    }
    block(r, routine, kRight);
    r.swc1(speed, kTurnSpeedField, panel);
    const Gpr sixteen_p = r.let(reg::t5, player << 4);
    const Gpr players_high = r.lui(reg::t7, mips::high(kPlayers));
    const Gpr players_at = r.let(reg::t7, players_high + sixteen_p);
    const Gpr owner = r.let(reg::t7, players_at + mips::low(kPlayers));
    Gpr won = r.lh(reg::t8, velm_s27_player_record::kPanelsWon, owner);
    const Gpr number = r.lh(reg::t4, kNumber, panel);
    if (!r.branch(number.u32() != won.u32(), kWrong)) {
        won = won + 1;
        r.sh(won, velm_s27_player_record::kPanelsWon, owner);
        const Gpr turn_over = r.li(reg::t4, kPanelTurningOver);
        r.ret([&] { r.sh(turn_over, kLandingState, record); });
        return;
    }
    const Gpr swing = r.li(reg::t4, kPanelSwingingBack);
    r.sh(swing, kStart, panel);
    r.ret([&] { r.sh(swing, kLandingState, record); });
}

namespace section27_driver {

// After the throw's sound: its channel's level where a channel was free, and the resolve.
void throw_resolve_step(RecordedRoutine& r, const game::twin_throwing::DriverLayout& layout,
                        const game::twin_throwing::DriverRegisters& registers) {
    constexpr std::uint32_t kResolve = 0x12C;
    const Gpr none = r.li(reg::t2, -1);
    if (!r.branch(r.gpr(reg::v0).u32() == none.u32(), kResolve, [&] { r.let(reg::a0, moved(registers.player)); })) {
        r.let(reg::a0, moved(r.gpr(reg::v0)));
        r.call(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, CallFlag::dropped,
               [&] { r.li(reg::a1, kThrowLevel); });
        r.let(reg::a0, moved(registers.player));
    }
    block(r, layout.routine, kResolve);
    r.jal(fn::velm_s27_throw_resolve, velm_s27_throw_resolve, [&] { r.let(reg::a1, moved(registers.cursor)); });
}

// The resolve's report stands at its return address, where a frame without a throw goes on.
void throw_resolve_return(RecordedRoutine& r, const game::twin_throwing::DriverLayout&,
                          const game::twin_throwing::DriverRegisters&) {
    r.call_hook(fn::velm_s27_throw_resolve, CallFlag::kept);
}

}  // namespace section27_driver

void velm_s27_player_driver(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::player_driver(rdram, ctx,
                                       {
                                           .rom = kRomAddress,
                                           .routine = fn::velm_s27_player_driver,
                                           .phase = kPhase,
                                           .phase_counter = kPhaseCounter,
                                           .players = kPlayers,
                                           .player_size = velm_s27_player_record::kSize,
                                           .computer = velm_s27_player_record::kComputer,
                                           .throws = kThrows,
                                           .in_flight = velm_s27_throw_record::kInFlight,
                                           .game_over = {fn::velm_s27_game_over, velm_s27_game_over},
                                           .game_over_flag = CallFlag::dropped,
                                           .panel_at = {fn::velm_s27_panel_at, velm_s27_panel_at},
                                           .computer_input = {fn::velm_s27_mini_801C3E0C, velm_s27_mini_801C3E0C},
                                           .launch = {fn::velm_s27_throw_launch, velm_s27_throw_launch},
                                           .cursor_step = {fn::velm_s27_cursor_step, velm_s27_cursor_step},
                                           .after_throw_sound = section27_driver::throw_resolve_step,
                                           .at_no_throw = section27_driver::throw_resolve_return,
                                       });
}
