// The routines the slot-C overlays of sections 6, 12 and 46 share.
#include "game/stage_overlays/shared_stage_objects.h"

#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/stage_overlays/stage_object.h"

using game::stage_overlays::StageObject;

namespace {

constexpr std::int16_t kPlateUntouched = 0;
constexpr std::uint32_t kTouchSound = 224;
constexpr float kPlateSinkSpeed = 10.0f;
constexpr float kDownPitch = 90.0f;
constexpr std::int32_t kPlateDepth = 20;
constexpr float kPressedDepth = 20.0f;

}  // namespace

namespace game::stage_overlays {

bool plate_sank(const StageObject& k) {
    if (k.first_run()) {
        k.work.vertical_speed = kPlateSinkSpeed;
        k.work.pitch = kDownPitch;
        k.create_group_here(game::section03::kPlateEffectList);
    }
    const float landing = static_cast<float>(k.work.home_y - kPlateDepth);
    if (k.object.y > landing) {
        return false;
    }
    k.object.y = landing;
    k.object.state = kStateFirst;
    k.work.vertical_speed = 0.0f;
    k.work.first_call = 0;
    return true;
}

void create_plate_child(const StageObject& k, std::uint32_t plate) {
    const game::section00::velm_object_record r{k.mem(), plate};
    k.call()
        .arg(plate)
        .arg(0u)
        .arg(game::section03::kPlateChildList)
        .arg_float_bits(r.x)
        .arg_float_bits(r.y)
        .arg_float_bits(r.z)
        .arg_float_bits(r.rotation_y)
        .call_at(game::section03::fn::velm_object_create_child);
}

void spawn_switch(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t flag) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    create_plate_child(k, created);
    if (k.flag_set(flag)) {
        const game::section00::velm_object_record m{k.mem(), created};
        m.y = m.y - kPressedDepth;
    }
}

void press_switch(const StageObject& k, std::uint32_t flag) {
    if (k.contact_code() != kContactTouched || k.mem().s32(game::section03::kHitPart) != game::section03::kNoHitPart ||
        k.flag_set(flag)) {
        return;
    }
    k.play_sound(kTouchSound);
    k.object.state = kSwitchSinking;
    k.set_flag(flag);
}

}  // namespace game::stage_overlays

void velm_s12_8023F108(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::plate_sank(StageObject{rdram, ctx});
}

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
