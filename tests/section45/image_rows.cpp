// Section 45's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section45/addresses.h"
#include "game/section45/animated_doors.h"
#include "game/section45/kind_table.h"
#include "game/section45/sliding_doors.h"

namespace test_support::section45_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section45;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION45_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The doors open as the player comes near and close as it leaves: the sliding door moves, the
// animated one plays its opening and closing animations (0 and 1). The sliding door's list has
// room for its model only, so it stays intangible; the animated door switches between its closed
// and open hit shapes.
constexpr KindList kLists[] = {{kSlidingDoorList, 501, 0, false}, {kAnimatedDoorList, 502, 2, true, 1, 2}};
constexpr std::int16_t kIntangible[] = {501};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}, {}, {}, kIntangible};

}  // namespace

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData); }

}  // namespace test_support::section45_image_rows
