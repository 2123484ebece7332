// Section 15's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section15/addresses.h"
#include "game/section15/kind_table.h"
#include "game/section15/launching_charger.h"
#include "game/section15/riding_shot.h"
#include "game/section15/wandering_flier.h"

namespace test_support::section15_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section15;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION15_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind330List, 330, 6}, {kKind332List, 332, 6}, {kKind332RiderList, 333, 1}};
constexpr std::uint32_t kScripts[] = {kKind330WanderScript, kKind330ChaseScript};
constexpr Constant kConstants[] = {
    {kKind330WanderTurnShare, 0.5}, {kKind330ChaseTurnShare, 0.5}, {kKind330RollShare, 0.5},
    {kKind332LastScale, 0.1},       {kKind332ShrinkStep, 0.05},    {kKind332SizeStep, 0.05},
    {kKind333Growth, 0.05},         {kKind333WaveFactor, kDegree}, {kKind333PulseShrink, 0.05},
    {kKind333PulseFloor, 0.5},      {kKind333PulseGrowth, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 14, 15, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        placed(137, 0, {running_kind(kOverlay, kKinds, 330), running_kind(kOverlay, kKinds, 332)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section15_image_rows
