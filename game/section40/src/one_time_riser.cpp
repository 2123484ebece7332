// Object kind 579, the one-time riser.
#include "game/section40/one_time_riser.h"

#include "game/section40/addresses.h"
#include "game/section40/shared_routines.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section40;
using namespace game::stage_overlays;

namespace one_time_riser {

constexpr float kUp = 270.0f;
constexpr float kRiseSpeed = 25.0f;
constexpr std::int16_t kGoneFrame = 12;
constexpr std::uint32_t kRiseSoundSlot = 2;
constexpr std::uint32_t kRiseSound = 237;

}  // namespace one_time_riser

// Rising 25 a frame in frames 1 to 11; in frame 12 its flag is set, the trigger told and it is gone.
void velm_s40_kind579_state100(std::uint8_t* rdram, guest_context* ctx) {
    using namespace one_time_riser;
    const StageObject k{rdram, ctx};
    const GuestField<std::int16_t> timer = k.work.counter[0];
    if (k.first_run()) {
        k.work.pitch = kUp;
        k.work.vertical_speed = kRiseSpeed;
        timer = 0;
        k.play_sound_in(kRiseSoundSlot, kRiseSound);
    }
    timer = static_cast<std::int16_t>(timer + 1);
    if (timer < kGoneFrame) {
        k.set_vertical_velocity_from_pitch();
    } else if (timer == kGoneFrame) {
        k.stop_sound_in(kRiseSoundSlot);
        k.set_flag(kRiserGoneFlag);
        // velm_trigger_set_found_object: the trigger word the area triggers compare.
        k.report_scene_done();
        k.destroy();
    }
}

void velm_s40_kind579_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s40_kind579_behaviour, kRomAddress, velm_s40_kind579_behaviour)) {
        return;
    }
    run_state_routine(k, {{kRiserStarted, velm_s40_kind579_state100}});
}
