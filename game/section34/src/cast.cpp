// Section 34's small kinds: the twin creature's cast (game/stage_overlays/twin_cast.h) on this
// section's data.
#include "game/section34/cast.h"

#include "game/section34/addresses.h"
#include "game/section34/hook_sites.h"
#include "game/stage_overlays/twin_cast.h"

using namespace game::stage_overlays;

namespace game::section34 {
namespace {

const TwinCast& twin_cast() {
    static constexpr TwinCast kCast{.number = kSectionNumber,
                                    .rom = kRomAddress,
                                    .side_piece = {fn::velm_s34_k420_update, velm_s34_k420_update},
                                    .side_piece_show = {fn::velm_s34_k420_show, velm_s34_k420_show},
                                    .show_frame_test = kShowFrameTest,
                                    .fixed_side_piece = {fn::velm_s34_k421_update, velm_s34_k421_update},
                                    .tethered = {fn::velm_s34_k415_update, velm_s34_k415_update},
                                    .glow = {fn::velm_s34_k425_update, velm_s34_k425_update},
                                    .glow_fade_in = {fn::velm_s34_k425_fade_in, velm_s34_k425_fade_in},
                                    .glow_fade_out = {fn::velm_s34_k425_fade_out, velm_s34_k425_fade_out},
                                    .glow_script = kGlowScript,
                                    .glow_growth = kGlowGrowth,
                                    .glow_shrink = kGlowShrink,
                                    .glow_growth_site = site::kGlowGrowthSite,
                                    .glow_shrink_site = site::kGlowShrinkSite,
                                    .seeker = {fn::velm_s34_k422_update, velm_s34_k422_update},
                                    .seeker_flight = {fn::velm_s34_k422_flight, velm_s34_k422_flight},
                                    .seeker_script = kSeekerScript,
                                    .seeker_heading_site = site::kSeekerHeadingSite,
                                    .seeker_yaw_site = site::kSeekerYawSite,
                                    .straight_shot = {fn::velm_s34_k424_update, velm_s34_k424_update},
                                    .ground_runner = {fn::velm_s34_k419_update, velm_s34_k419_update},
                                    .puff = {fn::velm_s34_k416_update, velm_s34_k416_update},
                                    .puff_shrink = kPuffShrink,
                                    .puff_growth = kPuffGrowth,
                                    .puff_part_scale_site = site::kPuffPartScaleSite,
                                    .puff_scale_x_site = site::kPuffScaleXSite,
                                    .puff_scale_z_site = site::kPuffScaleZSite,
                                    .puff_scale_y_site = site::kPuffScaleYSite,
                                    .debris = {fn::velm_s34_k418_update, velm_s34_k418_update},
                                    .debris_fall = {fn::velm_s34_k418_fall, velm_s34_k418_fall},
                                    .debris_tip_site = site::kDebrisTipSite,
                                    .burst = {fn::velm_s34_k427_update, velm_s34_k427_update},
                                    .burst_script = kBurstScript,
                                    .burst_shrink = kBurstShrink,
                                    .burst_scale_site = site::kBurstScaleSite,
                                    .final_destination = TwinFinalDestination::kArea370,
                                    .sized_one_shot = {fn::velm_s34_k426_update, velm_s34_k426_update},
                                    .sized_factor = kSizedFactor};
    return kCast;
}

}  // namespace
}  // namespace game::section34

using game::section34::twin_cast;

void velm_s34_k415_update(std::uint8_t* rdram, guest_context* ctx) { twin_tethered_update(twin_cast(), rdram, ctx); }

void velm_s34_k416_update(std::uint8_t* rdram, guest_context* ctx) { twin_puff_update(twin_cast(), rdram, ctx); }

void velm_s34_k418_fall(std::uint8_t* rdram, guest_context* ctx) { twin_debris_fall(twin_cast(), rdram, ctx); }

void velm_s34_k418_update(std::uint8_t* rdram, guest_context* ctx) { twin_debris_update(twin_cast(), rdram, ctx); }

void velm_s34_k419_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_ground_runner_update(twin_cast(), rdram, ctx);
}

void velm_s34_k420_show(std::uint8_t* rdram, guest_context* ctx) { twin_side_piece_show(twin_cast(), rdram, ctx); }

void velm_s34_k420_update(std::uint8_t* rdram, guest_context* ctx) { twin_side_piece_update(twin_cast(), rdram, ctx); }

void velm_s34_k421_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_fixed_side_piece_update(twin_cast(), rdram, ctx);
}

void velm_s34_k422_flight(std::uint8_t* rdram, guest_context* ctx) { twin_seeker_flight(twin_cast(), rdram, ctx); }

void velm_s34_k422_update(std::uint8_t* rdram, guest_context* ctx) { twin_seeker_update(twin_cast(), rdram, ctx); }

void velm_s34_k424_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_straight_shot_update(twin_cast(), rdram, ctx);
}

void velm_s34_k425_fade_in(std::uint8_t* rdram, guest_context* ctx) { twin_glow_fade_in(twin_cast(), rdram, ctx); }

void velm_s34_k425_fade_out(std::uint8_t* rdram, guest_context* ctx) { twin_glow_fade_out(twin_cast(), rdram, ctx); }

void velm_s34_k425_update(std::uint8_t* rdram, guest_context* ctx) { twin_glow_update(twin_cast(), rdram, ctx); }

void velm_s34_k426_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_sized_one_shot_update(twin_cast(), rdram, ctx);
}

void velm_s34_k427_update(std::uint8_t* rdram, guest_context* ctx) { twin_burst_update(twin_cast(), rdram, ctx); }
