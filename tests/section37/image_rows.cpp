// Section 37's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section37/addresses.h"
#include "game/section37/alternate_body_state.h"
#include "game/section37/back_parts.h"
#include "game/section37/creature.h"
#include "game/section37/decoy_sweep.h"
#include "game/section37/defeat_effect.h"
#include "game/section37/kind_table.h"
#include "game/section37/rider.h"

namespace test_support::section37_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section37;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION37_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature's entrance plays animation 5 to frame 42, where it drops its rider (kind 451); the
// rider grows, falls onto the ground and lets the creature go on. Every list a state of the
// creature makes names its kind, the short ones (the back and defeat effects) its model alone.
constexpr KindList kLists[] = {{kCreatureList, 446, 13},         {kRiderList, 451, 1},
                               {kMissileList, 448, 6},           {kGrowthList, 449, 6},
                               {kAlternateBodyList, 447, 1},     {kDecoyList, 452, 1},
                               {kBackEffectList, 450, 0, false}, {kDefeatEffectList, 453, 0, false}};
constexpr std::uint32_t kScripts[] = {kGrowthScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}};
constexpr Constant kConstants[] = {{kMissileSpinFactor, kDegree},
                                   {kGrowthStep, 0.05},
                                   {kGrowthLimit, 1.0},
                                   {kRiderGrowTarget, 2.0},
                                   {kRiderGrowFraction, 0.5},
                                   {kRiderFallScale, 0.5},
                                   {kRiderVanishLimit, 0.1},
                                   {kRiderVanishStep, 0.05},
                                   {kRiderVanishTarget, 0.0},
                                   {kDecoyFirstHalfFactor, kDegree},
                                   {kDecoySecondHalfFactor, kDegree},
                                   {kDecoyPositionFactor, kDegree},
                                   {kDefeatEffectGrowFraction, 0.5},
                                   {kDefeatEffectShrinkStep, 0.05},
                                   {kDefeatEffectPartShrinkStep, 0.05},
                                   {kRiseFactor, kDegree},
                                   {kSinkFactor, kDegree},
                                   {kRiseAgainFactor, kDegree},
                                   {kHopFactor, kDegree},
                                   {kHopLandFactor, kDegree},
                                   {kWalkSpeedFactor, 1.0},
                                   {kCentreFraction, 0.5},
                                   {kSwingEasing, 0.5},
                                   {kSwingFactor, kDegree},
                                   {kSweepRiseFactor, kDegree},
                                   {kSweepLandFactor, kDegree},
                                   {kSweepFirstHalfFactor, kDegree},
                                   {kSweepSecondHalfFactor, kDegree},
                                   {kSweepPositionFactor, kDegree}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 11, 37, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(130, 0, {running_kind(kOverlay, kKinds, 446)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section37_image_rows
