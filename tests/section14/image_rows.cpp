// Section 14's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h). Its kinds are switches and
// mechanisms, run in a later stage's free slot.
#include "test_support/stage_kind_rows.h"

#include "game/section14/addresses.h"
#include "game/section14/column.h"
#include "game/section14/kind_table.h"
#include "game/section14/shuttle.h"

namespace test_support::section14_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section14;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION14_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 520), kind_row(kTable, 522), kind_row(kTable, 523),
                                               kind_row(kTable, 524)};
// The shuttle pulses and travels between its spawn point and the far point its spawn parameters
// name. The column's base (kind 524), made at the player's arrival, waits for the item that builds
// it: its riser (522) and its four pieces (523) rise, turn and grow. The column is intangible, so
// that the player it rises around is not knocked back by its pieces.
constexpr KindList kLists[] = {{kShuttleList, 520, 1},
                               {kColumnList, 524, 0, false},
                               {kColumnFirstList, 522, 1, false},
                               {kColumnPieceList, 523, 1, false}};
constexpr Constant kConstants[] = {
    {kPulseAngleFactor, kDegree}, {kPulseScale, 0.5},          {kPulseOffset, 0.5}, {kGrowthEnd, 1.0},
    {kGrowthStep, 0.05},          {kRiseAngleFactor, kDegree}, {kGrowStep, 0.125}};
constexpr std::int16_t kIntangible[] = {522, 523, 524};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants, {}, {}, kIntangible};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 4, 14, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages. The column's base is made at the arrival, where the player
// uses the item that builds the column; the shuttle travels a leg of 620 towards its far point.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        placed(122, 2,
               {arriving(running_kind(kOverlay, kTable, 524)),
                with_parameters(running_kind(kOverlay, kTable, 520), {1, 620, 240})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section14_image_rows
