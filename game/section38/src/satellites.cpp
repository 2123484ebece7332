// Section 38's satellites: the twin creature's (game/stage_overlays/twin_satellites.h) on this
// section's data.
#include "game/section38/satellites.h"

#include "game/section38/addresses.h"
#include "game/section38/hook_sites.h"
#include "game/stage_overlays/twin_satellites.h"

using namespace game::stage_overlays;

namespace game::section38 {
namespace {

const TwinSatellites& twin_satellites() {
    static constexpr TwinSatellites kSatellites{
        .rom = kRomAddress,
        .design = TwinSatelliteDesign::kFormation,
        .behaviour = {fn::velm_s38_remaining_80221A1C, velm_s38_remaining_80221A1C},
        .states = JumpTable{"velm_s38_remaining_80221A1C", kSatelliteStateJump, kSatelliteStateTable, 10, kRamAddress,
                            kCodeEnd},
        .state_routines = {{{fn::velm_s38_k467_formation, velm_s38_k467_formation},
                            {fn::velm_s38_k467_delay, velm_s38_k467_delay},
                            {fn::velm_s38_k467_strike, velm_s38_k467_strike},
                            {fn::velm_s38_k467_circle, velm_s38_k467_circle},
                            {0, nullptr}}},
        .release = {fn::velm_s38_k467_release, velm_s38_k467_release},
        .strike_factor = kStrikeFactor,
        .circle_factor = kCircleAngleFactor,
        .bob_factor = kBobFactor,
        .shot_list = kSatelliteShotList,
        .face_yaw_site = site::kSatelliteFaceYawSite,
        .face_pitch_site = site::kSatelliteFacePitchSite,
        .strike_yaw_site = site::kSatelliteStrikeYawSite,
        .strike_pitch_site = site::kSatelliteStrikePitchSite,
        .bob_site = site::kSatelliteBobSite,
        .bob_height_site = site::kSatelliteBobHeightSite};
    return kSatellites;
}

}  // namespace
}  // namespace game::section38

using game::section38::twin_satellites;

void velm_s38_k467_formation(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_formation(twin_satellites(), rdram, ctx);
}

void velm_s38_k467_delay(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_delay(twin_satellites(), rdram, ctx);
}

void velm_s38_k467_strike(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_strike(twin_satellites(), rdram, ctx);
}

void velm_s38_k467_circle(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_circle(twin_satellites(), rdram, ctx);
}

void velm_s38_k467_release(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_release(twin_satellites(), rdram, ctx);
}

void velm_s38_remaining_80221A1C(std::uint8_t* rdram, guest_context* ctx) {
    twin_satellite_update(twin_satellites(), rdram, ctx);
}
