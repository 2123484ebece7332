// Section 19's target (kind 505), hidden object (kind 506), turning object (kind 565) and bobbing
// object (kind 566).
#include "game/section19/flag_objects.h"

#include "game/section03/object_pool.h"
#include "game/section19/addresses.h"
#include "game/section19/hook_sites.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section19;
using game::stage_overlays::StageObject;

namespace {

// Work +0x44: the target's flag; the turning object's rate in degrees a tick.
constexpr std::uint32_t kOwnFlag = 8;
constexpr std::uint32_t kTurnRate = 8;
// Work +0x34: the bobbing object's tick counter, which stops it at 25 and turns it at 50.
constexpr std::uint32_t kBobTicks = 0;
constexpr std::int16_t kBobRest = 25;
constexpr std::int16_t kBobTurn = 50;
constexpr float kBobSpeed = 10.0f;
constexpr float kUpwards = 270.0f;
constexpr float kReversed = 180.0f;
// The target's variants: the flag each sets; any other variant watches flag 0.
constexpr std::int16_t kFirstTarget = 1;
constexpr std::int16_t kSecondTarget = 2;

bool both_flags_set(const StageObject& k) { return k.flag_set(kFirstTargetFlag) && k.flag_set(kSecondTargetFlag); }

game::section03::velm_object_work work_of(const StageObject& k, std::uint32_t record) {
    return {k.mem(), game::section00::velm_object_record{k.mem(), record}.work};
}

}  // namespace

// The target: the flag of its variant, its animation 0 shown at once when that flag is set already.
void velm_s19_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kTargetList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const std::int16_t variant =
        game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
    const game::section03::velm_object_work w = work_of(k, created);
    w.counter[kOwnFlag] = static_cast<std::int16_t>(variant == kFirstTarget    ? kFirstTargetFlag
                                                    : variant == kSecondTarget ? kSecondTargetFlag
                                                                               : 0);
    if (k.flag_set(static_cast<std::uint32_t>(w.counter[kOwnFlag].get()))) {
        k.start_animation(created, 0);
    }
}

// A spinning shot that leaves the target hit points sets its flag once: animation 0 and the sound.
void velm_s19_8023D7B0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactHit) {
        return;
    }
    const auto flag = static_cast<std::uint32_t>(k.work.counter[kOwnFlag].get());
    if (k.flag_set(flag) || k.work.contact_type != kTargetShot) {
        return;
    }
    k.start_animation(k.object.address(), 0);
    k.set_flag(flag);
    k.play_sound(kTargetSound);
}

void velm_s19_8023D840(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    (void)k.object_layer_ran(fn::velm_s19_8023D840, kRomAddress, velm_s19_8023D840);
}

void velm_s19_8023D848(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created =
        game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kHiddenObjectList, false);
    if (created != 0) {
        StageObject{rdram, ctx}.set_part_hidden(created, 0, true);
    }
}

// Hidden until both flags are set, then shown for good (the started byte keeps it so).
void velm_s19_8023D8E4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s19_8023D8E4, kRomAddress, velm_s19_8023D8E4)) {
        return;
    }
    if (k.work.first_call == 0 && both_flags_set(k)) {
        k.set_part_hidden(false);
        k.work.first_call = 1;
    }
}

// The turning object's rate, the spawn point's first parameter, is fixed at its creation: 0 unless
// both flags are set then.
void velm_s19_8023DD2C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created =
        game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kTurningObjectList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const std::int16_t rate = game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter[1];
    work_of(k, created).counter[kTurnRate] = both_flags_set(k) ? rate : std::int16_t{0};
}

void velm_s19_8023DDF4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s19_8023DDF4, kRomAddress, velm_s19_8023DDF4)) {
        return;
    }
    k.object.rotation_z =
        k.equation(site::kTurnSite, k.wrap(k.object.rotation_z, static_cast<float>(k.work.counter[kTurnRate].get())));
}

void velm_s19_8023DE3C(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kBobbingObjectList, false);
}

// 24 ticks at 10 units a tick, up first, then 25 at rest, then the other way.
void velm_s19_8023DEC4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s19_8023DEC4, kRomAddress, velm_s19_8023DEC4)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kBobTicks] = 0;
        k.work.vertical_speed = kBobSpeed;
        k.work.pitch = kUpwards;
    }
    const auto ticks = static_cast<std::int16_t>(k.work.counter[kBobTicks] + 1);
    k.work.counter[kBobTicks] = ticks;
    if (ticks == kBobRest) {
        k.work.vertical_speed = 0.0f;
    } else if (ticks >= kBobTurn) {
        k.work.vertical_speed = kBobSpeed;
        k.work.pitch = k.wrap(k.work.pitch, kReversed);
        k.work.counter[kBobTicks] = 1;
    }
    k.set_vertical_velocity_from_pitch();
}
