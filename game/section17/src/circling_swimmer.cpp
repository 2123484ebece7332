// Section 17's circling swimmer, kind 305.
#include "game/section17/circling_swimmer.h"

#include "game/section17/addresses.h"
#include "game/section17/hook_sites.h"
#include "game/section17/swimmer_trail.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::kStateDefeated;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace circling_swimmer {

constexpr std::int16_t kTrailEntries = 60;
constexpr TrailSites kTrailSites{site::kCirclerTrailXSite, site::kCirclerTrailYSite, site::kCirclerTrailZSite,
                                 site::kCirclerTrailYawSite, site::kCirclerTrailPitchSite};
constexpr float kSwimSpeed = 30.0f;
// The loop is centred on the home: it starts this far along -x.
constexpr float kLoopShift = 250.0f;
constexpr std::int16_t kFirstRunDone = 16;
constexpr std::int16_t kRunLength = 32;
constexpr float kTurnStep = 7.0f;
constexpr float kWiggleStep = 15.0f;
constexpr float kWiggleReach = 25.0f;
constexpr float kRockStep = 10.0f;
constexpr float kRockReach = 20.0f;

// Work halfwords (counter n is +0x34 + 2n) and the wiggle's float (+0x58).
constexpr std::uint32_t kRunCalls = 0;
constexpr std::uint32_t kWigglePhase = 1;
constexpr std::uint32_t kBaseHeading = 2;
constexpr std::uint32_t kRockPhase = 3;
constexpr std::uint32_t kRunLimit = 4;
constexpr std::uint32_t kWiggle = 4;
constexpr std::int16_t kBackward = 180;

// A phase in whole degrees stepped on and wrapped into [0, 360).
std::int16_t stepped_phase(const StageObject& k, std::int16_t phase, float step) {
    return static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase), step)));
}

float wave(const StageObject& k, std::int16_t phase, std::uint32_t factor) {
    return k.sin(static_cast<float>(static_cast<double>(phase) * k.constant(factor)));
}

void turn(const StageObject& k) {
    const auto& w = k.work.counter;
    k.work.heading = game::stage_overlays::equation_in(k, site::kCirclerTurnSite, 2, k.wrap(k.work.heading, kTurnStep));
    const float heading = k.work.heading;
    const bool ended = w[kBaseHeading] != 0 ? heading >= 345.0f : heading >= 165.0f && heading <= 270.0f;
    if (ended) {
        w[kBaseHeading] = w[kBaseHeading] != 0 ? 0 : kBackward;
        w[kWigglePhase] = 0;
        w[kRunCalls] = 0;
    }
}

void run_straight(const StageObject& k) {
    const auto& w = k.work.counter;
    w[kWigglePhase] = stepped_phase(k, w[kWigglePhase], kWiggleStep);
    const auto wiggle = k.work.value_float[kWiggle];
    wiggle = k.equation(site::kWiggleSite, kWiggleReach * wave(k, w[kWigglePhase], kWiggleAngleFactor));
    k.work.heading = k.equation(site::kWiggleHeadingSite, k.wrap(static_cast<float>(w[kBaseHeading]), wiggle));
}

// A full turn's 360 is stored as 0.
float below_full_turn(float angle) { return angle == 360.0f ? 0.0f : angle; }

}  // namespace circling_swimmer

void velm_s17_8023E584(std::uint8_t* rdram, guest_context* ctx) {
    spawn_swimmer(StageObject{rdram, ctx},
                  {kCirclerList, kCirclerSegmentList, kCirclerTailList, circling_swimmer::kTrailEntries, 1, false});
}

void velm_s17_8023E764(std::uint8_t* rdram, guest_context* ctx) { swimmer_contact(StageObject{rdram, ctx}, 0); }

void velm_s17_8023E890(std::uint8_t* rdram, guest_context* ctx) {
    using namespace circling_swimmer;
    const StageObject k{rdram, ctx};
    const auto& w = k.work.counter;
    if (k.first_run()) {
        k.work.speed = kSwimSpeed;
        k.object.x = k.object.x - kLoopShift;
        w[kRunCalls] = kFirstRunDone;
        w[kRunLimit] = kRunLength;
        w[kRockPhase] = 0;
        w[kBaseHeading] = 0;
        w[kWigglePhase] = 0;
        k.work.value_float[kWiggle] = 0.0f;
    }
    w[kRunCalls] = static_cast<std::int16_t>(w[kRunCalls] + 1);
    if (w[kRunCalls] > w[kRunLimit]) {
        turn(k);
    } else {
        run_straight(k);
    }
    w[kRockPhase] = stepped_phase(k, w[kRockPhase], kRockStep);
    k.work.pitch = k.equation(site::kRockSite, kRockReach * wave(k, w[kRockPhase], kRockAngleFactor));
    k.work.pitch = k.equation(site::kRockWrapSite, k.wrap(k.work.pitch, 0.0f));
    k.work.heading = k.equation(site::kCirclerHeadingSite, below_full_turn(k.work.heading));
    k.work.pitch = k.equation(site::kCirclerPitchSite, below_full_turn(k.work.pitch));
    set_velocity_from_heading_pitch(k);
    k.object.rotation_y = k.equation(site::kCirclerYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kCirclerRecordPitchSite, k.work.pitch);
    trail_step(k, kTrailEntries, kTrailSites);
}

void velm_s17_8023EC08(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        start_defeat_jump(k);
        k.work.speed = circling_swimmer::kSwimSpeed;
        k.work.heading = static_cast<float>(k.random_below(360));
    }
    k.set_velocity_from_heading();
    fall_then_go(k);
}

void velm_s17_8023ECF8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8023ECF8, kRomAddress, velm_s17_8023ECF8)) {
        return;
    }
    free_trail_when_shrinking(k);
    game::stage_overlays::run_state_routine(k, {{kStateFirst, velm_s17_8023E890}, {kStateDefeated, velm_s17_8023EC08}});
}
