// Section 39's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section39/addresses.h"
#include "game/section39/creature.h"
#include "game/section39/kind_table.h"

namespace test_support::section39_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section39;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION39_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kCreatureList, 472, 6}, {kChild0List, 473, 6}};
constexpr std::uint32_t kScripts[] = {kCreatureScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}};
constexpr Constant kConstants[] = {{kEntranceArgumentFactor, kDegree},
                                   {kEntranceSpinFactor, 0.5},
                                   {kRiseArgumentFactor, kDegree},
                                   {kRiseSpinFactor, 0.5},
                                   {kFallScaleStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 8, 39, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(131, 0, {running_kind(kOverlay, kKinds, 472)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section39_image_rows
