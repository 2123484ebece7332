// Section 32's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section32/addresses.h"
#include "game/section32/kind_table.h"
#include "game/section32/shared_routines.h"

namespace test_support::section32_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section32;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION32_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind293List, 293, 2}};
// The sweller chases the player about the town, whose talks keep the player there a while: it is
// intangible, so that it does not knock the player off its walk from one talker to the next (its
// contact answers only a shot, which the road fires in other stages).
constexpr std::int16_t kIntangible[] = {293};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}, {}, {}, kIntangible};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{0, 4, 32, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = placed(122, 0, {running_kind(kOverlay, kKinds, 293)});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section32_image_rows
