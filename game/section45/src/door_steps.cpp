// The steps section 45's sliding and animated doors share.
#include "door_steps.h"

#include "game/section00/service_wrappers.h"
#include "game/section03/object_orientation.h"
#include "game/section45/addresses.h"

namespace game::section45 {

namespace {
// The door's sound starts even while the same effect still plays.
constexpr std::uint32_t kSoundRestarted = 1;
}  // namespace

bool player_near(const game::stage_overlays::StageObject& k, std::uint32_t record, float reach) {
    return k.call()
               .arg(record)
               .arg_float_bits(reach)
               .call_at(game::section03::fn::velm_object_player_within_radius)
               .v0() != 0;
}

void play_door_sound(const game::stage_overlays::StageObject& k) {
    k.call()
        .arg(k.object.address())
        .arg(0u)
        .arg(kDoorSound)
        .arg(kSoundRestarted)
        .call_at(game::section00::fn::velm_object_play_sound);
}

void run_door(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, guest_func routine,
              const DoorStates& states) {
    const game::stage_overlays::StageObject k{rdram, ctx};
    if (k.object_layer_ran(address, kRomAddress, routine)) {
        return;
    }
    switch (k.object.state) {
        case kDoorIdle:
            k.call().call(states.idle);
            break;
        case kDoorOpening:
            k.call().call(states.opening);
            break;
        case kDoorClosing:
            k.call().call(states.closing);
            break;
        default:
            break;
    }
}

}  // namespace game::section45
