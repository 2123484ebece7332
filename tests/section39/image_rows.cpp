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

}  // namespace

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData); }

}  // namespace test_support::section39_image_rows
