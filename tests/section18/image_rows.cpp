// Section 18's rows of the game image: what its overlay's kinds read in section 3's kind table and
// in the overlay's own data (test_support/stage_kind_rows.h).
#include "test_support/stage_kind_rows.h"

#include "game/section18/addresses.h"
#include "game/section18/event_talkers.h"
#include "game/section18/figures_and_flyers.h"
#include "game/section18/jumping_and_hidden.h"
#include "game/section18/kind_table.h"
#include "game/section18/standing_talkers.h"
#include "game/section18/table_talkers.h"
#include "game/section18/walking_talkers.h"

namespace test_support::section18_image_rows {

namespace {

using namespace stage_kinds;
using namespace game::section18;

constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION18_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The standing talker (kind 29) in its first look: flag 35 clear, it gives the message before it.
// The walkers of kinds 31, 32, 37, 38 and 41 walk their line through home and pause at its end,
// with the face of their first variant. The talkers the road meets on its way on, every story flag
// clear: kind 30 as kind 29; kind 35 before flag 67; kinds 39 and 46 before flag 113, greeting over
// animations 4 to 6, whose last times the turn back; kind 68 shown (its spawn mode past the hidden
// ones), with the sixth entry of its first table; kind 69 before flag 97, kind 70 before flag 100,
// and kind 70's scene, which item 46 starts; in the story's town past flags 97 and 98 (tests/
// section03/world_story_test.cpp), kind 69's leaving and the first entry of kind 68's table after
// flag 98; in the town past flags 112 and 113, kind 46's jump (its list has room for its landing
// animation) and its looks and messages around it. Kinds 36 and 40 run the routines of kinds 35
// and 39 from lists of their own, given here too. The figures of kinds 33, 34, 42 and 43, scenery
// in the event area 351, show their sprite and make their companion from section 3's list. The flyers of kinds 44 and 45 circle their spawn
// points, wide enough to cross the player's way; their lists have room for one animation, and they are intangible (their
// contact routine is empty), so that one that sweeps by does not knock the player off its walk.
constexpr KindList kLists[] = {{kKind29List, 29, 6}, {kKind31List, 31, 6}, {kKind32List, 32, 6},
                               {kKind37List, 37, 6}, {kKind38List, 38, 6}, {kKind41List, 41, 6},
                               {kKind30List, 30, 6}, {kKind35List, 35, 6}, {kKind36List, 36, 6},
                               {kKind39List, 39, 7}, {kKind40List, 40, 7}, {kKind46List, 46, kLandAnimation + 1},
                               {kKind68List, 68, 6}, {kKind69List, 69, 6}, {kKind70List, 70, 6},
                               {kKind44List, 44, 1}, {kKind45List, 45, 1}, {kKind33List, 33, 1},
                               {kKind34List, 34, 1}, {kKind42List, 42, 1}, {kKind43List, 43, 1}};
constexpr std::uint32_t kScripts[] = {
    kStandingIdleSprites,   kStandingTalkSprites,  kGiverIdleSprites,     kTableWalkerIdleSprites,
    kKind41Sprite,          kTableIdleSprites,     kTableTalkSprites,     kGreeterLateIdleSprite,
    kGreeterLateTalkSprite, kJumperLateIdleSprite, kJumperLateTalkSprite, kHiddenShownFace,
    kHiddenSecondSprite,    kKind69Face,           kKind69Sprite,         kKind70Faces,
    kKind70SceneFace,       kKind70Sprite,         kFlyerSprite,          kJumperEarlyIdleSprite,
    kJumperEarlyTalkSprite, kSmallFigureSprite,    kFigureSprite};
constexpr Constant kConstants[] = {{kStandingTurnBackFactor, 0.5}, {kGiverRadians, kDegree},
                                   {kTableWalkerRadians, kDegree}, {kKind41Radians, kDegree},
                                   {kTableTurnBackFactor, 0.5},    {kHiddenTurnBackFactor, 0.5},
                                   {kFlyerRadians, kDegree},       {kJumpRadians, kDegree}};
constexpr std::int16_t kExamined[] = {29, 30, 35, 36, 39, 40, 46, 68, 69, 70};
// Kind 68's sixth message lies past the overlay's tables, with the texts.
constexpr std::uint32_t kHiddenSixthEntry = kHiddenFirstTable + 4 * 5;
constexpr Message kMessages[] = {
    {kBeforeFlagMessage, 0x80235000},  {kBeforeFlag67Message, 0x80235010},           {kKind39Before113, 0x80235020},
    {kKind40Before113, 0x80235030},    {kJumperBefore113Message, 0x80235040},        {kBefore97Message, 0x80235050},
    {kKind70FirstMessage, 0x80235060}, {0x80235070, 0x80235080, kHiddenSixthEntry},  {kSceneMessage, 0x80235090},
    {kLeavingMessage, 0x802350A0},     {0x802350B0, 0x802350C0, kHiddenFlag98Table}, {kJumpOfferMessage, 0x802350D0},
    {kJumperGiftMessage, 0x802350E0}};
constexpr std::int16_t kIntangible[] = {44, 45};
const StageKindData kData{kRomAddress, kRamAddress, kSize,     kKinds,    kLists,     kScripts,
                          {},          kConstants,  kExamined, kMessages, kIntangible};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 4, 18, kRomAddress, kSize};
// The spawn mode that shows kind 68 at once (those from 1 to 5 hide it or leave it out until a
// story flag) and gives it the sixth message of its table, and the one that hides it until flag 98.
constexpr std::int16_t kShownHiddenTalkerMode = 6;
constexpr std::int16_t kHiddenUntilFlag98Mode = 1;
// The figures (kinds 33, 34, 42 and 43): scenery that makes its companion on its first frame and
// stands.
std::vector<StageKind> figures() {
    std::vector<StageKind> kinds = and_running({}, kOverlay, kKinds, {33, 34, 42, 43});
    for (StageKind& k : kinds) {
        k.scenery = true;
    }
    return kinds;
}

}  // namespace

// Its kinds' rows of the road's stages. The figures stand in the guide's event area. In area 122
// the talker of kind 29 greets the arriving player, the others walk at near places and the talkers
// stand ahead on the way on; in the story's event area kind 69 is met first, kind 68 hidden until
// flag 98, then kind 46, which jumps once items 57 and 30 have set flags 113 and 112 in town 285.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    static const std::vector<StageKind> rows = joined(
        {placed(kGuideEventArea, 3, figures()), placed(122, 1, {arriving(talking(running_kind(kOverlay, kKinds, 29)))}),
         placed(122, 4,
                and_talking(and_running({}, kOverlay, kKinds, {31, 32, 37, 38, 41, 44, 45}), kOverlay, kKinds,
                            {{69}, {70}, {30}, {35}, {39}, {46}, {68, kShownHiddenTalkerMode}, {36}, {40}})),
         placed(kStoryEventArea, 1, and_talking({}, kOverlay, kKinds, {{69}, {68, kHiddenUntilFlag98Mode}, {46}}))});
    return rows;
}

void put(GameImageRows& image) { stage_kinds::put_stage_kinds(image, kData, stage_rows()); }

}  // namespace test_support::section18_image_rows
