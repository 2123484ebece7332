// Section 31's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section31/addresses.h"
#include "game/section31/biters.h"
#include "game/section31/kind_table.h"
#include "game/section31/shared_routines.h"

namespace test_support::section31_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section31;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION31_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind277List, 277, 6, true, 1, 3}};
constexpr Constant kConstants[] = {{kBiterTurnFactor, 1.0}, {kBiterLastScale, 0.1}, {kBiterShrinkShare, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 3, 31, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(121, 0, {running_kind(kOverlay, kKinds, 277)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section31_image_rows
