// Section 40's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section40/addresses.h"
#include "game/section40/kind_table.h"

namespace test_support::section40_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section40;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION40_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind291List, 291, 6}, {kBallList, 292, 6}};
constexpr Constant kConstants[] = {
    {kThresholdFraction, 0.5}, {kSwayRadians, kDegree}, {kReleaseScale, 1.0}, {kBallGrowth, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 9, 40, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(131, 1, {running_kind(kOverlay, kKinds, 291)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section40_image_rows
