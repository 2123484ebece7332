// Section 13's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section13/addresses.h"
#include "game/section13/kind_table.h"

namespace test_support::section13_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section13;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION13_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind327List, 327, 0}, {kStraightShotList, 328, 2}, {kHeldShotList, 329, 2}};
constexpr Constant kConstants[] = {{kLauncherEffectThreshold, 0.5}, {kLauncherEffectScale, 1.0},
                                   {kLauncherEndThreshold, 0.1},    {kLauncherShrinkStep, 0.05},
                                   {kStraightShotGrowth, 0.05},     {kStraightShotApproach, 0.5},
                                   {kHeldShotGrowth, 0.05}};
// The trap (kind 327) switches between two hit shapes as it opens, which its list, full with its
// model and sprite image, cannot name.
constexpr std::int16_t kIntangible[] = {327};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants, {}, {}, kIntangible};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 7, 13, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(129, 1, {running_kind(kOverlay, kKinds, 327)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section13_image_rows
