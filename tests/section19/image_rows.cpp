// Section 19's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h). Its kinds are switches and
// mechanisms, run in a later stage's free slot.
#include "test_support/stage_kind_rows.h"

#include "game/section19/addresses.h"
#include "game/section19/flag_objects.h"
#include "game/section19/kind_table.h"

namespace test_support::section19_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section19;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION19_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 566), kind_row(kTable, 505)};
// The bobbing object rises, rests and sinks from its first tick. The target shows its animation 0
// once the spinning shot strikes it.
constexpr KindList kLists[] = {{kBobbingObjectList, 566, 0}, {kTargetList, 505, 1}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 6, 19, kRomAddress, kSize};
// The target of the first variant, which answers the shot with flag 65.
constexpr std::int16_t kFirstTargetVariant = 1;

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(
        124, 1,
        {attacked(running_kind(kOverlay, kTable, 505), kFirstTargetVariant), running_kind(kOverlay, kTable, 566)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section19_image_rows
