// Section 7's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "image_scripts.h"

#include "game/section07/addresses.h"
#include "game/section07/chaser.h"
#include "game/section07/first_creature.h"
#include "game/section07/flying_shooter.h"
#include "game/section07/hanging_child.h"
#include "game/section07/kind_table.h"
#include "game/section07/path_runner.h"

namespace test_support::section07_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section07;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION07_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind359List, 359, 6},        {kHangingChildList, 361, 6}, {kKind360List, 360, 6},
                               {kKind360RemainsList, 311, 6}, {kKind362List, 362, 6},      {kKind362ShotList, 363, 1}};
constexpr JumpTable kJumps[] = {{kKind359PathJumps, 6}};
constexpr Constant kConstants[] = {
    {kKind359RiseSlowing, 0.5},      {kKind359SineFactor, kDegree}, {kKind359TurnShare, 0.5},
    {kKind359RiseAgainSlowing, 0.5}, {kKind360RiseSlowing, 0.5},    {kKind361Shrink, 0.05},
    {kKind361LastScale, 0.1},        {kKind311Shrink, 0.05},        {kKind362NearWeight, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, section07_test::kImageSpriteScripts,
                          kJumps,      kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 7, 7, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        placed(135, 0,
               {running_kind(kOverlay, kKinds, 359), running_kind(kOverlay, kKinds, 360),
                running_kind(kOverlay, kKinds, 362)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section07_image_rows
