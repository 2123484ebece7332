// Section 27's computer players, recorded (recording_steps.h). A computer plays through its
// controller's stick and buttons, which the player driver then reads as a human's.
#include "game/section27/computer.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_computer.h"
#include "recording_steps.h"
#include "runtime/fatal.h"

#include <string>

namespace s0 = game::section00;
using namespace game::section27;

namespace section27_computer {

constexpr std::uint32_t kDirectionTable = 0x801C6F40;
constexpr std::uint32_t kOption = s0::velm_game_state::kMinigameOptionB;
constexpr std::int32_t kWaitTimer = 0x0E;
constexpr std::int32_t kNumber = 0x12;
// Past the ninth number no panel matches: the target lies beyond the grid.
constexpr std::int32_t kNoTarget = static_cast<std::int32_t>(kPanelsPerPlayer);
// The generator's period: a redraw that has not found another direction by then never will.
constexpr std::uint32_t kRedrawBound = 0x10000;

}  // namespace section27_computer

void velm_s27_cpu_direction(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::cpu_direction(rdram, ctx, {kRomAddress, fn::velm_s27_cpu_direction, 3});
}

void velm_s27_mini_801C3E0C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section27_computer;
    constexpr std::uint32_t routine = fn::velm_s27_mini_801C3E0C;
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kDecide = 0x7C;
    constexpr std::uint32_t kSlowWait = 0xEC;
    constexpr std::uint32_t kSearch = 0x100;
    constexpr std::uint32_t kFind = 0x120;
    constexpr std::uint32_t kFound = 0x138;
    constexpr std::uint32_t kRedraw = 0x154;
    constexpr std::uint32_t kApply = 0x178;
    constexpr std::uint32_t kReturn = 0x234;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s2, 24);
    r.save(reg::s1, 20);
    r.save(reg::s0, 16);
    const Gpr raised_p = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s0, raised_p >> 16);
    const Gpr raised_k = r.let(reg::t7, r.gpr(reg::a1) << 16);
    const Gpr current = r.let(reg::s1, raised_k >> 16);
    const auto stick_of = [&](unsigned rt, std::uint32_t stick) {
        const Gpr high = r.lui(rt, mips::high(stick));
        return r.let(rt, high + player);
    };
    // The controller at rest, but for the buttons other than A and B.
    r.sb(zero, mips::low(s0::kPadStickY), stick_of(reg::t8, s0::kPadStickY));
    r.sb(zero, mips::low(s0::kPadStickX), stick_of(reg::t9, s0::kPadStickX));
    const auto held_of = [&](unsigned offset_reg, unsigned rt) {
        const Gpr offset = r.let(offset_reg, player << 1);
        const Gpr high = r.lui(rt, mips::high(s0::kPadHeld));
        return r.let(rt, high + offset);
    };
    {
        const Gpr held_at = held_of(reg::t0, reg::t1);
        const Gpr held = r.lhu(reg::t2, mips::low(s0::kPadHeld), held_at);
        const Gpr released = r.unreported_result(reg::t3, held.u32() & 0x3FFFu);  // andi t3, t2, 0x3fff
        r.sh(released, mips::low(s0::kPadHeld), held_at);
    }
    const Gpr sixteen_p = r.let(reg::t4, player << 4);
    const Gpr players_high = r.lui(reg::s2, mips::high(kPlayers));
    const Gpr players_at = r.let(reg::s2, players_high + sixteen_p);
    const Gpr record = r.let(reg::s2, players_at + mips::low(kPlayers));

    [&] {
        const Gpr wait = r.lh(reg::t5, kWaitTimer, record);
        if (!r.branch(wait.s32() <= 0, kDecide)) {
            const Gpr less = r.let(reg::t6, wait - 1);
            r.jump(kReturn, [&] { r.sh(less, kWaitTimer, record); });
            return;
        }
        // The panel under the cursor: block 216 p of the player's panels, record 24 k in it.
        const Gpr block_size = r.li(reg::at, static_cast<std::int32_t>(kPanelBlockSize));
        const std::uint32_t block_offset = player.u32() * block_size.u32();
        r.unreported([] {});                                      // mult s0, at
        Gpr offset = r.unreported_result(reg::t7, block_offset);  // mflo
        const Gpr eight_k = r.let(reg::t8, current << 3);
        const Gpr sixteen_k = r.let(reg::t9, current << 4);
        const Gpr twenty_four_k = r.let(reg::t8, eight_k + sixteen_k);
        offset = offset + twenty_four_k;
        const Gpr panel_high = r.lui(reg::t0, mips::high(kPanels));
        const Gpr panel_at = r.let(reg::t0, panel_high + offset);
        const Gpr number = r.lh(reg::t1, mips::low(kPanels) + kNumber, panel_at);
        const Gpr won = r.lh(reg::t2, velm_s27_player_record::kPanelsWon, record);
        if (!r.branch(number.u32() != won.u32(), kSearch)) {
            // On the number to find: B, then a wait of 3 or 4 frames, or 20 to 23.
            const Gpr held_at = held_of(reg::t3, reg::t4);
            const Gpr held = r.lhu(reg::t5, mips::low(s0::kPadHeld), held_at);
            const Gpr pressed = r.unreported_result(reg::t6, held.u32() | 0x4000u);  // ori t6, t5, 0x4000
            r.sh(pressed, mips::low(s0::kPadHeld), held_at);
            const Gpr option = r.lw(reg::t7, kOption);
            if (!r.branch(option.u32() == 0, kSlowWait)) {
                r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 2); });
                const Gpr wait_frames = r.let(reg::t8, r.gpr(reg::v0) + 3);
                r.jump(kReturn, [&] { r.sh(wait_frames, kWaitTimer, record); });
            } else {
                r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 4); });
                const Gpr wait_frames = r.let(reg::t9, r.gpr(reg::v0) + 20);
                r.jump(kReturn, [&] { r.sh(wait_frames, kWaitTimer, record); });
            }
            return;
        }
        // The first of the player's panels with the number to find, or 9 past the last.
        block(r, routine, kSearch);
        const Gpr block_size_again = r.li(reg::at, static_cast<std::int32_t>(kPanelBlockSize));
        const std::uint32_t block_again = player.u32() * block_size_again.u32();
        r.unreported([] {});                                                       // mult s0, at
        const Gpr block_offset_again = r.unreported_result(reg::t3, block_again);  // mflo
        const Gpr panels_high = r.lui(reg::t4, mips::high(kPanels));
        const Gpr panels_at = r.let(reg::t4, panels_high + block_offset_again);
        Gpr panel = r.let(reg::t4, panels_at + mips::low(kPanels));
        Gpr target = r.let(reg::a0, moved(zero));
        const Gpr none = r.li(reg::t5, kNoTarget);
        for (std::int32_t i = 0; i < kNoTarget; ++i) {
            block(r, routine, kFind);
            const Gpr its_number = r.lh(reg::t6, kNumber, panel);
            if (r.branch(its_number.u32() == won.u32(), kFound)) {
                break;
            }
            target = target + 1;
            if (!r.branch(target.u32() != none.u32(), kFind,
                          [&] { panel = panel + static_cast<std::int32_t>(velm_s27_panel_record::kSize); })) {
                break;
            }
        }
        block(r, routine, kFound);
        r.call(fn::velm_s27_cpu_direction, velm_s27_cpu_direction, CallFlag::dropped,
               [&] { r.let(reg::a1, moved(current)); });
        Gpr direction = r.let(reg::s1, moved(r.gpr(reg::v0)));
        // One decision in five goes another way, drawn until it differs.
        r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 5); });
        if (!r.branch(r.gpr(reg::v0).u32() != 0, kApply)) {
            for (std::uint32_t draws = 0;; ++draws) {
                if (draws == kRedrawBound) {
                    native_fatal_error("velm_s27_mini_801C3E0C: no other direction in " + std::to_string(draws) +
                                       " draws");
                }
                block(r, routine, kRedraw);
                r.call(s0::fn::velm_random_below, velm_random_below, CallFlag::dropped, [&] { r.li(reg::a0, 4); });
                Gpr drawn = r.let(reg::t7, r.gpr(reg::v0) << 16);
                drawn = drawn >> 16;
                Gpr kept = r.let(reg::t8, direction << 16);
                kept = kept >> 16;
                if (!r.branch(drawn.u32() == kept.u32(), kRedraw)) {
                    break;
                }
            }
            direction = moved(r.gpr(reg::v0));
        }
        apply_direction(r, routine, kApply, player, direction, kDirectionTable, kReturn, s0::kPadStickX,
                        s0::kPadStickY);
    }();
    block(r, routine, kReturn);
    r.reload(reg::ra, 28);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}
