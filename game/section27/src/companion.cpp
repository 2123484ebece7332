// Section 27's companions and lane objects, recorded (recording_steps.h): the twins' companion
// (twin_companion.cpp) stopping at depth 300, and each lane object pinned to its lane's x and y.
#include "game/section27/companion.h"

#include "game/section27/addresses.h"
#include "game/throwing_twins/twin_companion.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section27;

void velm_s27_companion_update(std::uint8_t* rdram, guest_context* ctx) {
    game::twin_throwing::companion_update(
        rdram, ctx,
        {kRomAddress, fn::velm_s27_companion_update, 64, kPhase, kPhaseCounter, kPlayers, velm_s27_player_record::kSize,
         velm_s27_player_record::kResultRank, 300.0f, 0x801C6FB8, 0x110});
}

void velm_s27_lane_object_place(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint32_t routine = fn::velm_s27_lane_object_place;
    constexpr std::uint32_t kFirstLaneObject = 8;
    constexpr std::uint32_t kReturn = 0x4C;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    const Gpr size = r.li(reg::t7, kRecordSize);
    const std::uint32_t product = player.u32() * size.u32();
    r.unreported([] {});                                       // mult t6, t7
    const Gpr offset = r.unreported_result(reg::t8, product);  // mflo
    const Gpr high = r.lui(reg::t9, mips::high(s0::objects::record(kFirstLaneObject)));
    const Gpr at = r.let(reg::t9, high + offset);
    const Gpr lane_object = r.let(reg::t9, at + mips::low(s0::objects::record(kFirstLaneObject)));
    const Gpr in_use = r.lw(reg::t0, kObjectState, lane_object);
    const Gpr four = r.gpr(reg::t1);
    if (!r.branch(in_use.u32() == 0, kReturn, [&] { r.let(reg::t1, player << 2); })) {
        const Gpr eight = r.let(reg::t2, player << 3);
        const Gpr twelve = r.let(reg::t1, four + eight);
        const Gpr lanes_high = r.lui(reg::t3, mips::high(kLanePositions));
        const Gpr lane = r.let(reg::t3, lanes_high + twelve);
        const Single x = r.lwc1(4, mips::low(kLanePositions), lane);
        const Single y = r.lwc1(6, mips::low(kLanePositions) + 4, lane);
        r.swc1(x, 0x00, lane_object);
        r.swc1(y, 0x04, lane_object);
    }
    block(r, routine, kReturn);
    r.ret();
}
