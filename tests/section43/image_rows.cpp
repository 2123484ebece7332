// Section 43's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section43/addresses.h"
#include "game/section43/kind_table.h"

namespace test_support::section43_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section43;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION43_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind395List, 395, 6}, {kCrownList, 396, 1, false}, {kPuffList, 397, 6}};
constexpr std::uint32_t kScripts[] = {kVentRestScript, kVentAwakeScript, kVentBurstScript};
constexpr Constant kConstants[] = {{kPuffGrowth, 0.05}, {kPuffFade, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 10, 43, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(132, 1, {running_kind(kOverlay, kKinds, 395)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section43_image_rows
