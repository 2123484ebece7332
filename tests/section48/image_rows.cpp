// Section 48's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h). Its kinds are switches and
// mechanisms, run in a later stage's free slot.
#include "test_support/stage_kind_rows.h"

#include "game/section48/addresses.h"
#include "game/section48/bobbing_objects.h"
#include "game/section48/breakable_and_movers.h"
#include "game/section48/kind_table.h"

namespace test_support::section48_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section48;

constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION48_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 551), kind_row(kTable, 550), kind_row(kTable, 552),
                                               kind_row(kTable, 572), kind_row(kTable, 573)};
// The bobbing object moves from its first frame; the flag's bobbing object waits for flag 117,
// which the flat switch sets once the spinning shot strikes it. The switches show their struck
// pose (their animation 0 and a sprite script played once); the movers' switches would start a
// mover of their pair, which this stage has none of.
constexpr KindList kLists[] = {{kBobberList, 551, 0},
                               {kFlagBobberList, 550, 0, false},
                               {kFlagSwitchList, 552, 1},
                               {kNorthSwitchList, 572, 1},
                               {kSouthSwitchList, 573, 1}};
constexpr std::uint32_t kScripts[] = {kFlagSwitchScript, kFlagSwitchStruckScript, kMoverSwitchScript,
                                      kMoverSwitchStruckScript};
constexpr Constant kConstants[] = {{kBobberFactor, kDegree}, {kFlagBobberFactor, kDegree}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, kConstants};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 9, 48, kRomAddress, kSize};

}  // namespace

// Its kinds' rows of the road's stages. In area 127 the flat switch and the movers' two switches
// stand in a row ahead of the arrival, where one shot strikes them all; the switch's flag starts
// the bobbing object beside them.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        joined({placed(127, 0,
                       {running_kind(kOverlay, kTable, 550), attacked(running_kind(kOverlay, kTable, 552)),
                        attacked(running_kind(kOverlay, kTable, 572)), attacked(running_kind(kOverlay, kTable, 573))}),
                placed(131, 2, {running_kind(kOverlay, kTable, 551)})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section48_image_rows
