// Section 34's satellites: the twin creature's (game/stage_overlays/twin_satellites.h) on this
// section's data.
#include "game/section34/satellites.h"

#include "game/section34/addresses.h"
#include "game/section34/hook_sites.h"
#include "game/stage_overlays/twin_satellites.h"

using namespace game::stage_overlays;

namespace game::section34 {
namespace {

const TwinSatellites& twin_satellites() {
    static constexpr TwinSatellites kSatellites{
        .rom = kRomAddress,
        .design = TwinSatelliteDesign::kSwoopAndTurns,
        .behaviour = {fn::velm_s34_remaining_80221FE4, velm_s34_remaining_80221FE4},
        .states = JumpTable{"velm_s34_remaining_80221FE4", kSatelliteStateJump, kSatelliteStateTable, 10, kRamAddress,
                            kCodeEnd},
        .state_routines = {{{fn::velm_s34_k423_swoop, velm_s34_k423_swoop},
                            {fn::velm_s34_k423_wait_turn, velm_s34_k423_wait_turn},
                            {fn::velm_s34_k423_strike, velm_s34_k423_strike},
                            {fn::velm_s34_k423_regroup, velm_s34_k423_regroup},
                            {fn::velm_s34_k423_circle, velm_s34_k423_circle}}},
        .release = {0, nullptr},
        .strike_factor = kStrikeFactor,
        .circle_factor = kCircleAngleFactor,
        .bob_factor = kBobFactor,
        .shot_list = kSatelliteShotList,
        .face_yaw_site = 0,
        .face_pitch_site = 0,
        .strike_yaw_site = site::kSatelliteStrikeYawSite,
        .strike_pitch_site = site::kSatelliteStrikePitchSite,
        .bob_site = site::kSatelliteBobSite,
        .bob_height_site = site::kSatelliteBobHeightSite};
    return kSatellites;
}

}  // namespace
}  // namespace game::section34

using game::section34::twin_satellites;

void velm_s34_k423_swoop(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_swoop(twin_satellites(), rdram, ctx);
}

void velm_s34_k423_wait_turn(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_wait_turn(twin_satellites(), rdram, ctx);
}

void velm_s34_k423_strike(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_strike(twin_satellites(), rdram, ctx);
}

void velm_s34_k423_regroup(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_regroup(twin_satellites(), rdram, ctx);
}

void velm_s34_k423_circle(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_circle(twin_satellites(), rdram, ctx);
}

void velm_s34_remaining_80221FE4(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_update(twin_satellites(), rdram, ctx);
}
