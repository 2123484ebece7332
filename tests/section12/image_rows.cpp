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

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 2, 12, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(120, 2, {running_kind(kOverlay, kKinds, 497)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section12_image_rows
