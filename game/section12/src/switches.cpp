// Section 12's switches, kinds 560 and 561.
#include "game/section12/switches.h"

#include "game/section03/contact_handling.h"
#include "game/section12/addresses.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section12;
using game::stage_overlays::StageObject;

namespace {

constexpr float kPressedDepth = 20.0f;
constexpr std::uint32_t kPressSound = 224;

void spawn_switch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t flag) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    game::stage_overlays::create_plate_child(k, created);
    if (k.flag_set(flag)) {
        const game::section00::velm_object_record m{k.mem(), created};
        m.y = m.y - kPressedDepth;
    }
}

}  // namespace

void velm_s12_8023EE58(std::uint8_t* rdram, guest_context* ctx) {
    spawn_switch(rdram, ctx, kFirstSwitchList, kFirstSwitchFlag);
}

void velm_s12_8023EF40(std::uint8_t* rdram, guest_context* ctx) {
    spawn_switch(rdram, ctx, kSecondSwitchList, kSecondSwitchFlag);
}

// The player's body on the switch itself (not its child) presses it, once: its flag stays set.
void velm_s12_8023F028(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactTouched ||
        k.mem().s32(game::section03::kHitPart) != game::section03::kNoHitPart) {
        return;
    }
    const std::uint32_t flag = k.work.kind == kFirstSwitchKind ? kFirstSwitchFlag : kSecondSwitchFlag;
    if (k.flag_set(flag)) {
        return;
    }
    k.play_sound(kPressSound);
    k.object.state = kSwitchSinking;
    k.set_flag(flag);
}

void velm_s12_8023F108(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::plate_sank(StageObject{rdram, ctx});
}

void velm_s12_8023F1C8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023F1C8, kRomAddress, velm_s12_8023F1C8)) {
        return;
    }
    if (k.object.state == kSwitchSinking) {
        k.call().call(velm_s12_8023F108);
    }
    k.set_vertical_velocity_from_pitch();
}
