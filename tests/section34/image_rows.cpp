// Section 34's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section34/addresses.h"
#include "game/section34/cast.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/kind_table.h"
#include "game/section34/subordinates.h"

namespace test_support::section34_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section34;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION34_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature strides to direction animations 2 to 9 and lays puffs (kind 416) behind it; its
// companions hang under it and repeat its animations. Near the player it turns to launch its
// diver (kind 414) to animation 12 over a one-shot below it (kind 413), which the lists leave
// short; the diver leaves at frame 75, past the end of the image's animations.
constexpr KindList kLists[] = {{kCreatureList, 410, 13},        {kCompanion0List, 411, 13}, {kCompanion1List, 412, 13},
                               {kTrailList, 416, 0, false},     {kDiverList, 414, 6},       {kBelowList, 413, 5, false},
                               {kDiverTrailList, 416, 0, false}};
constexpr std::uint32_t kScripts[] = {
    kCreatureScripts,          kCreatureScripts + 12,     kCreatureScripts + 24,     kCreatureScripts + 36,
    kCompanion0Scripts,        kCompanion0Scripts + 12,   kCompanion0Scripts + 24,   kCompanion0Scripts + 36,
    kCompanion0Scripts + 48,   kCompanion0Scripts10,      kCompanion0Scripts10 + 12, kCompanion0Scripts10 + 24,
    kCompanion0Scripts10 + 36, kCompanion0Scripts10 + 48, kCompanion0Scripts11,      kCompanion0Scripts11 + 12,
    kCompanion0Scripts11 + 24, kCompanion0Scripts11 + 36, kCompanion0Scripts11 + 48, kCompanion1Scripts,
    kCompanion1Scripts + 12,   kCompanion1Scripts + 24,   kCompanion1Scripts + 36,   kCompanion1Scripts10,
    kCompanion1Scripts10 + 12, kCompanion1Scripts10 + 24, kCompanion1Scripts10 + 36, kCompanion1Scripts11,
    kCompanion1Scripts11 + 12, kCompanion1Scripts11 + 24, kCompanion1Scripts11 + 36, kDiverScripts,
    kDiverScripts + 12,        kDiverScripts + 24,        kDiverScripts + 36,        kDiverScripts + 48};
constexpr JumpTable kJumps[] = {{kFrameStateTable, 100}, {kCornerStepTable, 5}};
constexpr Constant kConstants[] = {{kStrideAcceleration, 0.5},
                                   {kPuffShrink, 0.05},
                                   {kPuffGrowth, 0.05},
                                   {kDiverShrinkStep, 0.05},
                                   {kDiverGrowthStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 5, 34, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(123, 0, {running_kind(kOverlay, kKinds, 410)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section34_image_rows
