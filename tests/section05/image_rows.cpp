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

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 1, 5, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages. In the first area it stands beyond its spawn distance; in
// area 135 the player presses it on arrival.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        joined({placed(kFirstArea, 1, {stage_kind(kOverlay, kTable, 264)}),
                placed(135, 3, {arriving(running_kind(kOverlay, kTable, 264))})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section05_image_rows
