// Section 29's companions and gain countdown, recorded (recording_steps.h): the twins' companion
// (twin_companion.cpp) stopping at depth 400, and the gain's frames counted down from
// the play on.
#include "game/section29/companion.h"

#include "game/section29/addresses.h"
#include "game/throwing_twins/twin_companion.h"
#include "recording_steps.h"

using namespace game::section29;

void velm_s29_companion_update(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::companion_update(
        rdram, ctx,
        {kRomAddress, fn::velm_s29_companion_update, 67, kPhase, kPhaseCounter, kPlayers, velm_s29_player_record::kSize,
         velm_s29_player_record::kResultRank, 400.0f, 0x801C7D68, 0xFC});
}

void velm_s29_gain_countdown(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t routine = fn::velm_s29_gain_countdown;
    constexpr std::uint32_t kReturn = 0x44;
    constexpr std::int32_t kGainFrames = 0x0A;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr phase = r.lw(reg::t6, kPhase);
    const Gpr early = r.unreported_result(reg::at, phase.s32() < 2 ? 1 : 0);  // slti at, t6, 2
    const Gpr raised = r.gpr(reg::t7);
    if (!r.branch(early.u32() != 0, kReturn, [&] { r.let(reg::t7, r.gpr(reg::a0) << 16); })) {
        const Gpr player = r.let(reg::t7, raised >> 16);
        Gpr offset = r.let(reg::t8, player << 4);
        const Gpr eight = r.let(reg::t9, player << 3);
        offset = offset + eight;
        const Gpr four = r.let(reg::t9, player << 2);
        offset = offset + four;
        const Gpr high = r.lui(reg::t0, mips::high(kPlayers));
        const Gpr record = r.let(reg::t0, high + offset);
        const Gpr frames = r.lh(reg::t1, mips::low(kPlayers) + kGainFrames, record);
        const Gpr less = r.gpr(reg::t2);
        if (!r.branch(frames.s32() <= 0, kReturn, [&] { r.let(reg::t2, frames - 1); })) {
            r.sh(less, mips::low(kPlayers) + kGainFrames, record);
        }
    }
    block(r, routine, kReturn);
    r.ret();
}
