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

}  // namespace

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData); }

}  // namespace test_support::section06_image_rows
