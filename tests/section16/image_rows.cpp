// Section 16's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section16/addresses.h"
#include "game/section16/hovering_creatures.h"
#include "game/section16/kind_table.h"

namespace test_support::section16_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section16;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION16_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind366List, 366, 0}, {kCreatureShotList, 369, 4}};
constexpr Constant kConstants[] = {{kKind366TiltFactor, 0.5}, {kKind366YawFactor, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 5, 16, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(124, 0, {running_kind(kOverlay, kKinds, 366)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section16_image_rows
