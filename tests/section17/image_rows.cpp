// Section 17's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h). Its kinds are switches and
// mechanisms, run in a later stage's free slot.
#include "test_support/stage_kind_rows.h"

#include "game/section17/addresses.h"
#include "game/section17/kind_table.h"
#include "game/section17/lift_and_block.h"

namespace test_support::section17_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section17;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION17_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 495)};
// The lift, made at the player's arrival, starts at its top and sinks once the player is more than
// 600 away.
constexpr KindList kLists[] = {{kLiftList, 495, 0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 5, 17, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(123, 2, {arriving(running_kind(kOverlay, kTable, 495))});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section17_image_rows
