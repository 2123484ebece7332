// The contact routines the slot-B overlays share.
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::stage_overlays;

void velm_enemy_contact_down_code3(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactLastHitPoint || code == kContactTouched) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_enemy_contact_down(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_enemy_contact_down_to_state2(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactLastHitPoint) {
        k.end_by_contact(kStateSecond);
    }
}

namespace game::stage_overlays {

namespace slot_b_frame {
constexpr std::uint32_t kWallGuardMode = 1;
}  // namespace slot_b_frame

void run_state_routine(const EnemyKind& k, std::initializer_list<StateRoutine> states) {
    const std::int32_t state = k.object.state;
    for (const StateRoutine& s : states) {
        if (s.state == state) {
            k.call().call(s.routine);
            return;
        }
    }
}

bool contact_turn(const EnemyKind& k) {
    if (!k.has_contact()) {
        return false;
    }
    k.work.heading = k.contact_angle_reversed();
    return true;
}

bool wall_bounce(const EnemyKind& k, float radius) {
    if (!k.move_blocked(slot_b_frame::kWallGuardMode, radius, {0.0f, 0.0f, 0.0f})) {
        return false;
    }
    k.work.heading = k.bounce_heading();
    return true;
}

void ground_follow(const EnemyKind& k) {
    const EnemyKind::FloorProbe floor = k.probe_floor(0.0f);
    k.object.y = floor.result != 0 ? floor.second : floor.first;
}

void walk_on_ground(const EnemyKind& k) {
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
}

void walk_facing_heading(const EnemyKind& k, float wall_radius) {
    if (contact_turn(k)) {
        k.object.rotation_y = k.work.heading;
    }
    walk_on_ground(k);
    if (wall_bounce(k, wall_radius)) {
        k.object.rotation_y = k.work.heading;
    }
    ground_follow(k);
}

float equation_in(const EnemyKind& k, std::uint32_t site, std::uint32_t fpr, float value) {
    guest_set_fpr_s(k.context(), fpr, value);
    velm_native_enemy_equation_hook(k.rdram(), k.context(), site);
    return guest_fpr_s(k.context(), fpr);
}

std::int32_t turn_direction(const EnemyKind& k, float from, float to, float tolerance) {
    return k.call()
        .f12(from)
        .f14(to)
        .arg_float_bits(tolerance)
        .call_at(game::section03::fn::velm_angle_turn_direction)
        .s_v0();
}

void set_vertical_motion(const EnemyKind& k, float speed, float gravity) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(speed)
        .arg_float_bits(gravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

std::uint32_t fall_and_land(const EnemyKind& k, float fall, float rise) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(fall)
        .arg_float_bits(rise)
        .call_at(game::section03::fn::velm_object_fall_and_land)
        .v0();
}

void play_slot0_sound(const EnemyKind& k, std::uint32_t effect, std::uint32_t parameter) {
    k.call()
        .arg(k.object.address())
        .arg(0u)
        .arg(effect)
        .arg(parameter)
        .call_at(game::section00::fn::velm_object_play_sound);
}

}  // namespace game::stage_overlays
