// Section 12's touch plate (kind 489), its risers (kinds 497 and 498), the slider (kind 499) and
// the object an event flag removes (kind 500).
#include "game/section12/plates_and_risers.h"

#include "game/section03/object_motion.h"
#include "game/section03/world_module.h"
#include "game/section12/addresses.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section12;
using game::stage_overlays::kPlateSinking;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace {

// Work counters: the motion's tick count (+0x34, the plate's touched mark), whether a raised riser
// is coming down (+0x36), and +0x44: the plate's group, the second model's mark, or kind 500's flag.
constexpr std::uint32_t kTicks = 0;
constexpr std::uint32_t kDescending = 1;
constexpr std::uint32_t kTag = 8;

constexpr float kUpPitch = 270.0f;
constexpr float kDownPitch = 90.0f;
constexpr float kPlateRiseSpeed = 10.0f;
constexpr std::int32_t kPlateDepth = 20;
constexpr float kRiserSpeed = 20.0f;
constexpr std::int16_t kGroupOne = 1;
constexpr std::int16_t kGroupTwo = 2;
constexpr float kSlideTurn = 270.0f;
constexpr float kSlideSpeed = 26.0f;
constexpr std::int16_t kSlideEnd = 10;

struct Riser {
    std::uint32_t list;
    float radius;
    float raised_by;  // the height a riser made near the player starts above its spawn point
    std::int16_t ticks;
};
constexpr Riser kGroupOneRiser{kGroupOneRiserList, 900.0f, 240.0f, 12};
constexpr Riser kGroupTwoRiser{kGroupTwoRiserList, 800.0f, 220.0f, 11};

bool player_within(const StageObject& k, std::uint32_t record, float radius) {
    return k.call()
               .arg(record)
               .arg_float_bits(radius)
               .call_at(game::section03::fn::velm_object_player_within_radius)
               .v0() != 0;
}

// The first object of `kind` in pool order from the record `from` on (0: from the first object
// slot on).
std::uint32_t find_kind(const StageObject& k, std::uint32_t from, std::int16_t kind) {
    return k.call()
        .arg(from)
        .arg(static_cast<std::uint32_t>(kind))
        .call_at(game::section03::fn::velm_object_find_by_kind)
        .v0();
}

// Kind 500's flag, 0 tested like any other; a number past the game state's flags (a patched spawn
// point) names no flag, so the object is made and stays.
bool watched_flag_set(const StageObject& k, std::int16_t flag) {
    return (flag == 0 || StageObject::is_event_flag(flag)) && k.flag_set(static_cast<std::uint32_t>(flag));
}

std::int16_t plate_riser_kind(const StageObject& k) {
    return k.work.counter[kTag] == kGroupOne ? kGroupOneRiserKind : kGroupTwoRiserKind;
}

// One more tick of a motion `ticks` long; true on the tick that ends it. A count already past the
// end (a state entered from elsewhere) ends it too.
bool motion_ended(const StageObject& k, std::int16_t ticks) {
    k.work.counter[kTicks] = static_cast<std::int16_t>(k.work.counter[kTicks] + 1);
    return k.work.counter[kTicks] >= ticks;
}

void spawn_riser(std::uint8_t* rdram, guest_context* ctx, const Riser& riser) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, riser.list, false);
    const StageObject k{rdram, ctx};
    if (created != 0 && player_within(k, created, riser.radius)) {
        const game::section00::velm_object_record m{k.mem(), created};
        m.state = kRiserUp;
        m.y = m.y + riser.raised_by;
    }
}

void rise(const StageObject& k, const Riser& riser) {
    if (k.first_run()) {
        k.work.pitch = kUpPitch;
        k.work.vertical_speed = kRiserSpeed;
        k.work.counter[kTicks] = 0;
        k.play_sound_in(kMotionSoundSlot, kMotionSound);
    }
    if (motion_ended(k, riser.ticks)) {
        k.work.first_call = 0;
        k.work.vertical_speed = 0.0f;
        k.object.state = kRiserUp;
        k.stop_sound_in(kMotionSoundSlot);
    }
    k.set_vertical_velocity_from_pitch();
}

// True on the tick the riser lands back on its creation height.
bool stay_up(const StageObject& k, const Riser& riser) {
    if (k.first_run()) {
        k.work.counter[kDescending] = 0;
        k.work.counter[kTicks] = 0;
    }
    if (k.work.counter[kDescending] == 0 && !k.player_within(riser.radius)) {
        k.work.pitch = kDownPitch;
        k.work.vertical_speed = kRiserSpeed;
        k.work.counter[kDescending] = 1;
        k.play_sound_in(kMotionSoundSlot, kMotionSound);
    }
    bool landed = false;
    if (k.work.counter[kDescending] == 1 && motion_ended(k, riser.ticks)) {
        k.object.y = static_cast<float>(k.work.home_y);
        k.work.first_call = 0;
        k.work.vertical_speed = 0.0f;
        k.object.state = kStateFirst;
        k.stop_sound_in(kMotionSoundSlot);
        landed = true;
    }
    k.set_vertical_velocity_from_pitch();
    return landed;
}

void run_riser(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, guest_func self, guest_func rising,
               guest_func up) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(address, kRomAddress, self)) {
        return;
    }
    k.make_second_model_once(kSecondModelFlag);
    if (k.object.state == kRiserRising) {
        k.call().call(rising);
    } else if (k.object.state == kRiserUp) {
        k.call().call(up);
    }
}

}  // namespace

void velm_s12_8023DCB0(std::uint8_t* rdram, guest_context* ctx) { spawn_riser(rdram, ctx, kGroupOneRiser); }

void velm_s12_8023DD84(std::uint8_t* rdram, guest_context* ctx) { rise(StageObject{rdram, ctx}, kGroupOneRiser); }

void velm_s12_8023DE40(std::uint8_t* rdram, guest_context* ctx) { stay_up(StageObject{rdram, ctx}, kGroupOneRiser); }

void velm_s12_8023DF60(std::uint8_t* rdram, guest_context* ctx) {
    run_riser(rdram, ctx, fn::velm_s12_8023DF60, velm_s12_8023DF60, velm_s12_8023DD84, velm_s12_8023DE40);
}

void velm_s12_8023E040(std::uint8_t* rdram, guest_context* ctx) { spawn_riser(rdram, ctx, kGroupTwoRiser); }

void velm_s12_8023E114(std::uint8_t* rdram, guest_context* ctx) { rise(StageObject{rdram, ctx}, kGroupTwoRiser); }

// Landed, the group-two riser also raises the first plate of group two, whatever the plate does.
void velm_s12_8023E1D0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!stay_up(k, kGroupTwoRiser)) {
        return;
    }
    for (std::uint32_t plate = find_kind(k, 0, kPlateKind); plate != 0;
         plate = find_kind(k, plate + game::section03::kObjectRecordSize, kPlateKind)) {
        const game::section00::velm_object_record p{k.mem(), plate};
        if (game::section03::velm_object_work{k.mem(), p.work}.counter[kTag] == kGroupTwo) {
            p.state = kPlateRising;
            return;
        }
    }
}

void velm_s12_8023E330(std::uint8_t* rdram, guest_context* ctx) {
    run_riser(rdram, ctx, fn::velm_s12_8023E330, velm_s12_8023E330, velm_s12_8023E114, velm_s12_8023E1D0);
}

void velm_s12_8023E410(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kPlateList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section00::velm_object_record m{k.mem(), created};
    game::section03::velm_object_work{k.mem(), m.work}.counter[kTag] =
        game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    game::stage_overlays::create_plate_child(k, created);
}

// At rest at the bottom, the plate rises back once its riser is down.
void velm_s12_8023E56C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object.y != static_cast<float>(k.work.home_y - kPlateDepth)) {
        return;
    }
    const std::uint32_t riser = find_kind(k, 0, plate_riser_kind(k));
    if (riser != 0 && game::section00::velm_object_record{k.mem(), riser}.state == kStateFirst) {
        k.object.state = kPlateRising;
        k.work.first_call = 0;
    }
}

void velm_s12_8023E60C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!game::stage_overlays::plate_sank(k)) {
        return;
    }
    const std::uint32_t riser = find_kind(k, 0, plate_riser_kind(k));
    if (riser != 0) {
        game::section00::velm_object_record{k.mem(), riser}.state = kRiserRising;
    }
}

void velm_s12_8023E704(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.vertical_speed = kPlateRiseSpeed;
        k.work.pitch = kUpPitch;
    }
    const float top = static_cast<float>(k.work.home_y);
    if (k.object.y >= top) {
        k.object.y = top;
        k.object.state = kStateFirst;
        k.work.first_call = 0;
        k.work.vertical_speed = 0.0f;
        k.work.counter[kTicks] = 0;
    }
}

void velm_s12_8023E798(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023E798, kRomAddress, velm_s12_8023E798)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s12_8023E56C);
    } else if (k.object.state == kPlateSinking) {
        k.call().call(velm_s12_8023E60C);
    } else if (k.object.state == kPlateRising) {
        k.call().call(velm_s12_8023E704);
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s12_8023E824(std::uint8_t* rdram, guest_context* ctx) {
    if (!StageObject{rdram, ctx}.flag_set(kSlidAwayFlag)) {
        game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kSliderList, false);
    }
}

// Nine ticks along its yaw turned by 270 degrees, then the slider is gone and the trigger resumes.
void velm_s12_8023E8C4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.heading = k.wrap(k.object.rotation_y, kSlideTurn);
        k.work.speed = kSlideSpeed;
        k.work.counter[kTicks] = 0;
        k.play_sound_in(kMotionSoundSlot, kMotionSound);
    }
    if (!motion_ended(k, kSlideEnd)) {
        k.set_velocity_from_heading();
        return;
    }
    k.stop_sound_in(kMotionSoundSlot);
    k.set_flag(kSlidAwayFlag);
    k.report_scene_done();
    k.destroy();
}

void velm_s12_8023E9A8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023E9A8, kRomAddress, velm_s12_8023E9A8)) {
        return;
    }
    k.make_second_model_once(kSecondModelFlag);
    if (k.object.state == kSliding) {
        k.call().call(velm_s12_8023E8C4);
    }
}

void velm_s12_8023EA5C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::int16_t flag = game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    if (watched_flag_set(k, flag)) {
        return;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kFlagObjectList, false);
    if (created != 0) {
        const game::section00::velm_object_record m{k.mem(), created};
        game::section03::velm_object_work{k.mem(), m.work}.counter[kTag] = flag;
    }
}

void velm_s12_8023EB18(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s12_8023EB18, kRomAddress, velm_s12_8023EB18)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (watched_flag_set(k, k.work.counter[kTag])) {
        k.destroy();
    }
}
