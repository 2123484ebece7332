// Section 46's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h). Its kinds are switches and
// mechanisms, run in a later stage's free slot.
#include "test_support/stage_kind_rows.h"

#include "game/section46/addresses.h"
#include "game/section46/kind_table.h"
#include "game/section46/switch_and_swingers.h"

namespace test_support::section46_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section46;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION46_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 557)};
// The switch, under the player's arrival, sinks at the player's touch and sets its flag.
constexpr KindList kLists[] = {{kSwitchList, 557, 0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 8, 46, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        joined({placed(126, 0, {stage_kind(kOverlay, kTable, 548)}),
                placed(129, 2, {arriving(running_kind(kOverlay, kTable, 557))})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section46_image_rows
