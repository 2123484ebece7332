// The routines the slot-A overlays share, and their group spawn.
#include "game/stage_overlays/enemy_frame.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_motion.h"
#include "runtime/guest_frame.h"

using namespace game::stage_overlays;

namespace enemy_frame {

constexpr float kShakeHeight = 10.0f;
constexpr std::int16_t kShakeTicks = 11;
constexpr std::uint32_t kWalkerProbeMode = 1;
constexpr float kWalkerProbeAhead = 100.0f;
// The bounce side of each obstacle result, indexed by its bits (h | h >> 3) & 7 (world data).
constexpr std::uint32_t kBounceSides = 0x801FC42C;

// Codes 1 and 0 as every overlay kind with a standard contact takes them; true when the code was one.
bool take_hit(const EnemyKind& k, std::int32_t code) {
    if (code == kContactHit) {
        k.work.hit_flash = kHitFlashTicks;
        return true;
    }
    if (code == kContactLastHitPoint) {
        k.enter(kStateDefeated);
        k.work.hit_flash = 0;
        return true;
    }
    return false;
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

void velm_enemy_empty_routine(std::uint8_t*, guest_context*) {}

namespace game::stage_overlays {

bool EnemyKind::walker_blocked() const {
    return call()
               .arg(object.address())
               .arg(enemy_frame::kWalkerProbeMode)
               .arg_float_bits(enemy_frame::kWalkerProbeAhead)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .call_at(game::section03::fn::velm_s3_demo_801E7B78)
               .v0() != 0;
}

float EnemyKind::bounce_heading() const {
    const std::uint16_t h = mem_.u16(game::section03::kMoveGuardFlags);
    const std::int32_t side = mem_.s8(enemy_frame::kBounceSides + ((h | (h >> 3)) & 7u));
    return call()
        .arg(object.address())
        .arg(static_cast<std::uint32_t>(side))
        .call_at(game::section03::fn::velm_object_bounce_heading)
        .f0();
}

float EnemyKind::ground_height() const {
    GuestStackFrame frame{ctx_, 8};
    const std::uint32_t heights = frame.local(0);
    const std::uint32_t second = call()
                                     .arg(object.address())
                                     .arg(heights)
                                     .arg(heights + 4)
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(0.0f)
                                     .arg_float_bits(0.0f)
                                     .call_at(game::section03::fn::velm_object_probe_next_position)
                                     .v0();
    return second == 1 ? mem_.f32(heights + 4) : mem_.f32(heights);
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

void spawn_group_at_spawn_point(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, bool turned_axes) {
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const std::uint32_t created = GuestCall{rdram, ctx}
                                      .arg(list)
                                      .arg_float_bits(static_cast<float>(spawn.x))
                                      .arg_float_bits(static_cast<float>(spawn.y))
                                      .arg_float_bits(static_cast<float>(spawn.z))
                                      .arg_float_bits(static_cast<float>(spawn.parameter[0]))
                                      .call_at(game::section03::fn::velm_object_create_group)
                                      .v0();
    if (turned_axes && created != 0) {
        GuestCall{rdram, ctx}.arg(created).arg(2u).arg(0u).arg(1u).call_at(
            game::section00::fn::velm_object_set_rotation_axis_order);
    }
}

}  // namespace game::stage_overlays
