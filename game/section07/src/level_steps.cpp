// The first level's kinds' shared steps.
#include "level_steps.h"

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

bool player_within_flat(const game::stage_overlays::EnemyKind& k, float radius) {
    return k.call()
               .arg(k.object.address())
               .arg_float_bits(radius)
               .call_at(game::section03::fn::velm_object_player_within_xz_radius)
               .v0() != 0;
}

void start_held_animation(const game::stage_overlays::EnemyKind& k, std::uint32_t animation) {
    k.start_animation(k.object.address(), animation);
    k.hold_animation();
}

void pause_animation(const game::stage_overlays::EnemyKind& k, std::uint32_t paused) {
    k.call().arg(k.object.address()).arg(0u).arg(paused).call_at(game::section00::fn::velm_object_part_set_anim_paused);
}

void place_on_ground(const game::stage_overlays::EnemyKind& k) { k.object.y = k.ground_height(); }

void set_velocities(const game::stage_overlays::EnemyKind& k) {
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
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
