// Section 33's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "image_scripts.h"

#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/kind_table.h"

namespace test_support::section33_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section33;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION33_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The entrance plays animations 0 and 12 to their ends before the watch.
constexpr KindList kLists[] = {{kCreatureList, 399, 13}};
constexpr JumpTable kJumps[] = {{kStateTable, 10}};
constexpr Constant kConstants[] = {{kHitScriptHighAbove, 14.0}, {kHitScriptMiddleAbove, 7.0}, {kFanIndexLimit, 5.0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, section33_test::kImageSpriteScripts,
                          kJumps,      kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 6, 33, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(129, 0, {running_kind(kOverlay, kKinds, 399)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section33_image_rows
