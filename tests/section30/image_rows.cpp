// Section 30's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section30/addresses.h"
#include "game/section30/group_leader.h"
#include "game/section30/kind_table.h"

namespace test_support::section30_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section30;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION30_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kLeaderList, 348, 6}, {kPairBaseList, 349, 6}, {kFollowerList, 353, 4}};
constexpr std::uint32_t kScripts[] = {kPairBaseScripts[0], kPairBaseScripts[1]};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, {}};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 2, 30, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(120, 0, {running_kind(kOverlay, kKinds, 348)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section30_image_rows
