// The first level's kinds' shared steps.
#include "level_steps.h"

#include "game/section03/object_motion.h"
#include "runtime/guest_frame.h"

namespace game::section07 {

void show_script(const game::stage_overlays::EnemyKind& k, std::uint32_t slot, std::uint32_t script) {
    k.call()
        .arg(k.object.address())
        .arg(slot)
        .arg(script)
        .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
}

void play_in_slot(const game::stage_overlays::EnemyKind& k, std::uint32_t slot, std::uint32_t effect) {
    k.call().arg(k.object.address()).arg(slot).arg(effect).arg(0u).call_at(game::section00::fn::velm_object_play_sound);
}

void pause_animation(const game::stage_overlays::EnemyKind& k, std::uint32_t paused) {
    k.call().arg(k.object.address()).arg(0u).arg(paused).call_at(game::section00::fn::velm_object_part_set_anim_paused);
}

void place_on_ground(const game::stage_overlays::EnemyKind& k) { k.object.y = k.ground_height(); }

void set_velocities(const game::stage_overlays::EnemyKind& k) {
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

float ground_under(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestStackFrame frame{ctx, 8};
    const game::section03::velm_probe_heights heights{GuestMemory{rdram}, frame.local(0)};
    const std::uint32_t found = GuestCall{rdram, ctx}
                                    .arg(record)
                                    .arg(heights.ground.address())
                                    .arg(heights.second.address())
                                    .arg_float_bits(0.0f)
                                    .arg_float_bits(0.0f)
                                    .arg_float_bits(0.0f)
                                    .call_at(game::section03::fn::velm_object_probe_next_position)
                                    .v0();
    return found == 1 ? heights.second : heights.ground;
}

bool turn_back_to(const game::stage_overlays::EnemyKind& k, float heading, std::uint32_t site) {
    constexpr float kTurn = 30.0f;
    const std::int32_t way = k.call()
                                 .f12(k.work.heading)
                                 .f14(heading)
                                 .arg_float_bits(kTurn)
                                 .call_at(game::section03::fn::velm_angle_turn_direction)
                                 .s_v0();
    k.work.heading = k.equation(site, k.wrap(k.work.heading, static_cast<float>(way) * kTurn));
    if (way != 0) {
        return false;
    }
    k.work.heading = k.equation(site, heading);
    return true;
}

std::uint32_t create_here(const game::stage_overlays::EnemyKind& k, std::uint32_t list, float dy) {
    return k.create_group(list, {k.object.x, k.object.y + dy, k.object.z}, k.object.rotation_y);
}

float short_way(float from, float to) {
    float d = to - from;
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

}  // namespace game::section07
