// Section 6's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h), for the stage whose first look is at
// the room.
#include "test_support/stage_kind_rows.h"

#include "game/section06/addresses.h"
#include "game/section06/kind_table.h"
#include "game/section06/plate_and_lift.h"

namespace test_support::section06_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section06;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION06_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 491)};
// The touch plate sinks at the player's first touch; no lift of kind 490 waits for it.
constexpr KindList kLists[] = {{kKind491List, 491, 0}};
constexpr Constant kConstants[] = {{kLiftAngleFactor, kDegree}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 1, 6, kRomAddress, kSize};
// Kind 79 lies beyond its spawn distance, and no object of it is made: its descriptor names no
// contact routine.
stage_kinds::StageKind unmade_kind79() {
    stage_kinds::StageKind k = stage_kinds::stage_kind(kOverlay, kTable, 79);
    k.contact = 0;
    return k;
}

}  // namespace

// Its kinds' rows of the road's stages. Kind 79 stands in the first area beyond its spawn distance;
// kind 491 is made at the arrival in area 136.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = joined(
        {placed(kFirstArea, 2, {unmade_kind79()}), placed(136, 2, {arriving(running_kind(kOverlay, kTable, 491))})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section06_image_rows
