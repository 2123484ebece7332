// Section 12's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section12/addresses.h"
#include "game/section12/kind_table.h"
#include "game/section12/plates_and_risers.h"

namespace test_support::section12_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section12;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION12_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kGroupOneRiserList, 497, 0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};

}  // namespace

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData); }

}  // namespace test_support::section12_image_rows
