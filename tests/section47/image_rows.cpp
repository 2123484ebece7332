// Section 47's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h). Its kinds are switches and
// mechanisms, run in a later stage's free slot.
#include "test_support/stage_kind_rows.h"

#include "game/section47/addresses.h"
#include "game/section47/kind_table.h"
#include "game/section47/sequence.h"
#include "game/section47/timed_mechanisms.h"

namespace test_support::section47_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section47;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION47_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 540), kind_row(kTable, 488)};
// The pulsing object waits its spawn parameter's frames, makes its group above itself and pulses
// its z scale. Its list has room for its model only. The sequence plate, made just behind the
// player's arrival, sinks under the player's body and arms the sequence, which no entry follows:
// it goes wrong at its time limit and the plate rises again.
constexpr KindList kLists[] = {
    {kPulserList, 540, 0, false}, {kPulseGroupList, kQuietKind, 0, false}, {kPlateList, 488, 0}};
constexpr Constant kConstants[] = {{kPulseStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 10, 47, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        joined({placed(128, 0, {stage_kind(kOverlay, kTable, 588)}),
                placed(130, 2,
                       {with_parameters(running_kind(kOverlay, kTable, 540), {10, 0, 0}),
                        arriving(running_kind(kOverlay, kTable, 488), 1)})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section47_image_rows
