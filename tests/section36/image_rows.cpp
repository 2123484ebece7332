// Section 36's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section36/addresses.h"
#include "game/section36/creature.h"
#include "game/section36/kind_table.h"

namespace test_support::section36_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section36;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION36_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature hangs its second model from its first and sways to animation 6, spitting shots.
constexpr KindList kLists[] = {{kCreatureList, 435, 7, true, 2}, {kShotList, 443, 1}};
constexpr std::uint32_t kScripts[] = {kFlashScript, kHitScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}, {kHitPointTable, kHitPointCases}};
constexpr Constant kConstants[] = {{kSwayFactor, kDegree}, {kBounceDamping, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 12, 36, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(134, 0, {running_kind(kOverlay, kKinds, 435)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section36_image_rows
