// Section 38's own data for the twin creature's routines, and the host functions at its
// addresses that hand them over.
#include "game/section38/shared_routines.h"

#include "game/section38/addresses.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/hook_sites.h"
#include "game/section38/pending.h"
#include "game/section38/subordinates.h"
#include "twin_section.h"

namespace game::section38 {

using game::stage_overlays::JumpTable;
using game::stage_overlays::TwinCompanion;
using game::stage_overlays::TwinCreatureSection;

// A translated routine is called directly, so the shared ones need no address here; a pending one
// is reached at its address.
const TwinCreatureSection& twin_section() {
    static constexpr TwinCreatureSection kTwin{
        .number = kSectionNumber,
        .rom = kRomAddress,
        .code_start = kRamAddress,
        .code_end = kCodeEnd,
        .frame = {fn::velm_s38_remaining_80228098, velm_s38_remaining_80228098},
        .frame_states =
            JumpTable{"velm_s38_remaining_80228098", kFrameStateJump, kFrameStateTable, 100, kRamAddress, kCodeEnd},
        .states = {{{fn::velm_s38_k454_summon, velm_s38_k454_summon},
                    {fn::velm_s38_remaining_80222B38, velm_s38_remaining_80222B38},
                    {fn::velm_s38_k454_charge, velm_s38_k454_charge},
                    {fn::velm_s38_k454_launch, velm_s38_k454_launch},
                    {fn::velm_s38_remaining_80223FCC, velm_s38_remaining_80223FCC},
                    {fn::velm_s38_remaining_80224694, velm_s38_remaining_80224694},
                    {fn::velm_s38_remaining_80224D98, nullptr},
                    {fn::velm_s38_remaining_80225900, nullptr},
                    {fn::velm_s38_remaining_802267AC, nullptr},
                    {fn::velm_s38_k454_tremble, nullptr},
                    {fn::velm_s38_k454_defeat, nullptr}}},
        .segment = {fn::velm_s38_k454_segment, velm_s38_k454_segment},
        .spawn_flag = kCreatureAbsentFlag,
        .creature_list = kCreatureList,
        .companion_lists = {kCompanion0List, kCompanion1List},
        .creature_scripts = kCreatureScripts,
        .summons_first = true,
        .summon_factor = kSummonFactor,
        .summon_list = kSatelliteList,
        .corner_steps =
            JumpTable{"velm_s38_remaining_80222B38", kCornerStepJump, kCornerStepTable, 5, kRamAddress, kCodeEnd},
        .stride_acceleration = kStrideAcceleration,
        .trail_list = kTrailList,
        .stride_site = site::kStrideSpeedSite,
        .corner_site = site::kCornerSpeedSite,
        .charge_turn_factor = kChargeTurnFactor,
        .charge_scripts = kChargeScripts,
        .slowing_scripts = kSlowingScripts,
        .debris_list = kDebrisList,
        .charge_speed_site = site::kChargeSpeedSite,
        .slowing_speed_site = site::kSlowingSpeedSite,
        .turn_low_height_site = site::kTurnLowHeightSite,
        .turn_high_height_site = site::kTurnHighHeightSite,
        .turn_heading_site = site::kTurnHeadingSite,
        .charge_yaw_site = site::kChargeYawSite,
        .diver_list = kDiverList,
        .below_list = kBelowList,
        .launch_frame_test = kLaunchFrameTest,
        .launch_heading_site = site::kLaunchHeadingSite,
        .launch_yaw_site = site::kLaunchYawSite,
        .launch_wakes_satellites = true,
        .flight_steps =
            JumpTable{"velm_s38_remaining_80223FCC", kFlightStepJump, kFlightStepTable, 6, kRamAddress, kCodeEnd},
        .flight_easing = kFlightEasing,
        .flight_children_list = kFlightChildrenList,
        .dropped_list = kDroppedList,
        .fly_off_frame_test = kFlyOffFrameTest,
        .flight_height_site = site::kFlightHeightSite,
        .orbit_factor = kCircleFactor,
        .orbit_radius_site = site::kCircleShrinkSite,
        .circle_grow_site = site::kCircleGrowSite,
        .orbit_angle_site = site::kCircleAngleSite,
        .orbit_x_site = site::kCircleXSite,
        .orbit_z_site = site::kCircleZSite,
        .circle_yaw_site = site::kCircleYawSite,
        .orbit_windows = {},
        .swing_turn_factor = 0,
        .swing_factor = 0,
        .swing_turn_yaw_site = 0,
        .swing_factors = {},
        .swing_sites = {},
        .rise_steps = JumpTable{"velm_s38_remaining_80224694", kRiseStepJump, kRiseStepTable, 7, kRamAddress, kCodeEnd},
        .rise_easing = kRiseEasing,
        .rise_object_list = kRiseMarkList,
        .rise_child_3_list = 0,
        .release_list = kSatelliteList,
        .timed_release = true,
        .release_factor = kReleaseFactor,
        .rise_tip_site = site::kRiseTipSite,
        .rise_climb_site = site::kRiseClimbSite,
        .rise_sink_site = site::kRiseSinkSite,
        .rise_shake_site = site::kRiseShakeSite,
        .rise_drop_frame_test = kDropFrameTest,
        .segment_scripts = kSegmentScripts,
        .segment_scale = kSegmentScale,
        .segment_sites = {site::kSegmentXSite, site::kSegmentYSite, site::kSegmentZSite, site::kSegmentRotationXSite,
                          site::kSegmentRotationYSite, site::kSegmentRotationZSite, site::kSegmentSavedXSite,
                          site::kSegmentSavedYSite, site::kSegmentSavedZSite, site::kSegmentSavedRotationXSite,
                          site::kSegmentSavedRotationYSite, site::kSegmentSavedRotationZSite},
        .one_shot = {fn::velm_s38_k457_update, velm_s38_k457_update},
        .diver = {fn::velm_s38_k458_update, velm_s38_k458_update},
        .diver_arc = {fn::velm_s38_k458_arc, velm_s38_k458_arc},
        .diver_scripts = kDiverScripts,
        .diver_shrink_step = kDiverShrinkStep,
        .diver_growth_step = kDiverGrowthStep,
        .diver_trail_list = kDiverTrailList,
        .diver_pitch_site = site::kDiverPitchSite,
        .diver_shrink_site = site::kDiverShrinkSite,
        .diver_growth_site = site::kDiverGrowthSite,
        .diver_last_pitch_site = site::kDiverLastPitchSite,
        .diver_landing_frame_test = kDiverLandingFrameTest,
        .companions = {{TwinCompanion{.behaviour = {fn::velm_s38_remaining_8021E738, velm_s38_remaining_8021E738},
                                      .states = {{{fn::velm_s38_k455_attached, velm_s38_k455_attached},
                                                  {fn::velm_s38_k455_sortie, nullptr},
                                                  {fn::velm_s38_remaining_8021DCE8, nullptr},
                                                  {fn::velm_s38_k455_solo, nullptr},
                                                  {fn::velm_s38_k455_shot_down, nullptr},
                                                  {fn::velm_s38_k455_smolder, nullptr},
                                                  {0, velm_s34_companion_follow_parent}}},
                                      .depth = 73.0f,
                                      .sprite_slots = 5,
                                      .first_scripts = kCompanion0Scripts,
                                      .request_10_scripts = kCompanion0Scripts10,
                                      .request_11_scripts = kCompanion0Scripts11,
                                      .attaches_with_animation = false},
                        TwinCompanion{.behaviour = {fn::velm_s38_remaining_8021F914, velm_s38_remaining_8021F914},
                                      .states = {{{fn::velm_s38_k456_attached, velm_s38_k456_attached},
                                                  {fn::velm_s38_k456_sortie, nullptr},
                                                  {fn::velm_s38_k456_return, nullptr},
                                                  {fn::velm_s38_k456_solo, nullptr},
                                                  {fn::velm_s38_k456_shot_down, nullptr},
                                                  {fn::velm_s38_k456_smolder, nullptr},
                                                  {0, velm_s34_companion_follow_parent}}},
                                      .depth = 158.0f,
                                      .sprite_slots = 4,
                                      .first_scripts = kCompanion1Scripts,
                                      .request_10_scripts = kCompanion1Scripts10,
                                      .request_11_scripts = kCompanion1Scripts11,
                                      .attaches_with_animation = false}}}};
    return kTwin;
}

}  // namespace game::section38
