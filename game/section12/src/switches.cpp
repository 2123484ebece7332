// Section 12's switches, kinds 560 and 561.
#include "game/section12/switches.h"

#include "game/section03/contact_handling.h"
#include "game/section12/addresses.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section12;
using game::stage_overlays::StageObject;

using game::stage_overlays::spawn_switch;

void velm_s12_8023EE58(std::uint8_t* rdram, guest_context* ctx) {
    spawn_switch(rdram, ctx, kFirstSwitchList, kFirstSwitchFlag);
}

void velm_s12_8023EF40(std::uint8_t* rdram, guest_context* ctx) {
    spawn_switch(rdram, ctx, kSecondSwitchList, kSecondSwitchFlag);
}

// The player's body on the switch itself (not its child) presses it, once: its flag stays set.
void velm_s12_8023F028(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    game::stage_overlays::press_switch(k, k.work.kind == kFirstSwitchKind ? kFirstSwitchFlag : kSecondSwitchFlag);
}

void velm_s12_8023F1C8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023F1C8, kRomAddress, velm_s12_8023F1C8)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kSwitchSinking) {
        k.call().call(velm_s12_8023F108);
    }
    k.set_vertical_velocity_from_pitch();
}
