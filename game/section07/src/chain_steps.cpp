// The chain's creatures' shared steps.
#include "chain_steps.h"

#include "game/section00/object_parts.h"
#include "game/section03/world_module.h"
#include "game/section07/first_creature.h"
#include "level_steps.h"

namespace game::section07 {

namespace chain_steps_file {
constexpr float kFacePlayerTurn = 30.0f;
constexpr float kEffectBelow = 45.0f;
constexpr std::int16_t kNextAt = 35;
constexpr std::int16_t kGoneAfter = 54;
constexpr float kSpinStep = 5.0f;
constexpr std::int16_t kGoneAbove = 2000;

// True on the tick the creature is gone.
bool transform(const game::stage_overlays::EnemyKind& k, const Reaction& r) {
    const auto ticks = k.work.counter[1];
    ticks = static_cast<std::int16_t>(ticks + 1);
    if (ticks == kNextAt) {
        const std::uint32_t next = create_here(k, r.next_list, 0.0f);
        if (next != 0) {
            k.call()
                .arg(next)
                .arg(2u)
                .arg(r.next_script)
                .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
        }
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_hidden);
    }
    if (ticks <= kGoneAfter) {
        return false;
    }
    velm_stage_progress(k.mem()) = r.progress_after;
    velm_reaction_count(k.mem()) = 0;
    k.destroy();
    return true;
}
}  // namespace chain_steps_file

bool face_and_return(const game::stage_overlays::EnemyKind& k, float back_to, std::uint32_t heading_site,
                     std::uint32_t yaw_site) {
    using namespace chain_steps_file;
    const auto step = k.work.counter[0];
    if (step == 0) {
        k.work.heading = k.turn_toward_player(kFacePlayerTurn);
        if (k.call().call_at(game::section03::fn::velm_world_message_pending).v0() == 0) {
            step = 1;
        }
    }
    const bool back = step == 1 && turn_back_to(k, back_to, heading_site);
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
    return back;
}

bool fly_off(const game::stage_overlays::EnemyKind& k, const GuestField<float>& scale, const FlyOff& f) {
    using namespace chain_steps_file;
    k.object.rotation_y = k.equation(f.spin_site, k.wrap(k.object.rotation_y, kSpinStep));
    k.work.vertical_speed = k.equation(f.rise_site, static_cast<float>(k.work.vertical_speed + k.constant(f.growth)));
    if (k.object.y <= static_cast<float>(k.work.home_y + kGoneAbove)) {
        return false;
    }
    scale = k.equation(f.shrink_site, static_cast<float>(scale - k.constant(f.shrink)));
    k.set_scale(scale);
    if (k.constant(f.shrink) > static_cast<double>(scale.get())) {
        k.destroy();
        return true;
    }
    return false;
}

void react(const game::stage_overlays::EnemyKind& k, const Reaction& r) {
    using namespace chain_steps_file;
    const auto step = k.work.counter[0];
    const auto back_to = k.work.value_float[4];
    if (k.first_run()) {
        k.work.counter[1] = 0;
        step = 0;
        k.work.heading = k.object.rotation_y.get();
        back_to = k.object.rotation_y.get();
        k.start_animation(k.object.address(), 3);
        velm_reaction_count(k.mem()) = static_cast<std::uint16_t>(velm_reaction_count(k.mem()) + 1);
    }
    if (step == 0) {
        k.work.heading = k.turn_toward_player(kFacePlayerTurn);
        if (k.animation_ended()) {
            if (velm_reaction_count(k.mem()) < r.transform_at) {
                step = 1;
            } else {
                show_script(k, 2, r.transform_script);
                create_here(k, kTransformEffectList, -kEffectBelow);
                step = 2;
            }
        }
    } else if (step == 1) {
        if (turn_back_to(k, back_to, r.heading_site)) {
            k.enter(r.state_after);
        }
    } else if (step == 2 && transform(k, r)) {
        return;
    }
    k.object.rotation_y = k.equation(r.yaw_site, k.work.heading);
}

}  // namespace game::section07
