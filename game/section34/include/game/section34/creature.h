#pragma once
// Kind 410, the main creature: its frame, its creation, its roaming state and its body segments.
// The message and hit-point routines are one routine with section 38's (shared_routines.h).

#include "game/function_table.h"
#include "game/section34/subordinates.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION34_CREATURE(F, ALIAS)             \
    F(velm_s34_k410_spawn, 0x802227F8, 0x1F8)         \
    F(velm_s34_remaining_80222F90, 0x80222F90, 0x9DC) \
    F(velm_s34_k410_charge, 0x8022396C, 0x704)        \
    F(velm_s34_k410_launch, 0x80224070, 0x344)        \
    F(velm_s34_remaining_802243B4, 0x802243B4, 0xD78) \
    F(velm_s34_remaining_8022512C, 0x8022512C, 0x6B4) \
    F(velm_s34_remaining_802257E0, 0x802257E0, 0xA74) \
    F(velm_s34_remaining_80226254, 0x80226254, 0xE50) \
    F(velm_s34_remaining_802270A4, 0x802270A4, 0xC48) \
    F(velm_s34_k410_tremble, 0x80227CEC, 0x350)       \
    F(velm_s34_k410_defeat, 0x8022803C, 0x684)        \
    F(velm_s34_k410_segment, 0x802286C0, 0x2D4)       \
    F(velm_s34_remaining_80228994, 0x80228994, 0x308)

VELM_SECTION_FUNCTIONS(section34, VELM_SECTION34_CREATURE)

namespace game::section34 {

// The creature's creation: the event flag that keeps it away, its description list, its
// companions' lists and the sprite scripts of its parts 2 to 5 (overlay data).
constexpr std::uint32_t kCreatureAbsentFlag = 123;
constexpr std::uint32_t kCreatureList = 0x8022927C;
constexpr std::uint32_t kCompanion0List = 0x80228DA4;
constexpr std::uint32_t kCompanion1List = 0x80228EC4;
constexpr std::uint32_t kCreatureScripts = 0x802291EC;
// The frame's jump over states 1 to 100 and the table it jumps through.
constexpr std::uint32_t kFrameStateJump = 0x80228A8C;
constexpr std::uint32_t kFrameStateTable = 0x802295D8;
// The roam: the corner run's jump and table, the stride's acceleration (a double), the trail list.
constexpr std::uint32_t kCornerStepJump = 0x802232D4;
constexpr std::uint32_t kCornerStepTable = 0x80229450;
constexpr std::uint32_t kStrideAcceleration = 0x80229448;
constexpr std::uint32_t kTrailList = 0x80228FEC;

// The charge: its turn factor (a double), its two sprite script sets (the first also the segments')
// and the debris it throws (overlay data).
constexpr std::uint32_t kChargeTurnFactor = 0x80229468;
constexpr std::uint32_t kChargeScripts = 0x8022921C;
constexpr std::uint32_t kSlowingScripts = 0x8022924C;
constexpr std::uint32_t kDebrisList = 0x80229140;
// The launch: the diver's list (child 4), the list of the object below the creature (child 5) and
// the launch's frame test.
constexpr std::uint32_t kDiverList = 0x80228F94;
constexpr std::uint32_t kBelowList = 0x80228FD0;
constexpr std::uint32_t kLaunchFrameTest = 0x802241C4;
// The arena flight: its sub-steps' jump and table, the descent's easing (a double), the list of
// children 2 and 3 (also the rise's child 3), the dropped objects' list and the fly-off's frame
// test; the orbit's argument factor, its end windows (doubles: the high and low bound toward 90,
// then toward 270), the swing's turn and argument factors and its factors of the height, the pitch
// and the roll (doubles).
constexpr std::uint32_t kFlightStepJump = 0x80224438;
constexpr std::uint32_t kFlightStepTable = 0x80229470;
constexpr std::uint32_t kFlightEasing = 0x80229490;
constexpr std::uint32_t kFlightChildrenList = 0x80229110;
constexpr std::uint32_t kDroppedList = 0x8022900C;
constexpr std::uint32_t kFlyOffFrameTest = 0x8022445C;
constexpr std::uint32_t kOrbitFactor = 0x80229498;
constexpr std::uint32_t kOrbitTo90High = 0x802294A0;
constexpr std::uint32_t kOrbitTo90Low = 0x802294A8;
constexpr std::uint32_t kOrbitTo270High = 0x802294B0;
constexpr std::uint32_t kOrbitTo270Low = 0x802294B8;
constexpr std::uint32_t kSwingTurnFactor = 0x802294C0;
constexpr std::uint32_t kSwingHeightPositive = 0x802294C8;
constexpr std::uint32_t kSwingPitchPositive = 0x802294D0;
constexpr std::uint32_t kSwingHeightNegative = 0x802294D8;
constexpr std::uint32_t kSwingPitchNegative = 0x802294E0;
constexpr std::uint32_t kSwingFactor = 0x802294E8;
constexpr std::uint32_t kSwingRollAhead = 0x802294F0;
constexpr std::uint32_t kSwingRollBehind = 0x802294F8;
// The rise: its sub-steps' jump and table, the sink's easing (a double), the object made at height
// 100, child 3's list, the released satellites' list and the drop's frame test.
constexpr std::uint32_t kRiseStepJump = 0x80225200;
constexpr std::uint32_t kRiseStepTable = 0x80229500;
constexpr std::uint32_t kRiseEasing = 0x80229520;
constexpr std::uint32_t kRiseMarkList = 0x80228F14;
constexpr std::uint32_t kChild3List = kFlightChildrenList;
constexpr std::uint32_t kSatelliteList = 0x802290C4;
constexpr std::uint32_t kDropFrameTest = 0x802254F8;

// The track pursuit: its sub-steps' jump and table, the list of the satellites it lands with, the list of children 10 and 11 and the
// frame test of the move back.
constexpr std::uint32_t kPursuitStepJump = 0x802258AC;
constexpr std::uint32_t kPursuitStepTable = 0x80229528;
constexpr std::uint32_t kPursuitSatelliteList = 0x802290C4;
constexpr std::uint32_t kPursuitPairList = 0x8022903C;
constexpr std::uint32_t kPursuitBackFrameTest = 0x80225A68;
// The weaving run: its sub-steps' jump and table, the weave's phase factor, the spin's decay and
// approach factors (doubles), the list of the middle's children and the drop's frame test.
constexpr std::uint32_t kWeaveStepJump = 0x80226334;
constexpr std::uint32_t kWeaveStepTable = 0x80229548;
constexpr std::uint32_t kWeaveFactor = 0x80229570;
constexpr std::uint32_t kSpinDecay = 0x80229578;
constexpr std::uint32_t kSpinApproach = 0x80229580;
constexpr std::uint32_t kMiddleList = 0x8022905C;
constexpr std::uint32_t kWeaveDropFrameTest = 0x802265D0;
// The final cycle: its sub-steps' jump and table, the climb's brake, the dive's height and speed
// factors, the sway's angle factor (doubles) and the list of the pairs it drops as it sways.
constexpr std::uint32_t kFinalStepJump = 0x80227170;
constexpr std::uint32_t kFinalStepTable = 0x80229588;
constexpr std::uint32_t kFinalClimbBrake = 0x802295A8;
constexpr std::uint32_t kFinalDiveHeight = 0x802295B0;
constexpr std::uint32_t kFinalDiveSpeed = 0x802295B8;
constexpr std::uint32_t kFinalSwayFactor = 0x802295C0;
constexpr std::uint32_t kFinalPairList = 0x80229020;
// The tremble and the defeat: the bursts' list (the creature's final one and its companions'), the
// smoke's puffs (the diver's trail) and the defeat's effect scale factor (a double).
constexpr std::uint32_t kBurstList = 0x80229178;
constexpr std::uint32_t kSmokeList = kDiverTrailList;
constexpr std::uint32_t kDefeatFactor = 0x802295C8;

// The segment's sprite scripts and its scale factor (a double).
constexpr std::uint32_t kSegmentScripts = kChargeScripts;
constexpr std::uint32_t kSegmentScale = 0x802295D0;

}  // namespace game::section34
