// Section 48's bobbing objects (kinds 550, 551, 553, 554 and 571) and the flag-117 switch (kind
// 552).
#include "game/section48/bobbing_objects.h"

#include "game/section48/addresses.h"
#include "game/section48/hook_sites.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"
#include "struck_pose.h"

#include <cstdint>

using namespace game::section48;
using game::stage_overlays::spawn_group_at_spawn_point;
using game::stage_overlays::StageObject;

namespace {

// Work: the phase in whole degrees (+0x34) and, for kinds 553 and 554, the frames held at the top
// (+0x36).
constexpr std::uint32_t kPhase = 0;
constexpr std::uint32_t kHeldFrames = 1;
constexpr std::int16_t kTopPhase = 90;
constexpr std::int16_t kFramesAtTop = 20;
constexpr float kSwitchPitch = 90.0f;

// Each bobbing kind's sine about its absolute centre height.
struct Bob {
    float centre;
    float amplitude;
    float step;
    std::uint32_t factor;
    std::uint32_t site;
};
constexpr Bob kFlagBob{-550.0f, 150.0f, 5.0f, kFlagBobberFactor, site::kFlagBobberHeightSite};
constexpr Bob kBob{-550.0f, 150.0f, 5.0f, kBobberFactor, site::kBobberHeightSite};
constexpr Bob kRestingBob{-400.0f, 350.0f, 3.0f, kRestingBobberFactor, site::kRestingBobberHeightSite};
constexpr Bob kDeepBob{-650.0f, 400.0f, 3.0f, kDeepBobberFactor, site::kDeepBobberHeightSite};

void advance(const StageObject& k, const Bob& b) {
    k.work.counter[kPhase] =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(k.work.counter[kPhase].get()), b.step)));
}

// The height from the phase: the centre stored, then the sine's share added, handed to the native
// layer first.
void set_height(const StageObject& k, const Bob& b) {
    k.object.y = b.centre;
    const float s = k.sin(static_cast<float>(static_cast<double>(k.work.counter[kPhase].get()) * k.constant(b.factor)));
    k.object.y = k.equation_in(b.site, 2, b.amplitude * s + k.object.y);
}

// Kinds 550 (once started), 551 and 571: from phase 0 the phase advances, then the height follows.
void bob(const StageObject& k, const Bob& b) {
    if (k.first_run()) {
        k.work.counter[kPhase] = 0;
    }
    advance(k, b);
    set_height(k, b);
}

}  // namespace

void velm_s48_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kFlagBobberList, false);
}

// Waiting where it was made until flag 117 is set.
void velm_s48_8023D758(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.flag_set(kBobbingFlag)) {
        k.object.state = kStarted;
    }
}

void velm_s48_8023D788(std::uint8_t* rdram, guest_context* ctx) { bob(StageObject{rdram, ctx}, kFlagBob); }

void velm_s48_8023D85C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s48_8023D85C, kRomAddress, velm_s48_8023D85C)) {
        return;
    }
    if (k.object.state == game::stage_overlays::kStateFirst) {
        k.call().call(velm_s48_8023D758);
    } else if (k.object.state == kStarted) {
        k.call().call(velm_s48_8023D788);
    }
}

void velm_s48_8023D8B0(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kBobberList, false);
}

void velm_s48_8023D938(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s48_8023D938, kRomAddress, velm_s48_8023D938)) {
        return;
    }
    bob(k, kBob);
}

// The switch lies flat; made once struck, it shows its struck pose from the start.
void velm_s48_8023DA0C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kFlagSwitchList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    k.start_sprite_anim(created, 2, kFlagSwitchScript);
    game::section00::velm_object_record{k.mem(), created}.rotation_x = kSwitchPitch;
    if (k.flag_set(kBobbingFlag)) {
        show_struck_pose(k, created, kFlagSwitchStruckScript);
    }
}

// The first hit that leaves the switch hit points strikes it: flag 117 set for good.
void velm_s48_8023DB14(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactHit || k.flag_set(kBobbingFlag)) {
        return;
    }
    show_struck_pose(k, k.object.address(), kFlagSwitchStruckScript);
    k.play_sound(kSwitchStruckSound);
    k.set_flag(kBobbingFlag);
}

void velm_s48_8023DBBC(std::uint8_t* rdram, guest_context* ctx) {
    (void)StageObject{rdram, ctx}.object_layer_ran(fn::velm_s48_8023DBBC, kRomAddress, velm_s48_8023DBBC);
}

void velm_s48_8023DBC4(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kRestingBobberList, false);
}

void velm_s48_8023DC44(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kSecondRestingBobberList, false);
}

// From phase 0 the height follows the phase, which rests at the top (90) for 20 frames: 19 held
// and the one that advances.
void velm_s48_8023DCCC(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s48_8023DCCC, kRomAddress, velm_s48_8023DCCC)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kHeldFrames] = 0;
        k.work.counter[kPhase] = 0;
    }
    set_height(k, kRestingBob);
    if (k.work.counter[kPhase] == kTopPhase) {
        k.work.counter[kHeldFrames] = static_cast<std::int16_t>(k.work.counter[kHeldFrames] + 1);
        if (k.work.counter[kHeldFrames] < kFramesAtTop) {
            return;
        }
        k.work.counter[kHeldFrames] = 0;
    }
    advance(k, kRestingBob);
}

void velm_s48_8023E1CC(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kDeepBobberList, false);
}

void velm_s48_8023E254(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s48_8023E254, kRomAddress, velm_s48_8023E254)) {
        return;
    }
    bob(k, kDeepBob);
}
