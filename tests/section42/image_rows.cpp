// Section 42's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section42/addresses.h"
#include "game/section42/kind_table.h"

namespace test_support::section42_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section42;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION42_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind364List, 364, 0, true, 1, 2}};
constexpr Constant kConstants[] = {{kRecoilTurnFraction, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 8, 42, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(130, 1, {running_kind(kOverlay, kKinds, 364)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section42_image_rows
