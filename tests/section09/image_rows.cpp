// Section 9's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section09/addresses.h"
#include "game/section09/examinable.h"
#include "game/section09/kind_table.h"
#include "game/section09/scenery.h"
#include "game/section09/town_exit.h"
#include "test_support/game_image.h"

namespace test_support::section09_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section09;

// The examinable object, whose kind number only its descriptor gives, made by the spawn that starts
// its animation 0; examined, it shows the first character's message or the others', whose texts
// lie past the overlay's lists.
// Kind 587, which the town has once event flag 1 is set, plays its animation 0 and stands, as do
// the scenery kinds 521 and 541 beside it, whose lists' room holds a model and an animation. Kind
// 590, the way to area 374 in the story's town, slides off when touched once flag 126 is set.
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION09_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {
    {GameImage::kExaminableKind, fn::velm_s9_8023D8A8, fn::velm_s9_8023DF3C, fn::velm_s9_8023DD00},
    kind_row(kTable, 587),
    kind_row(kTable, 590),
    kind_row(kTable, 521),
    kind_row(kTable, 541)};
constexpr KindList kLists[] = {{kAnimatedList, GameImage::kExaminableKind, 3},
                               {kKind587List, 587, 1},
                               {kKind590List, 590, 1},
                               {kScenery521List, 521, 1, false},
                               {kScenery541List, 541, 1, false}};
constexpr std::int16_t kExamined[] = {GameImage::kExaminableKind};
constexpr Message kMessages[] = {{kFirstCharacterMessage, 0x8023E2B0}, {kOtherCharacterMessage, 0x8023E2C0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}, kExamined, kMessages};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{2, 3, 9, kRomAddress, kSize};
// A kind that stands in its first state all its life: that it is live at all is what its stage
// shows.
StageKind scenery(std::int16_t kind) {
    StageKind k = running_kind(kOverlay, kTable, kind);
    k.scenery = true;
    return k;
}
StageKind examinable() {
    StageKind k = stage_kind(kOverlay, kKinds[0]);
    k.runs = true;
    return talking(k);
}

}  // namespace

// Its kinds' rows of the road's stages. The examinable object is met ahead in area 121; kind 587
// comes to the guide's event area with event flag 1, beside the scenery of kinds 521 and 541; kind
// 590, the way to area 374, lies under the arrival in the story's event area.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows =
        joined({placed(121, 2, {examinable()}), placed(kGuideEventArea, 0, {scenery(587), scenery(521), scenery(541)}),
                placed(kStoryEventArea, 0, {arriving(running_kind(kOverlay, kTable, 590))})});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section09_image_rows
