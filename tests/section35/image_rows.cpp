// Section 35's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section35/addresses.h"
#include "game/section35/creature.h"
#include "game/section35/creature_leaps.h"
#include "game/section35/kind_table.h"
#include "game/section35/risers_and_markers.h"

namespace test_support::section35_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section35;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION35_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kCreatureList, 428, 8, true, 2}};
constexpr std::uint32_t kScripts[] = {kPart2Scripts,         kPart2Scripts + 12,         kPart2Scripts + 24,
                                      kPart2ShootingScripts, kPart2ShootingScripts + 12, kPart2ShootingScripts + 24,
                                      kPart3Scripts,         kPart3Scripts + 12,         kPart3Scripts + 24,
                                      kPart4Scripts,         kPart4Scripts + 12,         kPart4Scripts + 24};
constexpr JumpTable kJumps[] = {{kStateTable, 10}, {kRiserAttackSteps, 6}, {kLeapSteps, 6}, {kMarkerJumpSteps, 6}};
constexpr Constant kConstants[] = {
    {kRiseAngleScale, kDegree}, {kSinkAngleScale, kDegree}, {kLeapSpeedFactor, 1.0}, {kHopSpeedFactor, 1.0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 9, 35, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(132, 0, {running_kind(kOverlay, kKinds, 428)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section35_image_rows
