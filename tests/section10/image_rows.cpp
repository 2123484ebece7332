// Section 10's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "image_scripts.h"

#include "game/section10/addresses.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/kind_table.h"
#include "game/section10/sliding_shooter.h"

namespace test_support::section10_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section10;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION10_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {
    {kKind312List, 312, 5}, {kKind312ChildList, 313, 1}, {kKind314List, 314, 5}, {kShotList, 315, 1}};
constexpr JumpTable kJumps[] = {{kKind312AttackJumps, 5}, {kKind314AttackJumps, 5}};
constexpr Constant kConstants[] = {{kKind312GrownScale, 1.0},     {kKind312Growth, 0.05}, {kKind312SizeGrowth, 0.25},
                                   {kKind312SineFactor, kDegree}, {kKind313Growth, 0.05}, {kKind313Shrink, 0.05},
                                   {kKind313LastScale, 0.1},      {kKind314Growth, 0.05}, {kKind314SizeGrowth, 0.25},
                                   {kShotLaunchFactor, 1.0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, section10_test::kImageSpriteScripts,
                          kJumps,      kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 13, 10, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        placed(136, 0, {running_kind(kOverlay, kKinds, 312), running_kind(kOverlay, kKinds, 314)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section10_image_rows
