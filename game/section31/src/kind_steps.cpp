// The shrinking defeat, the animations' halfword, the ground under a flier and the states' dispatch.
#include "kind_steps.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "runtime/guest_frame.h"

namespace game::section31 {

void set_mouth(const game::stage_overlays::EnemyKind& k, Mouth mouth) {
    k.call().arg(k.object.address()).arg(mouth).call_at(game::section03::fn::velm_object_work_set_hword_22);
}

float ground_under(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    const auto probe = game::stage_overlays::probe_collision_at(rdram, ctx, record, 0.0f);
    return probe.result != 0 ? probe.second : probe.first;
}

void shrink_away(const game::stage_overlays::EnemyKind& k, const ShrinkAway& s) {
    if (k.first_run()) {
        k.stop();
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_paused);
    }
    const auto scale = static_cast<double>(k.object.scale_x.get());
    if (k.constant(s.last_scale) <= scale) {
        const auto smaller = static_cast<float>(scale - scale * k.constant(s.share));
        k.object.scale_x = k.equation(s.x_site, smaller);
        k.object.scale_z = k.equation(s.z_site, k.object.scale_x);
        k.object.scale_y = k.equation(s.y_site, k.object.scale_x);
    } else {
        k.destroy();
    }
}

void run_states(const game::stage_overlays::EnemyKind& k, const StateRoutines& r) {
    if (k.object.state == 1) {
        k.call().call(r.first);
    } else if (k.object.state == 2) {
        k.call().call(r.second);
    } else if (k.object.state == game::stage_overlays::kStateDefeated) {
        k.call().call(r.defeat);
    }
}

}  // namespace game::section31
