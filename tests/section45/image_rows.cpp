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

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 7, 45, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages. The sliding door stands open from its making beside the
// arriving player, 210 units along its own frame towards the exit's side; 150 units behind the
// arrival, it closes as the player passes 600 units from it well short of the exit strip, not on
// the strip's edge, where the area change could come first.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        placed(125, 0, {arriving(running_kind(kOverlay, kKinds, 501), 150), running_kind(kOverlay, kKinds, 502)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section45_image_rows
