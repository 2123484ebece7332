// What the routines of the creature's minions, parts and effects share.
#include "kind_steps.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_orientation.h"
#include "game/stage_overlays/enemy_frame.h"

namespace game::section36 {

using game::stage_overlays::EnemyKind;

void store_scales(const EnemyKind& k, float scale, const ScaleSites& sites) {
    k.object.scale_x = k.equation(sites.first, scale);
    k.object.scale_z = k.equation(sites.second, scale);
    k.object.scale_y = k.equation(sites.third, scale);
}

void store_scales_xyz(const EnemyKind& k, float scale, const ScaleSites& sites) {
    k.object.scale_x = k.equation(sites.first, scale);
    k.object.scale_y = k.equation(sites.second, scale);
    k.object.scale_z = k.equation(sites.third, scale);
}

void set_scales(const EnemyKind& k, float scale) {
    k.object.scale_x = scale;
    k.object.scale_y = scale;
    k.object.scale_z = scale;
}

void live_or_end(const EnemyKind& k, guest_func live, guest_func end) {
    if (k.object.state == game::stage_overlays::kStateFirst) {
        k.call().call(live);
    } else if (k.object.state == game::stage_overlays::kStateDefeated) {
        k.call().call(end);
    }
}

void set_hidden(const EnemyKind& k, std::uint32_t record, bool hidden) {
    k.call().arg(record).arg(0u).arg(hidden ? 1u : 0u).call_at(game::section00::fn::velm_object_part_set_hidden);
}

void set_paused(const EnemyKind& k, bool paused) {
    k.call()
        .arg(k.object.address())
        .arg(0u)
        .arg(paused ? 1u : 0u)
        .call_at(game::section00::fn::velm_object_part_set_anim_paused);
}

void set_animation_rate(const EnemyKind& k, float rate) {
    k.call().arg(k.object.address()).arg_float_bits(rate).call_at(game::section03::fn::velm_object_set_anim_rate);
}

}  // namespace game::section36
