// The throw launch and its aiming both twins run, recorded (game/minigame_recording.h). The aim
// point is the cursor in the panels' plane z = 0, seen from the throw origin of the player's lane
// and character.
#include "game/throwing_twins/twin_launch.h"

#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/throwing_twins/twin_steps.h"

namespace s0 = game::section00;

namespace game::twin_throwing {

namespace twin_launch_steps {

constexpr std::int32_t kWorkBlock = static_cast<std::int32_t>(s0::velm_object_record::kWork);
constexpr std::int32_t kRotationX = 0x0C;
constexpr std::int32_t kWorkSize = 244;
constexpr float kThrowSpeed = 80.0f;
constexpr float kQuarterTurn = 90.0f;
constexpr float kThreeQuarterTurn = 270.0f;
constexpr std::int32_t kThrownModelItem = 551;
constexpr std::int32_t kModelKind = 1;
constexpr std::int32_t kOriginX = 0;
constexpr std::int32_t kOriginY = 2;
constexpr std::int32_t kOriginZ = 4;

// The extra instructions of section 29's record of 28 bytes over section 27's of 16.
std::uint32_t skew(const LaunchLayout& layout) { return layout.player_size == 16 ? 0 : 16; }

// rt := object record `first` + p, through the multiplier.
Gpr object_of(RecordedRoutine& r, unsigned rt, const Gpr& player, std::uint32_t first) {
    const Gpr size = r.li(reg::t7, kRecordSize);
    const std::uint32_t product = player.u32() * size.u32();
    r.unreported([] {});                                       // mult
    const Gpr offset = r.unreported_result(reg::t8, product);  // mflo
    const Gpr high = r.lui(rt, mips::high(s0::objects::record(first)));
    const Gpr at = r.let(rt, high + offset);
    return r.let(rt, at + mips::low(s0::objects::record(first)));
}

// The lane x of p into f<fd>: the table entry 12 p on, as (p << 2) + (p << 3).
Single lane_x(RecordedRoutine& r, const LaunchLayout& layout, const Gpr& player, unsigned a, unsigned b, unsigned fd) {
    const Gpr four = r.let(a, player << 2);
    const Gpr eight = r.let(b, player << 3);
    const Gpr twelve = r.let(a, four + eight);
    const Gpr high = r.lui(b + 1, mips::high(layout.lanes));
    const Gpr at = r.let(b + 1, high + twelve);
    return r.lwc1(fd, mips::low(layout.lanes), at);
}

// The character of p into rt: the player record 16 p on, or 28 p as 16 p + 8 p + 4 p.
Gpr character_of(RecordedRoutine& r, const LaunchLayout& layout, const Gpr& player, unsigned rt, unsigned scratch) {
    Gpr offset = r.let(scratch, player << 4);
    if (layout.player_size != 16) {
        const Gpr eight = r.let(rt, player << 3);
        offset = offset + eight;
        const Gpr four = r.let(rt, player << 2);
        offset = offset + four;
    }
    const Gpr high = r.lui(rt, mips::high(layout.players));
    const Gpr at = r.let(rt, high + offset);
    return r.lh(rt, mips::low(layout.players), at);
}

// rt := the address of character c's origin entry, less the table's low half: 6 c as
// (c << 1) + (c << 2).
Gpr origin_of(RecordedRoutine& r, const LaunchLayout& layout, const Gpr& character, unsigned a, unsigned rt) {
    const Gpr two = r.let(a, character << 1);
    const Gpr four = r.let(rt, character << 2);
    const Gpr six = r.let(a, two + four);
    const Gpr high = r.lui(rt, mips::high(layout.origins));
    return r.let(rt, high + six);
}

// An s16 of the origin entry as a single in f<fd>.
Single origin_single(RecordedRoutine& r, const LaunchLayout& layout, const Gpr& origin, std::int32_t field, unsigned rt,
                     unsigned fd) {
    const Gpr value = r.lh(rt, mips::low(layout.origins) + field, origin);
    const recording::FloatWord word = r.mtc1_word(value, fd);
    return r.let(fd, recording::to_single(word));
}

}  // namespace twin_launch_steps

using namespace twin_launch_steps;

void aim_yaw(std::uint8_t* rdram, guest_context* ctx, const LaunchLayout& layout) {
    constexpr std::int32_t kFrame = 24;
    const std::uint32_t exit = 0x9C + skew(layout);
    RecordedRoutine r{rdram, ctx, layout.rom, layout.yaw};
    r.frame(kFrame);
    r.save(reg::ra, 20);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::t6, raised >> 16);
    const Gpr cursor = object_of(r, reg::t9, player, kFirstCursorRecord);
    const Gpr present = r.lw(reg::t0, kObjectState, cursor);
    if (!r.branch(present.u32() == 0, exit)) {
        const Single lane = lane_x(r, layout, player, reg::t1, reg::t2, 4);
        const Gpr character = character_of(r, layout, player, reg::t5, reg::t4);
        const Gpr origin = origin_of(r, layout, character, reg::t7, reg::t8);
        const Single origin_x = origin_single(r, layout, origin, kOriginX, reg::t0, 6);
        const Single at = r.lwc1(8, 0, cursor);
        const Single across = r.let(10, at - lane);
        r.let(12, across - origin_x);
        const Gpr origin_z = r.lh(reg::t1, mips::low(layout.origins) + kOriginZ, origin);
        const Gpr ahead = r.let(reg::t2, origin_z - layout.depth);
        const recording::FloatWord ahead_word = r.mtc1_word(ahead, 16);
        r.jal(s0::fn::velm_atan2_deg360, velm_atan2_deg360, [&] { r.let(14, recording::to_single(ahead_word)); });
    }
    // The arc tangent's report stands at its return address, the exit the absent cursor takes too.
    r.call_hook(s0::fn::velm_atan2_deg360, CallFlag::dropped);
    block(r, layout.yaw, exit);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}

void aim_pitch(std::uint8_t* rdram, guest_context* ctx, const LaunchLayout& layout) {
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kOther = 0x64;
    constexpr std::uint32_t kSine = 0x70;
    const std::uint32_t exit = 0xDC + skew(layout);
    RecordedRoutine r{rdram, ctx, layout.rom, layout.pitch};
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s0, raised >> 16);
    const Gpr size = r.li(reg::t7, kRecordSize);
    const std::uint32_t product = player.u32() * size.u32();
    r.unreported([] {});                                       // mult
    const Gpr offset = r.unreported_result(reg::t8, product);  // mflo
    const Gpr high = r.lui(reg::s1, mips::high(s0::objects::record(kFirstCursorRecord)));
    const Gpr at = r.let(reg::s1, high + offset);
    const Gpr cursor = r.let(reg::s1, at + mips::low(s0::objects::record(kFirstCursorRecord)));
    const Gpr present = r.lw(reg::t0, kObjectState, cursor);
    if (!r.branch(present.u32() == 0, exit)) {
        r.call(layout.yaw, layout.yaw_routine, CallFlag::kept, [&] { r.let(reg::a0, moved(player)); });
        const Single yaw = r.single(0);
        // Players 0 and 1 take yaw - 90, players 2 and 3 take 270 - yaw: one sine, two roundings.
        const Gpr low_half = r.unreported_result(reg::t1, player.u32() & 0xFFFFu);       // andi
        const Gpr first_two = r.unreported_result(reg::at, low_half.u32() < 2 ? 1 : 0);  // sltiu
        if (!r.branch(first_two.u32() == 0, kOther)) {
            const Single quarter = float_constant(r, 4, kQuarterTurn);
            r.jump(kSine, [&] { r.let(12, yaw - quarter); });
        } else {
            const Single three_quarters = float_constant(r, 4, kThreeQuarterTurn);
            r.let(12, three_quarters - yaw);
        }
        block(r, layout.pitch, kSine);
        const recording::Double angle = r.let(6, recording::to_double(r.single(12)));
        const recording::Double factor = r.ldc1(8, layout.radians);
        const recording::Double radians = r.let(10, angle * factor);
        r.call(s0::fn::velm_sinf, velm_sinf, CallFlag::dropped, [&] { r.let(12, recording::to_single(radians)); });
        const Single sine = r.single(0);
        const Gpr character = character_of(r, layout, player, reg::t3, reg::t2);
        const Gpr origin = origin_of(r, layout, character, reg::t4, reg::t5);
        const Gpr origin_z = r.lh(reg::t6, mips::low(layout.origins) + kOriginZ, origin);
        const Gpr depth = r.li(reg::t7, layout.depth);
        const Gpr ahead = r.unreported_result(reg::t8, depth.u32() - origin_z.u32());  // subu
        const recording::FloatWord ahead_word = r.mtc1_word(ahead, 16);
        const Single ahead_single = r.let(16, recording::to_single(ahead_word));
        r.let(14, ahead_single / sine);
        const Single origin_y = origin_single(r, layout, origin, kOriginY, reg::t9, 18);
        const Single cursor_y = r.lwc1(2, 4, cursor);
        r.jal(s0::fn::velm_atan2_deg_reverse, velm_atan2_deg_reverse, [&] { r.let(12, cursor_y - origin_y); });
    }
    // The arc tangent's report stands at its return address, the exit the absent cursor takes too.
    r.call_hook(s0::fn::velm_atan2_deg_reverse, CallFlag::dropped);
    block(r, layout.pitch, exit);
    r.reload(reg::ra, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}

void throw_launch(std::uint8_t* rdram, guest_context* ctx, const LaunchLayout& layout) {
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kAllocated = 0x68;
    const std::uint32_t back = 0x158 + skew(layout);
    RecordedRoutine r{rdram, ctx, layout.rom, layout.launch};
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 36);
    r.save(reg::s2, 32);
    r.save(reg::s1, 28);
    r.save(reg::s0, 24);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s0, raised >> 16);
    const Gpr thrown = object_of(r, reg::s1, player, kFirstThrownRecord);
    r.sw(r.li(reg::t9, 1), kObjectState, thrown);
    r.call(s0::fn::velm_heap_alloc, velm_heap_alloc, CallFlag::dropped, [&] { r.li(reg::a0, kWorkSize); });
    r.sw(r.gpr(reg::v0), kWorkBlock, thrown);
    const Gpr work = r.gpr(reg::s2);
    [&] {
        // No block from the heap: the object goes back to free and the throw is not in flight,
        // so the player can throw again, rather than a work block written at address 0.
        if (!r.branch(r.gpr(reg::v0).u32() != 0, kAllocated, [&] { r.let(reg::s2, moved(r.gpr(reg::v0))); })) {
            r.sw(zero, kObjectState, thrown);
            const Gpr eight = r.let(reg::t0, player << 3);
            const Gpr throws_high = r.lui(reg::t1, mips::high(layout.throws));
            const Gpr own_throw = r.let(reg::t1, throws_high + eight);
            r.jump(back, [&] { r.sh(zero, mips::low(layout.throws), own_throw); });
            return;
        }
        r.call(s0::fn::velm_object_work_init, velm_object_work_init, CallFlag::dropped,
               [&] { r.let(reg::a0, moved(work)); });
        r.call(layout.yaw, layout.yaw_routine, CallFlag::kept, [&] { r.let(reg::a0, moved(player)); });
        r.swc1(r.single(0), 0x04, work);
        r.swc1(r.single(0), kRotationX, thrown);
        r.swc1(float_constant(r, 4, kThrowSpeed), 0x00, work);
        r.call(layout.pitch, layout.pitch_routine, CallFlag::kept, [&] { r.let(reg::a0, moved(player)); });
        r.swc1(r.single(0), 0x0C, work);
        r.sw(zero, 0x10, work);
        r.sw(zero, 0x14, work);
        r.sw(zero, 0x18, work);
        // The thrown object's model: item 551 in a kind-1 list of one slot, in part slot 0.
        r.let(reg::a0, moved(thrown));
        r.li(reg::a1, kModelKind);
        r.call(s0::fn::velm_s0_8002E5D0, velm_s0_8002E5D0, CallFlag::dropped, [&] { r.li(reg::a2, 1); });
        r.sw(r.li(reg::t2, kThrownModelItem), 16, r.gpr(reg::sp));
        r.let(reg::a0, moved(thrown));
        r.li(reg::a1, kModelKind);
        r.let(reg::a2, moved(zero));
        r.call(s0::fn::velm_s0_8002E214, velm_s0_8002E214, CallFlag::dropped, [&] { r.let(reg::a3, moved(zero)); });
        r.let(reg::a0, moved(thrown));
        r.let(reg::a1, moved(zero));
        r.call(s0::fn::velm_object_part_create_model, velm_object_part_create_model, CallFlag::dropped,
               [&] { r.let(reg::a2, moved(zero)); });
        // The throw origin, after the aiming, which read the tables themselves.
        const Single lane = lane_x(r, layout, player, reg::t3, reg::t4, 6);
        const Gpr character = character_of(r, layout, player, reg::t7, reg::t6);
        const Gpr origin = origin_of(r, layout, character, reg::t8, reg::t9);
        const Single origin_x = origin_single(r, layout, origin, kOriginX, reg::t0, 8);
        r.swc1(r.let(10, lane + origin_x), 0x00, thrown);
        r.swc1(origin_single(r, layout, origin, kOriginY, reg::t1, 16), 0x04, thrown);
        const Gpr origin_z = r.lh(reg::t2, mips::low(layout.origins) + kOriginZ, origin);
        const Gpr depth = r.li(reg::t3, layout.depth);
        const Gpr z = r.unreported_result(reg::t4, depth.u32() - origin_z.u32());  // subu
        const recording::FloatWord z_word = r.mtc1_word(z, 18);
        r.swc1(r.let(18, recording::to_single(z_word)), 0x08, thrown);
    }();
    block(r, layout.launch, back);
    r.reload(reg::ra, 36);
    r.reload(reg::s2, 32);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 24);
    r.ret([&] { r.release(kFrame); });
}

}  // namespace game::twin_throwing
