// Section 34's own data for the twin creature's routines, and the host functions at its
// addresses that hand them over.
#include "game/section34/shared_routines.h"

#include "game/section34/addresses.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/hook_sites.h"
#include "game/section34/pending.h"
#include "game/section34/subordinates.h"
#include "twin_section.h"

namespace game::section34 {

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
        .frame = {fn::velm_s34_remaining_80228994, velm_s34_remaining_80228994},
        .frame_states =
            JumpTable{"velm_s34_remaining_80228994", kFrameStateJump, kFrameStateTable, 100, kRamAddress, kCodeEnd},
        .states = {{{0, velm_do_nothing},
                    {fn::velm_s34_remaining_80222F90, velm_s34_remaining_80222F90},
                    {fn::velm_s34_k410_charge, velm_s34_k410_charge},
                    {fn::velm_s34_k410_launch, velm_s34_k410_launch},
                    {fn::velm_s34_remaining_802243B4, nullptr},
                    {fn::velm_s34_remaining_8022512C, velm_s34_remaining_8022512C},
                    {fn::velm_s34_remaining_802257E0, nullptr},
                    {fn::velm_s34_remaining_80226254, nullptr},
                    {fn::velm_s34_remaining_802270A4, nullptr},
                    {fn::velm_s34_k410_tremble, nullptr},
                    {fn::velm_s34_k410_defeat, nullptr}}},
        .segment = {fn::velm_s34_k410_segment, velm_s34_k410_segment},
        .spawn_flag = kCreatureAbsentFlag,
        .creature_list = kCreatureList,
        .companion_lists = {kCompanion0List, kCompanion1List},
        .creature_scripts = kCreatureScripts,
        .summons_first = false,
        .summon_factor = 0,
        .summon_list = 0,
        .corner_steps =
            JumpTable{"velm_s34_remaining_80222F90", kCornerStepJump, kCornerStepTable, 5, kRamAddress, kCodeEnd},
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
        .turn_low_height_site = 0,
        .turn_high_height_site = 0,
        .turn_heading_site = 0,
        .charge_yaw_site = 0,
        .diver_list = kDiverList,
        .below_list = kBelowList,
        .launch_frame_test = kLaunchFrameTest,
        .launch_heading_site = 0,
        .launch_yaw_site = 0,
        .launch_wakes_satellites = false,
        .rise_steps = JumpTable{"velm_s34_remaining_8022512C", kRiseStepJump, kRiseStepTable, 8, kRamAddress, kCodeEnd},
        .rise_easing = kRiseEasing,
        .rise_object_list = kRiseMarkList,
        .rise_child_3_list = kChild3List,
        .release_list = kSatelliteList,
        .timed_release = false,
        .release_factor = 0,
        .rise_tip_site = 0,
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
        .one_shot = {fn::velm_s34_k413_update, velm_s34_k413_update},
        .diver = {fn::velm_s34_k414_update, velm_s34_k414_update},
        .diver_arc = {fn::velm_s34_k414_arc, velm_s34_k414_arc},
        .diver_scripts = kDiverScripts,
        .diver_shrink_step = kDiverShrinkStep,
        .diver_growth_step = kDiverGrowthStep,
        .diver_trail_list = kDiverTrailList,
        .diver_pitch_site = site::kDiverPitchSite,
        .diver_shrink_site = site::kDiverShrinkSite,
        .diver_growth_site = site::kDiverGrowthSite,
        .diver_last_pitch_site = site::kDiverLastPitchSite,
        .diver_landing_frame_test = kDiverLandingFrameTest,
        .companions = {{TwinCompanion{.behaviour = {fn::velm_s34_remaining_8021E814, velm_s34_remaining_8021E814},
                                      .states = {{{fn::velm_s34_k411_attached, velm_s34_k411_attached},
                                                  {fn::velm_s34_k411_sortie, nullptr},
                                                  {fn::velm_s34_remaining_8021DDC8, nullptr},
                                                  {fn::velm_s34_k411_solo, nullptr},
                                                  {fn::velm_s34_k411_shot_down, nullptr},
                                                  {fn::velm_s34_k411_smolder, nullptr},
                                                  {0, velm_s34_companion_follow_parent}}},
                                      .depth = 73.0f,
                                      .sprite_slots = 5,
                                      .first_scripts = kCompanion0Scripts,
                                      .request_10_scripts = kCompanion0Scripts10,
                                      .request_11_scripts = kCompanion0Scripts11,
                                      .attaches_with_animation = true},
                        TwinCompanion{.behaviour = {fn::velm_s34_remaining_8021FE0C, velm_s34_remaining_8021FE0C},
                                      .states = {{{fn::velm_s34_k412_attached, velm_s34_k412_attached},
                                                  {fn::velm_s34_remaining_8021EB1C, nullptr},
                                                  {fn::velm_s34_k412_return, nullptr},
                                                  {fn::velm_s34_k412_solo, nullptr},
                                                  {fn::velm_s34_k412_shot_down, nullptr},
                                                  {fn::velm_s34_k412_smolder, nullptr},
                                                  {0, velm_s34_companion_follow_parent}}},
                                      .depth = 158.0f,
                                      .sprite_slots = 4,
                                      .first_scripts = kCompanion1Scripts,
                                      .request_10_scripts = kCompanion1Scripts10,
                                      .request_11_scripts = kCompanion1Scripts11,
                                      .attaches_with_animation = true}}}};
    return kTwin;
}

}  // namespace game::section34
