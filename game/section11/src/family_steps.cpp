// The splitting family's growth and the step after its state routines.
#include "family_steps.h"

#include "game/section03/object_motion.h"
#include "runtime/guest_arith.h"

#include <algorithm>

using namespace game::stage_overlays;

namespace game::section11 {

namespace family_steps {
constexpr float kGrowthStep = 5.0f;
constexpr float kAboveGround = 30.0f;
}  // namespace family_steps

void grow(const EnemyKind& k, const FamilyFields& f, const GrowthStep& step) {
    f.timer = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.timer), family_steps::kGrowthStep)));
    const float angle = static_cast<float>(static_cast<double>(f.timer) * k.constant(step.radians));
    const float growth = k.equation(step.growth_site, k.sin(angle));
    f.growth = growth;
    k.object.scale_z = k.equation(step.scale_sites[0], growth);
    k.object.scale_y = k.equation(step.scale_sites[1], growth);
    k.object.scale_x = k.equation(step.scale_sites[2], growth);
    k.work.shadow_size = static_cast<float>(static_cast<double>(growth) * k.constant(step.to_size));
}

void family_post_step(const EnemyKind& k, std::initializer_list<std::int32_t> floating) {
    k.set_scale(k.work.value_float[5]);
    if (std::find(floating.begin(), floating.end(), k.object.state) != floating.end()) {
        return;
    }
    const EnemyKind::FloorProbe floor = k.probe_floor(0.0f);
    k.object.y = (floor.result == 1 ? floor.second : floor.first) + family_steps::kAboveGround;
}

void run_family_behaviour(const EnemyKind& k, std::initializer_list<StateRoutine> states, guest_func down,
                          std::initializer_list<std::int32_t> floating) {
    const std::int32_t state = k.object.state;
    if (state == kStateDefeated) {
        k.call().call(down);
        return;
    }
    run_state_routine(k, states);
    family_post_step(k, floating);
}

}  // namespace game::section11
