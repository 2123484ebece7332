// Object kinds 493 and 494, the vanishing objects: one plan, told apart by their constants, flag
// and site.
#include "game/section13/vanishing_objects.h"

#include "game/section13/addresses.h"
#include "game/section13/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section13;
using namespace game::stage_overlays;

namespace vanishing_objects {

struct Vanishing {
    std::uint32_t shrink_step;
    std::uint32_t end;
    std::uint32_t flag;
    std::uint32_t site;
};

constexpr Vanishing kKind493{kKind493ShrinkStep, kKind493End, kKind493GoneFlag, site::kKind493ShrinkSite};
constexpr Vanishing kKind494{kKind494ShrinkStep, kKind494End, kKind494GoneFlag, site::kKind494ShrinkSite};

// From 1.0 down by a step a frame, the first step in the entry frame; below the end the object
// sets its flag, tells the trigger layer and goes.
void vanish(const StageObject& k, const Vanishing& v) {
    const GuestField<float> scale = k.work.value_float[4];
    if (k.first_run()) {
        scale = 1.0f;
    }
    scale = k.equation(v.site, static_cast<float>(static_cast<double>(scale) - k.constant(v.shrink_step)));
    k.set_scale(scale);
    if (static_cast<double>(scale) < k.constant(v.end)) {
        k.set_flag(v.flag);
        // velm_trigger_set_found_object(1): the trigger word the area triggers compare.
        k.report_scene_done();
        k.destroy();
    }
}

}  // namespace vanishing_objects

void velm_s13_kind493_state100(std::uint8_t* rdram, guest_context* ctx) {
    vanishing_objects::vanish(StageObject{rdram, ctx}, vanishing_objects::kKind493);
}

// The idle state 1 is the section's empty routine.
void velm_s13_kind493_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s13_kind493_behaviour, kRomAddress, velm_s13_kind493_behaviour)) {
        return;
    }
    run_state_routine(k, {{kVanishing, velm_s13_kind493_state100}});
}

void velm_s13_kind494_state100(std::uint8_t* rdram, guest_context* ctx) {
    vanishing_objects::vanish(StageObject{rdram, ctx}, vanishing_objects::kKind494);
}

void velm_s13_kind494_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s13_kind494_behaviour, kRomAddress, velm_s13_kind494_behaviour)) {
        return;
    }
    run_state_routine(k, {{kVanishing, velm_s13_kind494_state100}});
}
