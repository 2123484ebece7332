// Section 8's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section08/addresses.h"
#include "game/section08/kind_table.h"
#include "game/section08/linked_pair.h"
#include "game/section08/simple_characters.h"
#include "game/section08/townsfolk.h"

namespace test_support::section08_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section08;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION08_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The standing talker (kind 7) and the companion its spawn makes, of kind 19; its message's text
// in a stretch of the overlay's data past its tables. The walking townsfolk (kinds 13 to 17 and
// 20 to 22) walk their stretch in their first look and wait at its ends. Kind 18 in its first
// look stands with its companion of kind 19, whose list has room for the four animations kind 18
// asks it for (standing, greeting, talking, turning back) and no sprite image; examined, it gives
// its first message. The guide (kind 9) shows its face.
constexpr KindList kLists[] = {
    {kKind7List, 7, 6},        {kKind7CompanionList, 19, 6}, {kTownsfolk13List, 13, 6},
    {kTownsfolk14List, 14, 6}, {kTownsfolk15List, 15, 6},    {kTownsfolk16List, 16, 6},
    {kTownsfolk17List, 17, 6}, {kTownsfolk20List, 20, 6},    {kTownsfolk21List, 21, 6},
    {kTownsfolk22List, 22, 6}, {kKind18List, 18, 6},         {kKind18CompanionList, 19, 4, false},
    {kKind9List, 9, 6}};
constexpr std::uint32_t kScripts[] = {kKind7RestingFace,
                                      kKind7TalkingFace,
                                      kTownsfolk13WalkingFace,
                                      kTownsfolk14WalkingFace,
                                      kTownsfolk15WalkingFace,
                                      kTownsfolk16WalkingFace,
                                      kTownsfolk17WalkingFace,
                                      kTownsfolk20WalkingFace,
                                      kTownsfolk21WalkingFace,
                                      kTownsfolk22WalkingFace,
                                      kKind18StandingFaces,
                                      kKind18TalkingFaces,
                                      kKind9Face};
constexpr std::int16_t kExamined[] = {7, 18, 9};
constexpr Message kMessages[] = {{kKind7Message, 0x80233F00}, {kKind18Message, 0x80233F20}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, {}, kExamined, kMessages};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 3, 8, kRomAddress, kSize};
// Kind 18, a talker the player meets ahead, whose companion of kind 19 follows its animations.
StageKind town_pair() {
    StageKind k = talking(running_kind(kOverlay, kKinds, 18));
    k.companion_led = true;
    return k;
}
// The guide, which the player examines last in area 121: it fades the screen to white and takes
// the player to the story's event area 351.
StageKind town_guide() {
    StageKind k = running_kind(kOverlay, kKinds, 9);
    k.guide = true;
    return k;
}

}  // namespace

// Its kinds' rows of the road's stages. In area 121 the standing talker greets the arriving player;
// the townsfolk walk their stretches at near places, and the pair and the guide stand ahead on the
// way on.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = joined(
        {placed(121, 1, {arriving(talking(running_kind(kOverlay, kKinds, 7)))}),
         placed(121, 3,
                and_running({}, kOverlay, kKinds, {13, 14, 15, 16, 17, 20, 21, 22}, {town_pair(), town_guide()}))});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section08_image_rows
