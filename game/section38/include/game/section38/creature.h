#pragma once
// Kind 454, the main creature: its frame, its creation, the summon of its satellites in state 1,
// its roaming state and its body segments. The message and hit-point routines are one routine with
// section 34's (shared_routines.h).

#include "game/function_table.h"
#include "game/section38/subordinates.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_CREATURE(F, ALIAS)             \
    F(velm_s38_k454_spawn, 0x80222224, 0x1FC)         \
    F(velm_s38_k454_summon, 0x802229B8, 0x180)        \
    F(velm_s38_remaining_80222B38, 0x80222B38, 0x9DC) \
    F(velm_s38_k454_charge, 0x80223514, 0x704)        \
    F(velm_s38_k454_launch, 0x80223C18, 0x3B4)        \
    F(velm_s38_remaining_80223FCC, 0x80223FCC, 0x6C8) \
    F(velm_s38_remaining_80224694, 0x80224694, 0x704) \
    F(velm_s38_remaining_80224D98, 0x80224D98, 0xB68) \
    F(velm_s38_remaining_80225900, 0x80225900, 0xEAC) \
    F(velm_s38_remaining_802267AC, 0x802267AC, 0xC48) \
    F(velm_s38_k454_tremble, 0x802273F4, 0x34C)       \
    F(velm_s38_k454_defeat, 0x80227740, 0x684)        \
    F(velm_s38_k454_segment, 0x80227DC4, 0x2D4)       \
    F(velm_s38_remaining_80228098, 0x80228098, 0x308)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_CREATURE)

namespace game::section38 {

// The creature's creation: the event flag that keeps it away, its description list, its
// companions' lists and the sprite scripts of its parts 2 to 5 (overlay data).
constexpr std::uint32_t kCreatureAbsentFlag = 127;
constexpr std::uint32_t kCreatureList = 0x8022897C;
constexpr std::uint32_t kCompanion0List = 0x802284A4;
constexpr std::uint32_t kCompanion1List = 0x802285C4;
constexpr std::uint32_t kCreatureScripts = 0x802288EC;
// The summon: its index factor (a double) and the satellites' list.
constexpr std::uint32_t kSummonFactor = 0x80228AF8;
constexpr std::uint32_t kSatelliteList = 0x802287C4;
// The frame's jump over states 1 to 100 and the table it jumps through.
constexpr std::uint32_t kFrameStateJump = 0x80228190;
constexpr std::uint32_t kFrameStateTable = 0x80228C38;
// The roam: the corner run's jump and table, the stride's acceleration (a double), the trail list.
constexpr std::uint32_t kCornerStepJump = 0x80222E7C;
constexpr std::uint32_t kCornerStepTable = 0x80228B08;
constexpr std::uint32_t kStrideAcceleration = 0x80228B00;
constexpr std::uint32_t kTrailList = 0x802286EC;

// The charge: its turn factor (a double), its two sprite script sets (the first also the segments')
// and the debris it throws (overlay data).
constexpr std::uint32_t kChargeTurnFactor = 0x80228B20;
constexpr std::uint32_t kChargeScripts = 0x8022891C;
constexpr std::uint32_t kSlowingScripts = 0x8022894C;
constexpr std::uint32_t kDebrisList = 0x80228840;
// The launch: the diver's list (child 4), the list of the object below the creature (child 5) and
// the launch's frame test.
constexpr std::uint32_t kDiverList = 0x80228694;
constexpr std::uint32_t kBelowList = 0x802286D0;
constexpr std::uint32_t kLaunchFrameTest = 0x80223DDC;
// The arena flight: its sub-steps' jump and table, the descent's easing (a double), the list of
// children 2 and 3, the dropped objects' list, the fly-off's frame test and the circle's argument
// factor (a double).
constexpr std::uint32_t kFlightStepJump = 0x80224040;
constexpr std::uint32_t kFlightStepTable = 0x80228B28;
constexpr std::uint32_t kFlightEasing = 0x80228B40;
constexpr std::uint32_t kFlightChildrenList = 0x80228810;
constexpr std::uint32_t kDroppedList = 0x8022870C;
constexpr std::uint32_t kFlyOffFrameTest = 0x80224064;
constexpr std::uint32_t kCircleFactor = 0x80228B48;
// The rise: its sub-steps' jump and table, the sink's easing (a double), the object made at height
// 100, the release's index factor (a double; the satellites' list is the summon's) and the drop's
// frame test.
constexpr std::uint32_t kRiseStepJump = 0x8022474C;
constexpr std::uint32_t kRiseStepTable = 0x80228B50;
constexpr std::uint32_t kRiseEasing = 0x80228B70;
constexpr std::uint32_t kRiseMarkList = 0x80228614;
constexpr std::uint32_t kReleaseFactor = 0x80228B78;
constexpr std::uint32_t kDropFrameTest = 0x80224A44;

// The track pursuit: its sub-steps' jump and table, the list of children 10 and 11 and the
// frame test of the move back.
constexpr std::uint32_t kPursuitStepJump = 0x80224E64;
constexpr std::uint32_t kPursuitStepTable = 0x80228B80;
constexpr std::uint32_t kPursuitPairList = 0x8022873C;
constexpr std::uint32_t kPursuitBackFrameTest = 0x80225020;
// The weaving run: its sub-steps' jump and table, the weave's phase factor, the spin's decay, damping and
// approach factors (doubles), the list of the middle's children and the drop's frame test.
constexpr std::uint32_t kWeaveStepJump = 0x802259E0;
constexpr std::uint32_t kWeaveStepTable = 0x80228BA0;
constexpr std::uint32_t kWeaveFactor = 0x80228BC8;
constexpr std::uint32_t kSpinDecay = 0x80228BD0;
constexpr std::uint32_t kSpinApproach = 0x80228BD8;
constexpr std::uint32_t kSpinDamp = 0x80228BE0;
constexpr std::uint32_t kMiddleList = 0x8022875C;
constexpr std::uint32_t kWeaveDropFrameTest = 0x80225C7C;
// The final cycle: its sub-steps' jump and table, the climb's brake, the dive's height and speed
// factors, the sway's angle factor (doubles) and the list of the pairs it drops as it sways.
constexpr std::uint32_t kFinalStepJump = 0x80226878;
constexpr std::uint32_t kFinalStepTable = 0x80228BE8;
constexpr std::uint32_t kFinalClimbBrake = 0x80228C08;
constexpr std::uint32_t kFinalDiveHeight = 0x80228C10;
constexpr std::uint32_t kFinalDiveSpeed = 0x80228C18;
constexpr std::uint32_t kFinalSwayFactor = 0x80228C20;
constexpr std::uint32_t kFinalPairList = 0x80228720;
// The tremble and the defeat: the bursts' list (the creature's final one and its companions'), the
// smoke's puffs (the diver's trail) and the defeat's effect scale factor (a double).
constexpr std::uint32_t kBurstList = 0x80228878;
constexpr std::uint32_t kSmokeList = kDiverTrailList;
constexpr std::uint32_t kDefeatFactor = 0x80228C28;

// The segment's sprite scripts and its scale factor (a double).
constexpr std::uint32_t kSegmentScripts = kChargeScripts;
constexpr std::uint32_t kSegmentScale = 0x80228C30;

}  // namespace game::section38
