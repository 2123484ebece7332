// Section 38's small kinds: the twin creature's cast (game/stage_overlays/twin_cast.h) on this
// section's data.
#include "game/section38/cast.h"

#include "game/section38/addresses.h"
#include "game/section38/hook_sites.h"
#include "game/stage_overlays/twin_cast.h"

using namespace game::stage_overlays;

namespace game::section38 {
namespace {

const TwinCast& twin_cast() {
    static constexpr TwinCast kCast{.number = kSectionNumber,
                                    .rom = kRomAddress,
                                    .side_piece = {fn::velm_s38_k464_update, velm_s38_k464_update},
                                    .side_piece_show = {fn::velm_s38_k464_show, velm_s38_k464_show},
                                    .show_frame_test = kShowFrameTest,
                                    .fixed_side_piece = {fn::velm_s38_k465_update, velm_s38_k465_update},
                                    .tethered = {fn::velm_s38_k459_update, velm_s38_k459_update},
                                    .glow = {fn::velm_s38_k469_update, velm_s38_k469_update},
                                    .glow_fade_in = {fn::velm_s38_k469_fade_in, velm_s38_k469_fade_in},
                                    .glow_fade_out = {fn::velm_s38_k469_fade_out, velm_s38_k469_fade_out},
                                    .glow_script = kGlowScript,
                                    .glow_growth = kGlowGrowth,
                                    .glow_shrink = kGlowShrink,
                                    .glow_growth_site = site::kGlowGrowthSite,
                                    .glow_shrink_site = site::kGlowShrinkSite,
                                    .seeker = {fn::velm_s38_k466_update, velm_s38_k466_update},
                                    .seeker_flight = {fn::velm_s38_k466_flight, velm_s38_k466_flight},
                                    .seeker_script = kSeekerScript,
                                    .seeker_heading_site = site::kSeekerHeadingSite,
                                    .seeker_yaw_site = 0,
                                    .straight_shot = {fn::velm_s38_k468_update, velm_s38_k468_update},
                                    .ground_runner = {fn::velm_s38_k463_update, velm_s38_k463_update},
                                    .puff = {fn::velm_s38_k460_update, velm_s38_k460_update},
                                    .puff_shrink = kPuffShrink,
                                    .puff_growth = kPuffGrowth,
                                    .puff_part_scale_site = site::kPuffPartScaleSite,
                                    .puff_scale_x_site = site::kPuffScaleXSite,
                                    .puff_scale_z_site = site::kPuffScaleZSite,
                                    .puff_scale_y_site = site::kPuffScaleYSite,
                                    .debris = {fn::velm_s38_k462_update, velm_s38_k462_update},
                                    .debris_fall = {fn::velm_s38_k462_fall, velm_s38_k462_fall},
                                    .debris_tip_site = site::kDebrisTipSite,
                                    .burst = {fn::velm_s38_k471_update, velm_s38_k471_update},
                                    .burst_script = kBurstScript,
                                    .burst_shrink = kBurstShrink,
                                    .burst_scale_site = site::kBurstScaleSite,
                                    .final_destination = TwinFinalDestination::kAreaRecordDestination,
                                    .sized_one_shot = {fn::velm_s38_k470_update, velm_s38_k470_update},
                                    .sized_factor = kSizedFactor};
    return kCast;
}

}  // namespace
}  // namespace game::section38

using game::section38::twin_cast;

void velm_s38_k459_update(std::uint8_t* rdram, guest_context* ctx) { twin_tethered_update(twin_cast(), rdram, ctx); }

void velm_s38_k460_update(std::uint8_t* rdram, guest_context* ctx) { twin_puff_update(twin_cast(), rdram, ctx); }

void velm_s38_k462_fall(std::uint8_t* rdram, guest_context* ctx) { twin_debris_fall(twin_cast(), rdram, ctx); }

void velm_s38_k462_update(std::uint8_t* rdram, guest_context* ctx) { twin_debris_update(twin_cast(), rdram, ctx); }

void velm_s38_k463_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_ground_runner_update(twin_cast(), rdram, ctx);
}

void velm_s38_k464_show(std::uint8_t* rdram, guest_context* ctx) { twin_side_piece_show(twin_cast(), rdram, ctx); }

void velm_s38_k464_update(std::uint8_t* rdram, guest_context* ctx) { twin_side_piece_update(twin_cast(), rdram, ctx); }

void velm_s38_k465_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_fixed_side_piece_update(twin_cast(), rdram, ctx);
}

void velm_s38_k466_flight(std::uint8_t* rdram, guest_context* ctx) { twin_seeker_flight(twin_cast(), rdram, ctx); }

void velm_s38_k466_update(std::uint8_t* rdram, guest_context* ctx) { twin_seeker_update(twin_cast(), rdram, ctx); }

void velm_s38_k468_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_straight_shot_update(twin_cast(), rdram, ctx);
}

void velm_s38_k469_fade_in(std::uint8_t* rdram, guest_context* ctx) { twin_glow_fade_in(twin_cast(), rdram, ctx); }

void velm_s38_k469_fade_out(std::uint8_t* rdram, guest_context* ctx) { twin_glow_fade_out(twin_cast(), rdram, ctx); }

void velm_s38_k469_update(std::uint8_t* rdram, guest_context* ctx) { twin_glow_update(twin_cast(), rdram, ctx); }

void velm_s38_k470_update(std::uint8_t* rdram, guest_context* ctx) {
    twin_sized_one_shot_update(twin_cast(), rdram, ctx);
}

void velm_s38_k471_update(std::uint8_t* rdram, guest_context* ctx) { twin_burst_update(twin_cast(), rdram, ctx); }
