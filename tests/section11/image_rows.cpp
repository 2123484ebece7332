// Section 11's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section11/addresses.h"
#include "game/section11/diving_flier.h"
#include "game/section11/kind_table.h"

namespace test_support::section11_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section11;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION11_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind319List, 319, 6}};
constexpr Constant kConstants[] = {{kCircleTurnDamping, 0.5},
                                   {kBobRadians, kDegree},
                                   {kCorrectionDamping, 0.5},
                                   {kDiveRadians, kDegree},
                                   {kDiveTurnDamping, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 2, 11, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(120, 1, {running_kind(kOverlay, kKinds, 319)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section11_image_rows
