// The bursts. Player n's burst (object slot 20 + n) rides hidden and paused with its player until
// the course step asks for it; it then starts at the player's x and z, at height 200, with its
// sound, plays its animation once by 3 a tick, shrinking by the section's step from time 60 on,
// and hides for the rest of the race.
#include "game/section22/bursts.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section03/addresses.h"
#include "game/section03/draw_distance.h"
#include "game/section20/minigame_scene.h"
#include "game/section22/addresses.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/player.h"

#include <bit>

using namespace game::section22;
namespace s0 = game::section00;
using s0::velm_object_record;

namespace section22_bursts {

constexpr std::uint32_t kShrink = 0x801C88E0;      // f32 per player n - 1
constexpr std::uint32_t kShrinkStep = 0x801C86F8;  // f64
constexpr std::uint32_t kModel = 2826;
constexpr std::uint32_t kAnimation = 2827;
constexpr std::int32_t kBurstSound = 0x104;
constexpr float kHeight = 200.0f;
constexpr float kAnimationStep = 3.0f;
constexpr float kShrinkFrom = 60.0f;
constexpr float kDrawDistanceSquared = 67108864.0f;
constexpr std::uint32_t kModelKind = 1;
constexpr std::uint32_t kAnimationKind = 2;
constexpr std::uint32_t kSecondPass = 2;

velm_object_record burst_of(const GuestMemory& mem, std::uint32_t n) {
    return {mem, s0::objects::record(kFirstBurstSlot - 1 + n)};
}

// move a0, the burst; move a1, zero (part 0); jal `function` with a2 from `a2` in its delay slot.
template <typename A2>
void part0_call(RecordedRoutine& r, std::uint32_t address, guest_func function, A2&& a2) {
    r.let(reg::a0, moved(r.gpr(reg::s0)));
    r.let(reg::a1, moved(r.gpr(reg::zero)));
    r.call(address, function, CallFlag::dropped, a2);
}

}  // namespace section22_bursts

void velm_s22_burst_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_bursts;
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_object_record burst = burst_of(mem, n);
    const std::uint32_t b = burst.address();
    burst.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(b).arg(kModelKind).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(b).arg(kAnimationKind).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(b).arg(kModelKind).arg(0u).arg(0u).arg(kModel).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(b).arg(kAnimationKind).arg(0u).arg(0u).arg(kAnimation).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(0u).call(velm_object_part_set_animation);
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(1u).call(velm_object_part_set_hidden);
    GuestCall{rdram, ctx}.arg(b).arg(0u).call(velm_object_part_copy_model_data);
    const velm_object_record player{mem, s0::objects::record(n)};
    burst.x = player.x;
    burst.y = player.y;
    burst.z = player.z;
    mem.set_f32(kShrink + 4 * (n - 1), 1.0f);
}

void velm_s22_burst_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_bursts;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s22_burst_update);
    constexpr std::uint32_t routine = fn::velm_s22_burst_update;
    constexpr std::uint32_t kXStore = 0x70;
    constexpr std::uint32_t kYStore = 0x78;
    constexpr std::uint32_t kZStore = 0x84;
    constexpr std::uint32_t kStages = 0x90;
    constexpr std::uint32_t kNotPlaying = 0xD8;
    constexpr std::uint32_t kRunning = 0x138;
    constexpr std::uint32_t kShrinkStore = 0x18C;
    constexpr std::uint32_t kAdvance = 0x190;
    constexpr std::uint32_t kJoin = 0x1A0;
    constexpr std::int32_t kObjectSize = static_cast<std::int32_t>(s0::objects::kRecordSize);
    constexpr SavedRegister kSaved[] = {{reg::ra, 36}, {reg::s0, 20}, {reg::s1, 24}, {reg::s2, 28}, {reg::s3, 32}};
    const Gpr zero = r.gpr(reg::zero);
    const Gpr n = r.gpr(reg::a0);
    open_frame(r, 40, kSaved);
    // The burst B at slot 20 + n, the player P at slot n, the record of n - 1 and its shrink value,
    // through mult and mflo.
    const auto times = [&](std::int32_t size, unsigned into) {
        const Gpr factor = r.li(reg::at, size);
        r.nop();                                                   // mult a0, at
        return r.unreported_result(into, n.u32() * factor.u32());  // mflo
    };
    const Gpr burst =
        r.let(reg::s0, times(kObjectSize, reg::t6) + address_of(r, reg::t7, s0::objects::record(kFirstBurstSlot - 1)));
    const Gpr player = r.let(reg::s1, burst + -kObjectSize * static_cast<std::int32_t>(kFirstBurstSlot - 1));
    const Gpr record = r.let(reg::s2, times(static_cast<std::int32_t>(kPlayerSize), reg::t6) +
                                          address_of(r, reg::t7, kPlayers - kPlayerSize));
    const Gpr word = r.let(reg::t8, n << 2);
    const Gpr shrink = r.let(reg::s3, word + address_of(r, reg::t9, kShrink - 4));
    const Gpr stage = r.lw(reg::t6, field(P::kBurstStage), record);
    if (!r.branch(stage.u32() != 0, kStages)) {
        // Idle: riding with the player.
        const Single x = r.lwc1(4, kObjectX, player);
        move_to_block(r, routine, kXStore);
        r.swc1(x, kObjectX, burst, kCopyTag);
        const Single y = r.lwc1(6, kObjectY, player);
        move_to_block(r, routine, kYStore);
        r.swc1(y, kObjectY, burst, kCopyTag);
        const Single z = r.lwc1(8, kObjectZ, player);
        move_to_block(r, routine, kZStore);
        r.swc1(z, kObjectZ, burst, kCopyTag);
        r.jump(kJoin);
    } else {
        move_to_block(r, routine, kStages);
        const Gpr playing = r.li(reg::at, kBurstPlaying);
        if (!r.branch(stage.u32() != playing.u32(), kNotPlaying)) {
            // Playing: once to its end, shrinking from time 60. The object-animation sample reads
            // the burst from a0, which the move before the test sets.
            r.let(reg::a0, moved(burst));
            velm_native_sample_object_model_animation(r.rdram(), r.ctx(), 0);
            const std::uint32_t model = velm_object_record{r.mem(), burst.u32()}.part_handle(0);
            r.call(s0::fn::velm_object_part_anim_ended, velm_object_part_anim_ended, CallFlag::dropped,
                   [&] { r.let(reg::a1, moved(zero)); });
            NativeHookSite site{r.ctx()};
            const std::uint32_t ended = site.v0;
            site.a0 = model;
            velm_native_sample_model_animation(r.rdram(), r.ctx());
            site.v0 = ended;
            if (!r.branch(ended == 0, kRunning)) {
                part0_call(r, s0::fn::velm_object_part_set_hidden, velm_object_part_set_hidden,
                           [&] { r.li(reg::a2, 1); });
                part0_call(r, s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused,
                           [&] { r.li(reg::a2, 1); });
                r.jump(kJoin);
            } else {
                move_to_block(r, routine, kRunning);
                r.let(reg::a0, moved(burst));
                r.call(s0::fn::velm_object_part_get_anim_time, velm_object_part_get_anim_time, CallFlag::dropped,
                       [&] { r.let(reg::a1, moved(zero)); });
                const Single time = r.single(0);
                const Single from = float_constant(r, 4, kShrinkFrom);
                r.nop();  // c.le.s
                if (!r.branch(!(from.value() <= time.value()), kAdvance)) {
                    r.let(reg::a0, moved(burst));
                    r.let(reg::a1, moved(zero));
                    r.call(s0::fn::velm_object_part_set_scale, velm_object_part_set_scale, CallFlag::dropped,
                           [&] { r.lw(reg::a2, 0, shrink); });
                    const Single value = r.lwc1(6, 0, shrink);
                    const Double wide = r.let(8, to_double(value));
                    const Double step = r.ldc1(10, kShrinkStep);
                    const Double smaller = r.let(16, wide - step);
                    const Single stored = r.let(18, to_single(smaller));
                    move_to_block(r, routine, kShrinkStore);
                    r.swc1(stored, 0, shrink, kMotionTag);
                }
            }
        } else {
            move_to_block(r, routine, kNotPlaying);
            const Gpr requested = r.li(reg::at, kBurstRequested);
            if (!r.branch(stage.u32() != requested.u32(), kJoin)) {
                // Just out: shown and running at the player's x and z, height 200.
                r.li(reg::a0, kBurstSound);
                r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                       [&] { r.li(reg::a1, static_cast<std::int32_t>(kRestartSound)); });
                r.swc1(r.lwc1(4, kObjectX, player), kObjectX, burst);
                r.swc1(float_constant(r, 6, kHeight), kObjectY, burst);
                r.swc1(r.lwc1(8, kObjectZ, player), kObjectZ, burst);
                part0_call(r, s0::fn::velm_object_part_set_hidden, velm_object_part_set_hidden,
                           [&] { r.let(reg::a2, moved(zero)); });
                part0_call(r, s0::fn::velm_object_part_set_anim_paused, velm_object_part_set_anim_paused,
                           [&] { r.let(reg::a2, moved(zero)); });
                const Gpr started = r.li(reg::t7, kBurstPlaying);
                r.jump(kAdvance, [&] { r.sw(started, field(P::kBurstStage), record); });
            }
        }
    }
    if (r.address() != routine + kJoin) {
        // The advance by 3, which every other route joins behind.
        move_to_block(r, routine, kAdvance);
        r.let(reg::a0, moved(burst));
        r.let(reg::a1, moved(zero));
        r.jal(s0::fn::velm_object_part_advance_anim, velm_object_part_advance_anim,
              [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
    }
    move_to_block(r, routine, kJoin);
    r.call_hook(s0::fn::velm_object_part_advance_anim, CallFlag::dropped);
    close_frame(r, 40, kSaved);
}

void velm_s22_burst_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_bursts;
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (player(mem, static_cast<std::int32_t>(n) - 1).burst_stage == kBurstIdle) {
        return;
    }
    GuestCall{rdram, ctx}.arg(kSecondPass).call(velm_set_draw_mode);
    const velm_object_record burst = burst_of(mem, n);
    const velm_object_record p{mem, s0::objects::record(n)};
    burst.view_x = p.x - mem.f32(game::section03::kViewPointX);
    burst.view_y = kHeight - mem.f32(game::section03::kViewPointY);
    burst.view_z = p.z - mem.f32(game::section03::kViewPointZ);
    const float bx = burst.view_x;
    const float by = burst.view_y;
    const float bz = burst.view_z;
    const float d = (bx * bx + by * by) + bz * bz;
    if (!(d <= game::section03::draw_distance_limit(kDrawDistanceSquared))) {
        return;
    }
    const std::uint32_t b = burst.address();
    GuestCall{rdram, ctx}.arg(b).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(b).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(b).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(b).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(b).arg(0u).call(velm_object_part_draw);
}
