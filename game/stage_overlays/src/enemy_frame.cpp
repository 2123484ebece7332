// The routines the slot-A overlays share, and their group spawn.
#include "game/stage_overlays/enemy_frame.h"

#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_motion.h"
#include "runtime/fatal.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/overlay_tracking.h"

#include <utility>

using namespace game::stage_overlays;

namespace enemy_frame {

constexpr float kShakeHeight = 10.0f;
constexpr std::int16_t kShakeTicks = 11;
constexpr std::uint32_t kWalkerProbeMode = 1;
constexpr float kWalkerProbeAhead = 100.0f;
constexpr std::uint32_t kMatrixBytes = 64;
// The state in which the followers of sections 32 and 41 destroy themselves.
constexpr std::int32_t kFollowerDestroyState = 2;
// The scales of the effects an object leaves as it ends: the larger one and the puff.
constexpr float kEffectScale = 1.5f;
constexpr float kPuffScale = 1.0f;
// The most turns a point is carried through before it is moved into place.
constexpr std::uint32_t kMostTurns = 3;

// Effect B at the object's place at `scale`, with no sound, then the object destroyed with its drop.
void destroy_with_effect(const EnemyKind& k, float scale) {
    k.call()
        .f12(k.object.x)
        .f14(k.object.y)
        .arg_float_bits(k.object.z)
        .arg_float_bits(scale)
        .arg(0u)
        .call_at(game::section03::fn::velm_effect_spawn_b);
    k.destroy();
}

// Codes 1 and 0 as every overlay kind with a standard contact takes them; true when the code was one.
bool take_hit(const EnemyKind& k, std::int32_t code) {
    if (code == kContactHit) {
        k.flash_on_hit();
        return true;
    }
    if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
        return true;
    }
    return false;
}

// One of the world's floor probes under the object at `record`, moved by `dy`: its result and the
// two heights it leaves in a frame of the caller's.
EnemyKind::FloorProbe probe_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t probe, std::uint32_t record,
                               float dy) {
    GuestStackFrame frame{ctx, 8};
    const game::section03::velm_probe_heights heights{GuestMemory{rdram}, frame.local(0)};
    const std::uint32_t result = GuestCall{rdram, ctx}
                                     .arg(record)
                                     .arg(heights.ground.address())
                                     .arg(heights.second.address())
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(dy)
                                     .arg_float_bits(0.0f)
                                     .call_at(probe)
                                     .v0();
    return {result, heights.ground, heights.second};
}

}  // namespace enemy_frame

void velm_enemy_contact_standard(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    enemy_frame::take_hit(k, k.contact_code());
}

void velm_enemy_contact_dies_on_touch(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (!enemy_frame::take_hit(k, code) && code == kContactTouched) {
        enemy_frame::take_hit(k, kContactLastHitPoint);
    }
}

void velm_enemy_dying_shake(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    // The base height shares the kind's scratch float at +0x58.
    const auto base = k.work.value_float[4];
    if (k.first_run()) {
        k.stop();
        k.work.counter[0] = 0;
        base = k.object.y;
    }
    const float from = base;
    k.object.y = (k.work.counter[0] & 1) == 0 ? from + enemy_frame::kShakeHeight : from - enemy_frame::kShakeHeight;
    k.work.counter[0] = static_cast<std::int16_t>(k.work.counter[0] + 1);
    if (k.work.counter[0] == enemy_frame::kShakeTicks) {
        k.destroy();
    }
}

void velm_current_object_clear_and_destroy(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    k.stop();
    k.destroy();
}

void velm_current_object_destroy_with_effect(std::uint8_t* rdram, guest_context* ctx) {
    enemy_frame::destroy_with_effect(EnemyKind{rdram, ctx}, enemy_frame::kEffectScale);
}

void velm_current_object_puff_and_destroy(std::uint8_t* rdram, guest_context* ctx) {
    enemy_frame::destroy_with_effect(EnemyKind{rdram, ctx}, enemy_frame::kPuffScale);
}

void velm_s32_follower_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactLastHitPoint) {
        k.end_by_contact(enemy_frame::kFollowerDestroyState);
    }
}

namespace game::stage_overlays {

bool jump_table_has_case(GuestMemory mem, const JumpTable& table, std::int32_t index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= table.entries) {
        return false;
    }
    const std::uint32_t target = mem.u32(table.table + 4u * static_cast<std::uint32_t>(index));
    if (target < table.code_start || target >= table.code_end || (target & 3u) != 0) {
        switch_error(table.routine, table.jump_pc, table.table);
    }
    return true;
}

EnemyKind::LatchedTime EnemyKind::latched_animation_time(std::uint32_t record) const {
    const float time = call().arg(record).arg(0u).call_at(game::section00::fn::velm_object_part_get_anim_time).f0();
    // The getter leaves the part's model in a0.
    const auto model = static_cast<std::uint32_t>(ctx_->r[reg::a0]);
    velm_native_enemy_latch_model(rdram_, model);
    return {time, model};
}

bool EnemyKind::frame_reached(float target, std::uint64_t site) const {
    const auto [time, model] = latched_animation_time(object.address());
    if (velm_native_in_continuous_slice()) {
        return velm_native_animation_frame_reached(rdram_, model, time, target, site);
    }
    if (velm_native_enemy_evaluation_active() || velm_native_model_has_native_frame(rdram_, model)) {
        return velm_native_enemy_animation_frame_reached(rdram_, model, time, target, site);
    }
    return time == target;
}

bool EnemyKind::frame_reached_short(float target, std::uint64_t site, bool latched) const {
    const float time =
        call().arg(object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_get_anim_time).f0();
    // The getter leaves the part's model in a0.
    const auto model = static_cast<std::uint32_t>(ctx_->r[reg::a0]);
    if (latched) {
        velm_native_enemy_latch_model(rdram_, model);
    }
    if (velm_native_in_continuous_slice() || velm_native_model_has_native_frame(rdram_, model)) {
        return velm_native_animation_frame_reached(rdram_, model, time, target, site);
    }
    return time == target;
}

bool EnemyKind::animation_at_start(std::uint32_t record, std::uint64_t site) const {
    const auto [time, model] = latched_animation_time(record);
    if (velm_native_enemy_evaluation_active()) {
        return velm_native_enemy_animation_at_start(rdram_, model, time, site);
    }
    return time <= 0.0f;
}

FramePoint EnemyKind::point_in_frame(float yaw, FramePoint at, FramePoint local) const {
    const AxisTurn turn{yaw, {0.0f, 1.0f, 0.0f}};
    return point_through(&turn, 1, at, local);
}

FramePoint EnemyKind::point_through(const AxisTurn* turns, std::uint32_t count, FramePoint at, FramePoint local) const {
    using namespace game::section00::fn;
    // The running product, the matrix of this step and the room of the next product, then the point.
    GuestStackFrame frame{ctx_, 3 * enemy_frame::kMatrixBytes + 12};
    std::uint32_t product = frame.local(0);
    const std::uint32_t step = frame.local(enemy_frame::kMatrixBytes);
    std::uint32_t next = frame.local(2 * enemy_frame::kMatrixBytes);
    const game::section00::velm_vec3 out{mem_, frame.local(3 * enemy_frame::kMatrixBytes)};
    for (std::uint32_t i = 0; i < count && i < enemy_frame::kMostTurns; ++i) {
        const AxisTurn& t = turns[i];
        call()
            .arg(i == 0 ? product : step)
            .arg_float_bits(t.angle)
            .arg_float_bits(t.axis.x)
            .arg_float_bits(t.axis.y)
            .arg_float_bits(t.axis.z)
            .call_at(velm_mtxf_rotate_axis);
        if (i > 0) {
            call().arg(product).arg(step).arg(next).call_at(velm_mtxf_multiply);
            std::swap(product, next);
        }
    }
    call().arg(step).arg_float_bits(at.x).arg_float_bits(at.y).arg_float_bits(at.z).call_at(velm_mtxf_translate);
    call().arg(product).arg(step).arg(next).call_at(velm_mtxf_multiply);
    call()
        .arg(next)
        .arg_float_bits(local.x)
        .arg_float_bits(local.y)
        .arg_float_bits(local.z)
        .arg(out.x.address())
        .arg(out.y.address())
        .arg(out.z.address())
        .call_at(velm_mtxf_transform_point);
    return {out.x, out.y, out.z};
}

std::uint32_t EnemyKind::create_held_child(std::uint32_t list) const {
    const std::uint32_t child = call()
                                    .arg(object.address())
                                    .arg(0u)
                                    .arg(list)
                                    .arg_float_bits(object.x)
                                    .arg_float_bits(object.y)
                                    .arg_float_bits(object.z)
                                    .arg_float_bits(0.0f)
                                    .call_at(game::section03::fn::velm_object_create_child)
                                    .v0();
    if (child != 0) {
        turn_axes(child);
    }
    return child;
}

float EnemyKind::folded_pitch_to_player() const {
    const float toward = call().arg(object.address()).call_at(game::section03::fn::velm_object_pitch_to_player).f0();
    return call().f12(toward).call_at(game::section00::fn::velm_angle_fold_right_half).f0();
}

std::uint32_t EnemyKind::create_group(std::uint32_t list, FramePoint at, float yaw) const {
    return create_object_group(rdram_, ctx_, list, at, yaw);
}

void EnemyKind::turn_axes(std::uint32_t created) const { turn_object_axes(rdram_, ctx_, created); }

std::uint32_t EnemyKind::fire_shot(std::uint32_t list, FramePoint at, float yaw) const {
    const std::uint32_t shot = create_group(list, at, yaw);
    if (shot != 0) {
        call().arg(object.address()).arg(shot).call_at(game::section03::fn::velm_object_group_join);
        turn_axes(shot);
    }
    return shot;
}

bool EnemyKind::move_blocked(std::uint32_t mode, float distance, FramePoint offset) const {
    return call()
               .arg(object.address())
               .arg(mode)
               .arg_float_bits(distance)
               .arg_float_bits(offset.x)
               .arg_float_bits(offset.y)
               .arg_float_bits(offset.z)
               .call_at(game::section03::fn::velm_s3_demo_801E7B78)
               .v0() != 0;
}

bool EnemyKind::walker_blocked() const {
    return move_blocked(enemy_frame::kWalkerProbeMode, enemy_frame::kWalkerProbeAhead, {0.0f, 0.0f, 0.0f});
}

float EnemyKind::bounce_heading() const {
    const std::uint16_t h = mem_.u16(game::section03::kMoveGuardFlags);
    // The bounce side of each obstacle result, indexed by its bits (h | h >> 3) & 7.
    const std::int32_t side = mem_.s8(game::section03::kMoveGuardTurnTable + ((h | (h >> 3)) & 7u));
    return call()
        .arg(object.address())
        .arg(static_cast<std::uint32_t>(side))
        .call_at(game::section03::fn::velm_object_bounce_heading)
        .f0();
}

EnemyKind::FloorProbe EnemyKind::probe_floor_at(std::uint32_t record, float dy) const {
    return enemy_frame::probe_at(rdram_, ctx_, game::section03::fn::velm_object_probe_next_position, record, dy);
}

EnemyKind::FloorProbe EnemyKind::probe_collision(float dy) const {
    return probe_collision_at(rdram_, ctx_, object.address(), dy);
}

EnemyKind::FloorProbe probe_collision_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, float dy) {
    return enemy_frame::probe_at(rdram, ctx, game::section03::fn::velm_object_probe_collision, record, dy);
}

float EnemyKind::ground_height_at(std::uint32_t record) const {
    const FloorProbe floor = probe_floor_at(record, 0.0f);
    return floor.result == 1 ? floor.second : floor.first;
}

void play_part_script_once(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t slot,
                           std::uint32_t script) {
    GuestCall{rdram, ctx}.arg(record).arg(slot).arg(script).call_at(
        game::section00::fn::velm_object_part_start_sprite_anim);
    GuestCall{rdram, ctx}.arg(record).arg(slot).arg(1u).call_at(
        game::section00::fn::velm_object_part_set_sprite_anim_once);
}

void walker_tail(const EnemyKind& k, std::uint32_t knocked) {
    const GuestField<std::int16_t> flag{k.mem(), k.work.address() + knocked};
    k.hold_animation();
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        flag = 1;
    }
    k.set_velocity_from_heading();
    if (k.walker_blocked()) {
        k.work.heading = k.bounce_heading();
        flag = 1;
    }
    k.object.y = k.ground_height();
    if (flag == 0) {
        k.object.rotation_y = k.work.heading;
    }
}

std::uint32_t create_object_group(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, FramePoint at,
                                  float yaw) {
    return GuestCall{rdram, ctx}
        .arg(list)
        .arg_float_bits(at.x)
        .arg_float_bits(at.y)
        .arg_float_bits(at.z)
        .arg_float_bits(yaw)
        .call_at(game::section03::fn::velm_object_create_group)
        .v0();
}

void turn_object_axes(std::uint8_t* rdram, guest_context* ctx, std::uint32_t created) {
    GuestCall{rdram, ctx}.arg(created).arg(2u).arg(0u).arg(1u).call_at(
        game::section00::fn::velm_object_set_rotation_axis_order);
}

std::uint32_t spawn_group_at_spawn_point(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list,
                                         bool turned_axes) {
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const std::uint32_t created = create_object_group(
        rdram, ctx, list, {static_cast<float>(spawn.x), static_cast<float>(spawn.y), static_cast<float>(spawn.z)},
        static_cast<float>(spawn.parameter[0]));
    if (turned_axes && created != 0) {
        turn_object_axes(rdram, ctx, created);
        ctx->r[reg::v0] = created;
    }
    return created;
}

}  // namespace game::stage_overlays
