// The routines the slot-C overlays of sections 6 and 12 share.
#include "game/stage_overlays/shared_stage_objects.h"

#include "game/section03/contact_handling.h"
#include "game/stage_overlays/stage_object.h"

using game::stage_overlays::StageObject;

namespace {

constexpr std::int16_t kPlateUntouched = 0;
constexpr std::uint32_t kTouchSound = 224;

}  // namespace

void velm_s6_8023E3AC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
    }
    k.object.y = k.ground_height();
}

void velm_s6_8023E7C8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactTouched ||
        k.mem().s32(game::section03::kHitPart) != game::section03::kNoHitPart || k.work.counter[0] != kPlateUntouched) {
        return;
    }
    k.play_sound(kTouchSound);
    k.object.state = game::stage_overlays::kPlateSinking;
    k.work.counter[0] = game::stage_overlays::kPlateTouched;
}
