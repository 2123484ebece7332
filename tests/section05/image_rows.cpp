// Section 5's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h), for the stage whose first look is at
// the room.
#include "test_support/stage_kind_rows.h"

#include "game/section05/addresses.h"
#include "game/section05/kind_table.h"
#include "game/section05/walkers.h"

namespace test_support::section05_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section05;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION05_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 264)};
// The walker runs at the player within 300. Its list runs on over kind 265's, which no stage of the
// image makes.
constexpr KindList kLists[] = {{kKind264List, 264, 6}};
constexpr Constant kConstants[] = {{kChaseAcceleration, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

}  // namespace

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData); }

}  // namespace test_support::section05_image_rows
