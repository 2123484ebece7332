// Section 4's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h), for the stage whose first look is at
// the room.
#include "test_support/stage_kind_rows.h"

#include "game/section04/addresses.h"
#include "game/section04/hover_charger.h"
#include "game/section04/kind_table.h"

namespace test_support::section04_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section04;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION04_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 341)};
// The charger wakes as the player comes within 1000 and charges.
constexpr KindList kLists[] = {{kKind341List, 341, 6}};
constexpr Constant kConstants[] = {{kChargerBobFactor, kDegree}, {kChargerSettleFactor, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 1, 4, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages. In the first area it stands beyond its spawn distance,
// where the player's first look at the room stays on the panels; in area 124 it runs.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = joined({placed(kFirstArea, 0, {stage_kind(kOverlay, kTable, 341)}),
                                                       placed(124, 3, {running_kind(kOverlay, kTable, 341)})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section04_image_rows
