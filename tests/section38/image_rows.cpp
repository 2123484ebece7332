// Section 38's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section38/addresses.h"
#include "game/section38/cast.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/kind_table.h"
#include "game/section38/satellites.h"
#include "game/section38/subordinates.h"

namespace test_support::section38_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section38;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION38_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature strides and lays puffs (kind 460) behind it, its two companions hanging under it;
// in its first state it summons its four satellites (kind 467), and near the player it launches
// its diver (kind 458) over a one-shot below it (kind 457). The lists the game keeps short (the
// trails', the satellites') have no room for the sprite image.
constexpr KindList kLists[] = {{kCreatureList, 454, 13},
                               {kCompanion0List, 455, 13},
                               {kCompanion1List, 456, 13},
                               {kSatelliteList, 467, 1, false},
                               {kTrailList, 460, 0, false},
                               {kBelowList, 457, 1, false},
                               {kDebrisList, 462, 1},
                               {kDiverList, 458, 6},
                               {kDiverTrailList, 460, 0, false},
                               {kBurstList, 471, 1}};
constexpr std::uint32_t kScripts[] = {kCreatureScripts,
                                      kCreatureScripts + 12,
                                      kCreatureScripts + 24,
                                      kCreatureScripts + 36,
                                      kChargeScripts,
                                      kChargeScripts + 12,
                                      kChargeScripts + 24,
                                      kChargeScripts + 36,
                                      kSlowingScripts,
                                      kSlowingScripts + 12,
                                      kSlowingScripts + 24,
                                      kSlowingScripts + 36,
                                      kCompanion0Scripts,
                                      kCompanion0Scripts + 12,
                                      kCompanion0Scripts + 24,
                                      kCompanion0Scripts + 36,
                                      kCompanion0Scripts + 48,
                                      kCompanion0Scripts10,
                                      kCompanion0Scripts10 + 12,
                                      kCompanion0Scripts10 + 24,
                                      kCompanion0Scripts10 + 36,
                                      kCompanion0Scripts10 + 48,
                                      kCompanion0Scripts11,
                                      kCompanion0Scripts11 + 12,
                                      kCompanion0Scripts11 + 24,
                                      kCompanion0Scripts11 + 36,
                                      kCompanion0Scripts11 + 48,
                                      kCompanion1Scripts,
                                      kCompanion1Scripts + 12,
                                      kCompanion1Scripts + 24,
                                      kCompanion1Scripts + 36,
                                      kCompanion1Scripts10,
                                      kCompanion1Scripts10 + 12,
                                      kCompanion1Scripts10 + 24,
                                      kCompanion1Scripts10 + 36,
                                      kCompanion1Scripts11,
                                      kCompanion1Scripts11 + 12,
                                      kCompanion1Scripts11 + 24,
                                      kCompanion1Scripts11 + 36,
                                      kDiverScripts,
                                      kDiverScripts + 12,
                                      kDiverScripts + 24,
                                      kDiverScripts + 36,
                                      kDiverScripts + 48};
constexpr JumpTable kJumps[] = {{kFrameStateTable, 100}, {kCornerStepTable, 5},      {kFlightStepTable, 6},
                                {kRiseStepTable, 7},     {kSatelliteStateTable, 10}, {kPursuitStepTable, 8},
                                {kWeaveStepTable, 9},    {kFinalStepTable, 8}};
constexpr Constant kConstants[] = {{kStrideAcceleration, 0.75},   {kChargeTurnFactor, 0.05}, {kSegmentScale, 0.1},
                                   {kSummonFactor, 0.2},          {kPuffShrink, 0.1},        {kPuffGrowth, 0.05},
                                   {kCircleAngleFactor, kDegree}, {kBobFactor, kDegree},     {kDiverShrinkStep, 0.05},
                                   {kDiverGrowthStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 10, 38, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(133, 0, {running_kind(kOverlay, kKinds, 454)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section38_image_rows
