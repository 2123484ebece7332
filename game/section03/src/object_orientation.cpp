// The object library's orientation and player tests. The turn rule and the step rule are shared by
// every routine that turns an object, so that heading, pitch and model yaw turn alike; the player's
// body is the point the player's record stands on, raised by the body height.
#include "game/section03/object_orientation.h"

#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section01/functions.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/object_library.h"
#include "spawn_point_group.h"
#include "world_steps.h"

#include <bit>
#include <cstdint>

using namespace game::section03;

namespace {

enum TurnDirection : std::int32_t { kTurnDown = -1, kOnTarget = 0, kTurnUp = 1 };

// The player's body less the object's position.
struct ToPlayer {
    float dx, dy, dz;
};

ToPlayer to_player(std::uint8_t* rdram, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_record(mem);
    return ToPlayer{player.x - record.x, (player.y + kPlayerBodyHeight) - record.y, player.z - record.z};
}

float add_wrap360(std::uint8_t* rdram, guest_context* ctx, float angle, float change) {
    return GuestCall{rdram, ctx}.f12(angle).f14(change).call(velm_angle_add_wrap360).f0();
}

std::int32_t turn_direction(std::uint8_t* rdram, guest_context* ctx, float current, float target, float tolerance) {
    const float d = add_wrap360(rdram, ctx, target, -current);
    if (d < tolerance) {
        return kOnTarget;
    }
    if (d > 360.0f - tolerance) {
        return kOnTarget;
    }
    return d >= 180.0f ? kTurnDown : kTurnUp;
}

float stepped(std::uint8_t* rdram, guest_context* ctx, float current, std::int32_t direction, float step,
              float target) {
    if (direction == kTurnDown) {
        return add_wrap360(rdram, ctx, current, -step);
    }
    if (direction == kTurnUp) {
        return add_wrap360(rdram, ctx, current, step);
    }
    return target;
}

float angle_to_player(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    return GuestCall{rdram, ctx}.arg(record).call(velm_object_angle_to_player).f0();
}

float pitch_to_player(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    return GuestCall{rdram, ctx}.arg(record).call(velm_object_pitch_to_player).f0();
}

std::int32_t call_turn_direction(std::uint8_t* rdram, guest_context* ctx, guest_func which, std::uint32_t record,
                                 float tolerance) {
    return GuestCall{rdram, ctx}.arg(record).arg_float_bits(tolerance).call(which).s_v0();
}

// -10, 0 or +10 degrees (20 on the generator's one odd value), stepped on every call.
float bounced(std::uint8_t* rdram, guest_context* ctx, float angle) {
    const std::int32_t r = GuestCall{rdram, ctx}.arg(-2).call(velm_random_below).s_v0();
    return add_wrap360(rdram, ctx, angle, static_cast<float>(10 * r));
}

void return_flag(guest_context* ctx, bool value) { guest_return(ctx, value ? 1u : 0u); }

// The low bits of an argument word into one field of the work block.
template <typename T>
void store_argument(std::uint8_t* rdram, guest_context* ctx, GuestField<T> velm_object_work::*field,
                    unsigned argument) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    (work.*field) = static_cast<T>(GuestArgs{rdram, ctx}.u32(argument));
}

}  // namespace

void velm_object_angle_to_player(std::uint8_t* rdram, guest_context* ctx) {
    const ToPlayer d = to_player(rdram, routine_record(rdram, ctx));
    guest_return_f32(ctx, GuestCall{rdram, ctx}.f12(d.dx).f14(d.dz).call(velm_atan2_deg360).f0());
}

void velm_object_pitch_to_player(std::uint8_t* rdram, guest_context* ctx) {
    const ToPlayer d = to_player(rdram, routine_record(rdram, ctx));
    const float across = GuestCall{rdram, ctx}.f12(d.dx * d.dx + d.dz * d.dz).call(velm_sqrtf).f0();
    guest_return_f32(ctx, GuestCall{rdram, ctx}.f12(d.dy).f14(across).call(velm_atan2_deg_reverse).f0());
}

void velm_object_player_within_radius(std::uint8_t* rdram, guest_context* ctx) {
    const float r = GuestArgs{rdram, ctx}.float_bits(1);
    const ToPlayer d = to_player(rdram, routine_record(rdram, ctx));
    return_flag(ctx, d.dx * d.dx + d.dy * d.dy + d.dz * d.dz < r * r);
}

void velm_object_player_within_xz_radius(std::uint8_t* rdram, guest_context* ctx) {
    const float r = GuestArgs{rdram, ctx}.float_bits(1);
    const ToPlayer d = to_player(rdram, routine_record(rdram, ctx));
    return_flag(ctx, d.dx * d.dx + d.dz * d.dz < r * r);
}

void velm_object_player_within_xy_radius(std::uint8_t* rdram, guest_context* ctx) {
    const float r = GuestArgs{rdram, ctx}.float_bits(1);
    const ToPlayer d = to_player(rdram, routine_record(rdram, ctx));
    return_flag(ctx, d.dx * d.dx + d.dy * d.dy < r * r);
}

void velm_angle_turn_direction(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_s32(ctx, turn_direction(rdram, ctx, args.f12(), args.f14(), args.float_bits(2)));
}

void velm_object_turn_direction_to_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = routine_record(rdram, ctx);
    const float tolerance = GuestArgs{rdram, ctx}.float_bits(1);
    const float target = angle_to_player(rdram, ctx, record.address());
    guest_return_s32(ctx, turn_direction(rdram, ctx, routine_work(rdram, record).heading, target, tolerance));
}

void velm_object_model_turn_direction_to_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = routine_record(rdram, ctx);
    const float tolerance = GuestArgs{rdram, ctx}.float_bits(1);
    const float target = angle_to_player(rdram, ctx, record.address());
    guest_return_s32(ctx, turn_direction(rdram, ctx, record.rotation_y, target, tolerance));
}

void velm_object_pitch_turn_direction_to_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = routine_record(rdram, ctx);
    const float tolerance = GuestArgs{rdram, ctx}.float_bits(1);
    const float pitch = pitch_to_player(rdram, ctx, record.address());
    const float target = GuestCall{rdram, ctx}.f12(pitch).call(velm_angle_fold_right_half).f0();
    guest_return_s32(ctx, turn_direction(rdram, ctx, routine_work(rdram, record).pitch, target, tolerance));
}

void velm_object_turn_toward_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = routine_record(rdram, ctx);
    const float step = GuestArgs{rdram, ctx}.float_bits(1);
    velm_native_enemy_latch_heading_turn(rdram, ctx, 0);
    const std::int32_t direction =
        call_turn_direction(rdram, ctx, velm_object_turn_direction_to_player, record.address(), step);
    const float current = routine_work(rdram, record).heading;
    const float target = direction == kOnTarget ? angle_to_player(rdram, ctx, record.address()) : current;
    const float turned = stepped(rdram, ctx, current, direction, step, target);
    velm_native_enemy_latch_heading_turn(rdram, ctx, 1);
    guest_return_f32(ctx, turned);
}

void velm_object_turn_pitch_toward_player(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = routine_record(rdram, ctx);
    const float step = GuestArgs{rdram, ctx}.float_bits(1);
    const std::int32_t direction =
        call_turn_direction(rdram, ctx, velm_object_pitch_turn_direction_to_player, record.address(), step);
    const float current = routine_work(rdram, record).pitch;
    const float target = direction == kOnTarget ? pitch_to_player(rdram, ctx, record.address()) : current;
    guest_return_f32(ctx, stepped(rdram, ctx, current, direction, step, target));
}

// The scaled flag tells the object update the model is not at full size; a NaN counts as below.
void velm_object_set_scale(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record record = routine_record(rdram, ctx);
    const float scale = args.float_bits(2);
    GuestCall{rdram, ctx}.arg(record.address()).arg(args.u32(1)).arg_float_bits(scale).call(velm_object_part_set_scale);
    routine_work(rdram, record).scaled = scale >= 1.0f ? 0 : 1;
}

void velm_object_bounce_heading(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t side = GuestArgs{rdram, ctx}.s32(1);
    const float h = routine_work(rdram, routine_record(rdram, ctx)).heading;
    // Which of the three quarter-turn mirrors a bounce off a side makes, by the heading's quadrant.
    const int quadrant = h < 90.0f ? 0 : h < 180.0f ? 1 : h < 270.0f ? 2 : 3;
    constexpr float kPositiveSide[4] = {180.0f, 360.0f, 540.0f, 360.0f};
    constexpr float kNegativeSide[4] = {360.0f, 180.0f, 360.0f, 540.0f};
    float value = h + 180.0f;
    if (side > 0) {
        value = kPositiveSide[quadrant] - h;
    } else if (side < 0) {
        value = kNegativeSide[quadrant] - h;
    }
    guest_return_f32(ctx, bounced(rdram, ctx, value));
}

void velm_object_bounce_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t side = GuestArgs{rdram, ctx}.s32(1);
    float p = routine_work(rdram, routine_record(rdram, ctx)).pitch;
    if (side == 0) {
        p = add_wrap360(rdram, ctx, p, 180.0f);
    }
    guest_return_f32(ctx, bounced(rdram, ctx, p));
}

void velm_object_contact_angle_reversed(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    guest_return_f32(ctx, add_wrap360(rdram, ctx, work.contact_direction, 180.0f));
}

void velm_object_angle_e8_reversed(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    guest_return_f32(ctx, add_wrap360(rdram, ctx, work.angle, 180.0f));
}

void velm_object_has_contact(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    const std::int16_t type = work.contact_type;
    return_flag(ctx, work.contact_slot != kNoContact && (type == kContactTypeTouch || type == kContactTypeStrike));
}

void velm_object_work_set_byte_2c(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::shadow, 2);
}
void velm_object_work_set_hword_22(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::collision_box, 1);
}
void velm_object_work_set_hword_e4(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::kind_value_e4, 1);
}
void velm_object_work_set_hword_d2(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::kind_value_d2, 1);
}
void velm_object_work_set_byte_db(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::flag_db, 1);
}
void velm_object_work_set_byte_dc(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::flag_dc, 1);
}
void velm_object_work_set_byte_dd(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::not_solid_for_player, 1);
}
void velm_object_work_set_byte_de(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::not_solid_for_projectiles, 1);
}
void velm_object_work_set_byte_df(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::contact_handling, 1);
}
void velm_object_set_draw_variant(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::draw_variant, 1);
}
void velm_object_work_set_byte_2b(std::uint8_t* rdram, guest_context* ctx) {
    store_argument(rdram, ctx, &velm_object_work::draw_parameter, 1);
}
void velm_object_set_anim_rate(std::uint8_t* rdram, guest_context* ctx) {
    // The whole word: the step's float bits.
    routine_work(rdram, routine_record(rdram, ctx)).animation_step = std::bit_cast<float>(GuestArgs{rdram, ctx}.u32(1));
}

void velm_game_byte_15_get(std::uint8_t* rdram, guest_context* ctx) {
    const game::section00::velm_game_state state{GuestMemory{rdram}};
    guest_return(ctx, state.game_byte_15);
}

void velm_object_player_examines(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t record = args.u32(0);
    const std::int32_t radius = args.s32(1);
    if ((mem.u16(game::section00::kCurrentPadNewlyPressed) & kExamineButton) == 0 ||
        GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_is_open).v0() != 0) {
        guest_return(ctx, 0);
        return;
    }
    const bool near = GuestCall{rdram, ctx}
                          .arg(record)
                          .arg_float_bits(static_cast<float>(radius))
                          .call(velm_object_player_within_radius)
                          .v0() != 0;
    return_flag(ctx, near);
}

void velm_spawn_fixed_group(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, create_at_spawn_point(rdram, ctx, kFixedGroupDescription));
}

// The model pitches toward the player's body (folded to the half turn the model draws) and yaws
// toward the player; the object itself stays where it is.
void velm_object_watch_player(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, mem.u32(kCurrentObject)};
    const velm_object_work work{mem, mem.u32(kCurrentWork)};
    if (work.first_call == 0) {
        work.first_call = 1;
        work.speed = kWatchSpeed;
        work.vertical_speed = kWatchSpeed;
        work.counter[0] = 1;
        work.target_scale = 1.0f;
        GuestCall{rdram, ctx}.arg(record.address()).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
        GuestCall{rdram, ctx}.arg(record.address()).arg(1u).arg(2u).arg(0u).call(velm_object_set_transform_order);
    }
    const float pitch = GuestCall{rdram, ctx}
                            .arg(record.address())
                            .arg_float_bits(kWatchPitchStep)
                            .call(velm_object_turn_pitch_toward_player)
                            .f0();
    work.pitch = pitch;
    record.rotation_x = GuestCall{rdram, ctx}.f12(pitch).call(velm_angle_fold_right_half).f0();
    record.rotation_y = angle_to_player(rdram, ctx, record.address());
    work.velocity_x = 0.0f;
    work.velocity_y = 0.0f;
    work.velocity_z = 0.0f;
    const bool near = GuestCall{rdram, ctx}
                          .arg(record.address())
                          .arg_float_bits(kWatchNearRadius)
                          .call(velm_object_player_within_radius)
                          .v0() != 0;
    if (near) {
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).arg_float_bits(kWatchNearScale).call(velm_object_set_scale);
    }
}
